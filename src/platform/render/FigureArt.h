// The drawings of the battlefield's figures: troops of every side, mounts, beasts, machines and portals.
#pragma once

#include <span>
#include <string_view>

#include "platform/render/FigurePose.h"
#include "platform/render/Palette.h"
#include "platform/render/Sketch.h"

namespace platform::render {

/// What a drawing needs besides its pose.
struct FigureStyle {
    const SidePalette* palette = nullptr;
    float clock = 0.0f;   ///< seconds of game time with a per-object offset: swirls, flickers
    bool locked = false;  ///< portals: the grey locked look with a padlock
};

/// Draws a figure of `kind` on the sketch, whose scale is already the figure's: a kind is drawn at its
/// design height, so the caller scales the sketch by the object's height over `DesignHeight(kind)`.
/// Unknown kinds get a plain soldier in the side's colours.
void DrawFigure(Sketch& sketch, std::string_view kind, const FigurePose& pose, const FigureStyle& style);

/// World units from the ground to the top of the drawing of a kind at scale 1.
float DesignHeight(std::string_view kind);
/// Half the width of the kind's footprint in world units at scale 1 (its shadow).
float FootprintRadius(std::string_view kind);
/// Radians a dead figure of the kind tips back: soldiers fall flat, beasts and machines slump.
float FallRadians(std::string_view kind);
/// True for the kinds with a drawing of their own.
bool HasDrawing(std::string_view kind);
/// Every kind with a drawing of its own, troops first.
std::span<const std::string_view> FigureKinds();
/// The kind a troop id is drawn as ("spearman" for 0, "orc_grunt" for 100, ...); empty when unknown.
std::string_view KindOfTroop(int troopId);

namespace art {
/// Drawings of one family, reached through DrawFigure.
void DrawHumanoid(Sketch& k, std::string_view kind, const FigurePose& pose, const FigureStyle& style);
bool IsHumanoid(std::string_view kind);
void DrawBeast(Sketch& k, std::string_view kind, const FigurePose& pose, const FigureStyle& style);
bool IsBeast(std::string_view kind);
void DrawPortal(Sketch& k, const FigureStyle& style);
}  // namespace art

}  // namespace platform::render
