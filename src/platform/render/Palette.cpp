// The side palettes.
#include "platform/render/Palette.h"

namespace platform::render {
namespace {

// Holds five fixed sets of colours and picks one by side name or by troop id. An id is first
// turned into a name and the name is then looked up, so both ways lead to the same palette. The
// references returned point at constants that last as long as the program.
constexpr SidePalette PLAYER{Rgba::Hex(0x2F6FD6), Rgba::Hex(0xDDE6F2), Rgba::Hex(0xF1C6A0),
                             Rgba::Hex(0xC3CCD8), Rgba::Hex(0x8CC4FF), Rgba::Hex(0x8A5A32)};
constexpr SidePalette ORC{Rgba::Hex(0x4E8F3A), Rgba::Hex(0xA4542B), Rgba::Hex(0x5E7D32),
                          Rgba::Hex(0x8E8A84), Rgba::Hex(0xA6F26A), Rgba::Hex(0x6B4428)};
constexpr SidePalette DEAD{Rgba::Hex(0xD9D2C0), Rgba::Hex(0x6B4FA0), Rgba::Hex(0xE8E2D0),
                           Rgba::Hex(0x7D7888), Rgba::Hex(0xB48CFF), Rgba::Hex(0x4E4458)};
constexpr SidePalette JUNGLE{Rgba::Hex(0x1F8A80), Rgba::Hex(0xE0892B), Rgba::Hex(0x9A6A44),
                             Rgba::Hex(0xB9A27A), Rgba::Hex(0xFFC45A), Rgba::Hex(0x6E4A2A)};
constexpr SidePalette NEUTRAL{Rgba::Hex(0x8A8F98), Rgba::Hex(0xC9CDD3), Rgba::Hex(0xE3C8AC),
                              Rgba::Hex(0xB0B4BA), Rgba::Hex(0xEDEFF2), Rgba::Hex(0x6E6258)};

}  // namespace

const SidePalette& PaletteByName(std::string_view name) {
    // Names have to match exactly, so "Orc" gets the neutral palette.
    if (name == "player") return PLAYER;
    if (name == "orc") return ORC;
    if (name == "dead") return DEAD;
    if (name == "jungle") return JUNGLE;
    return NEUTRAL;
}

std::string_view PaletteNameOfTroop(int troopId) {
    // The highest limit is tested first: 250 fails 300 and passes 200, giving "dead". Ids from 400
    // up stay "jungle", and negative ones fall through to "player".
    if (troopId >= 300) return "jungle";
    if (troopId >= 200) return "dead";
    if (troopId >= 100) return "orc";
    return "player";
}

const SidePalette& PaletteOfTroop(int troopId) {
    return PaletteByName(PaletteNameOfTroop(troopId));
}

}  // namespace platform::render
