// The frame's picture: the battlefield through the field camera, then the UI of every active canvas.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/render/FieldRenderer.h"
#include "platform/render/Painter.h"

namespace platform::render {

class UiRenderer;
class ImpactRenderer;
class FieldProjector;

/// Game code never draws: the renderer walks the world. It draws on any SDL renderer, a window's or a
/// software one on a surface, and keeps its caches (text, icons) between frames.
class Renderer {
  public:
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Hooks the world up before its first frame: the field camera and the projection the UI places
    /// world-anchored elements with. Render does it too; call it early when bars must follow units
    /// from the first step.
    void Attach(World& world);
    /// Draws one frame (the screen size is read from the target). Does not present.
    void Render(World& world);

    Painter& GetPainter() { return mPainter; }
    const FieldRenderer& Field() const { return mField; }

  private:
    Painter mPainter;
    FieldRenderer mField;
    std::unique_ptr<UiRenderer> mUi;
    std::unique_ptr<ImpactRenderer> mImpacts;  ///< numbers, sparks and puffs over the field
    std::shared_ptr<FieldProjector> mProjector;
};

}  // namespace platform::render
