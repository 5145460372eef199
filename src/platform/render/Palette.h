// The colours of the art direction: the four sides, the ground, the panels and the buttons.
#pragma once

#include <string_view>

#include "platform/render/Painter.h"

namespace platform::render {

/// One side's colours, on every unit, its bars and its portal.
struct SidePalette {
    Rgba main;     ///< the side's colour: tunics, banners, the portal's glow
    Rgba accent;   ///< the second colour: highlights, trims, cloth
    Rgba skin;     ///< faces and hands (bone for the dead army)
    Rgba metal;    ///< blades, helmets, rims
    Rgba glow;     ///< magic: staff orbs, spells, the portal's inner light
    Rgba leather;  ///< belts, bows, quivers, saddles
};

/// "player", "orc", "dead", "jungle"; anything else is the neutral grey palette.
const SidePalette& PaletteByName(std::string_view name);
/// The side palette of a troop id: 0–99 the player, 100s orcs, 200s the dead army, 300s the jungle.
const SidePalette& PaletteOfTroop(int troopId);
std::string_view PaletteNameOfTroop(int troopId);

namespace colours {
inline constexpr Rgba GRASS_NEAR = Rgba::Hex(0x5E9E4A);
inline constexpr Rgba GRASS_FAR = Rgba::Hex(0x7DB85C);
inline constexpr Rgba PATH = Rgba::Hex(0xA9BF78);
inline constexpr Rgba SHADOW = Rgba::Hex(0x000000, 77);  ///< 30 % alpha
inline constexpr Rgba PANEL = Rgba::Hex(0xF4EFE6);
inline constexpr Rgba TEXT_DARK = Rgba::Hex(0x1E2430);
inline constexpr Rgba BUTTON_PRIMARY = Rgba::Hex(0x3FAE4B);
inline constexpr Rgba BUTTON_SECONDARY = Rgba::Hex(0x2F6FD6);
inline constexpr Rgba BUTTON_COSTLY = Rgba::Hex(0xE58A1F);
inline constexpr Rgba GOLD = Rgba::Hex(0xF2C230);
inline constexpr Rgba STONE = Rgba::Hex(0x8E9096);
inline constexpr Rgba WOOD = Rgba::Hex(0x8A5A32);
inline constexpr Rgba WHITE = Rgba::Hex(0xFFFFFF);
}  // namespace colours

}  // namespace platform::render
