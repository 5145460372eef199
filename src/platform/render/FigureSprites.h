// Troop drawings kept as pre-rendered sprites per kind, side, facing, size step and pose frame.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/render/FigureArt.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBaker.h"

namespace platform::render {

/// A crowd of troops is drawn from a few hundred sprites instead of thousands of shapes a frame: the
/// pose is stepped to one of `PHASE_FRAMES` frames of its clip (idle loops step by the clock), the
/// scale to steps of a few percent, and each look is drawn once and blitted after.
class FigureSprites {
  public:
    static constexpr int PHASE_FRAMES = 8;      ///< pose frames per clip pass
    static constexpr int CLOCK_FRAMES = 8;      ///< frames of the free-running idle loops
    static constexpr float CLOCK_LOOP = 2.0f;   ///< seconds after which the idle loops repeat
    static constexpr int SCALE_STEPS = 24;      ///< size steps per doubling (about 3 % apart)
    static constexpr int MAX_SPRITE = 320;      ///< pixels: larger figures are drawn directly
    static constexpr int KEEP_FRAMES = 180;     ///< a sprite unused this many frames is dropped
    static constexpr std::size_t LIMIT = 6000;  ///< sprites kept at most

    explicit FigureSprites(SDL_Renderer* target);
    ~FigureSprites();
    FigureSprites(const FigureSprites&) = delete;
    FigureSprites& operator=(const FigureSprites&) = delete;

    /// True for the kinds drawn from sprites: troops on foot and mounted; beasts, portals, props and
    /// projectiles are drawn directly.
    static bool Caches(std::string_view kind);

    /// Draws the figure at `anchor` as its cached sprite; false when it cannot (too large, no
    /// scratch surface), and the caller draws it directly.
    bool Draw(Painter& painter, Vector2 anchor, float pixelsPerUnit, float facing, std::string_view kind,
              const FigurePose& pose, const SidePalette& palette, bool locked, float clock);
    /// Draws a figure's soft shadow (Painter::SoftEllipse) from a sprite per size; false when it is too
    /// large to keep, and the caller draws it directly.
    bool DrawShadow(Painter& painter, Vector2 centre, float rx, float ry, Rgba colour, float feather);
    /// Drops sprites not used for a while; called once per frame.
    void EndFrame();
    std::size_t Size() const { return mSprites.size(); }

  private:
    BakedSprite Make(float scale, float facing, std::string_view kind, const FigurePose& pose,
                     const FigureStyle& style);
    static void Evict(std::unordered_map<std::uint64_t, BakedSprite>& sprites, long long frame);

    SpriteBaker mBaker;
    std::unordered_map<std::uint64_t, BakedSprite> mSprites;
    std::unordered_map<std::uint64_t, BakedSprite> mShadows;  ///< by size, colour and feather
    long long mFrame = 0;
};

}  // namespace platform::render
