// Troop drawings kept as pre-rendered sprites.
#include "platform/render/FigureSprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Sketch.h"

namespace platform::render {
namespace {

// Draws troops and their shadows by blitting textures kept in two maps, each made when its look is
// first asked for. Draw rounds scale and pose to steps, packs them with kind, palette and facing
// into a key, and on a miss has Make draw the figure through the baker. Draw and DrawShadow stamp
// the sprite they use with the frame counter; EndFrame advances that counter and drops sprites
// left unused, so both ages and eviction depend on it running once per frame. When either draw
// method returns false, nothing was drawn.
constexpr float BOX_HALF_WIDTH = 1.6f;  ///< design heights from the anchor to either side of the box
constexpr float BOX_ABOVE = 1.65f;      ///< design heights above the feet (raised weapons, glows)
constexpr float BOX_BELOW = 0.65f;      ///< design heights below the feet (a body fallen back)
constexpr int BOX_MARGIN = 3;           ///< pixels around the box for outlines

std::uint64_t KindIndex(std::string_view kind) {
    const std::span<const std::string_view> kinds = FigureKinds();
    const auto it = std::find(kinds.begin(), kinds.end(), kind);
    return static_cast<std::uint64_t>(it - kinds.begin());
}

/// The side palettes are a few statics; a sprite keys by which one.
std::uint64_t PaletteIndex(const SidePalette& palette) {
    static const std::array<const SidePalette*, 5> PALETTES{&PaletteByName("player"), &PaletteByName("orc"),
                                                            &PaletteByName("dead"), &PaletteByName("jungle"),
                                                            &PaletteByName("neutral")};
    // Compared by address, not by content: a copy of a palette would get index 5, the one shared
    // by all palettes outside the list.
    const auto it = std::find(PALETTES.begin(), PALETTES.end(), &palette);
    return static_cast<std::uint64_t>(it - PALETTES.begin());
}

bool IdleLoop(Action action) {
    return action == Action::Idle || action == Action::Defend;
}

/// Which frame of its clip a pose is shown at: idle loops step by the clock, the rest by the phase.
int FrameOf(const FigurePose& pose, float clock) {
    if (IdleLoop(pose.action)) {
        // A clock of 2.5 s is 1.25 loops, a share of 0.25 and so frame 2.
        const float loop = clock / FigureSprites::CLOCK_LOOP;
        const float share = loop - std::floor(loop);
        return std::min(FigureSprites::CLOCK_FRAMES - 1,
                        static_cast<int>(share * static_cast<float>(FigureSprites::CLOCK_FRAMES)));
    }
    // A finished clip rests at phase 1, which would give frame 8; it is held to the last one, 7.
    return std::min(FigureSprites::PHASE_FRAMES - 1,
                    static_cast<int>(pose.phase * static_cast<float>(FigureSprites::PHASE_FRAMES)));
}

/// The pose a frame is drawn with; the fade is left to the blit.
FigurePose FramePose(Action action, int frame, bool flash, float& clock) {
    float phase = 0.0f;
    clock = 0.0f;
    if (IdleLoop(action)) {
        clock = static_cast<float>(frame) * FigureSprites::CLOCK_LOOP /
                static_cast<float>(FigureSprites::CLOCK_FRAMES);
    } else {
        // The middle of the frame's span stands for all of it: frame 0 covers phases 0 to 0.125
        // and is drawn at 0.0625.
        phase = (static_cast<float>(frame) + 0.5f) / static_cast<float>(FigureSprites::PHASE_FRAMES);
    }
    // Flash and alpha are overwritten below: the flash is part of the key, and the fade must stay
    // out of the sprite or it would be applied twice.
    FigurePose pose = PoseFor(action, phase, 1.0f, clock);
    pose.flash = flash ? 1.0f : 0.0f;
    pose.alpha = 1.0f;
    return pose;
}

// Steps are even in ratio, not in pixels. A scale of 100 gives step 159, which ScaleOfStep turns
// back into about 98.7; the lower bound keeps the logarithm defined for zero or negative scales.
int ScaleStep(float pixelsPerUnit) {
    return static_cast<int>(
        std::lround(std::log2(std::max(pixelsPerUnit, 0.01f)) * FigureSprites::SCALE_STEPS));
}

float ScaleOfStep(int step) {
    return std::exp2(static_cast<float>(step) / static_cast<float>(FigureSprites::SCALE_STEPS));
}

// Each field is shifted in below the last, so a value must fit its width or it spills into its
// neighbour: the frame has 5 bits and must stay under 32. Adding 2048 keeps the steps of scales
// below 1, which are negative, inside their 12 bits.
std::uint64_t KeyOf(std::uint64_t kind, std::uint64_t palette, bool locked, bool right, int scaleStep,
                    Action action, int frame, bool flash) {
    std::uint64_t key = kind;
    key = key << 4 | palette;
    key = key << 1 | (locked ? 1u : 0u);
    key = key << 1 | (right ? 1u : 0u);
    key = key << 12 | (static_cast<std::uint64_t>(scaleStep + 2048) & 0xFFFu);
    key = key << 4 | static_cast<std::uint64_t>(action);
    key = key << 5 | static_cast<std::uint64_t>(frame);
    key = key << 1 | (flash ? 1u : 0u);
    return key;
}

}  // namespace

FigureSprites::FigureSprites(SDL_Renderer* target) : mBaker(target, MAX_SPRITE) {
    mSprites.reserve(LIMIT);
}

// SDL frees a renderer's textures along with it, so this object has to be destroyed before its
// renderer.
FigureSprites::~FigureSprites() {
    for (auto* sprites : {&mSprites, &mShadows}) {
        for (auto& [key, sprite] : *sprites) {
            if (sprite.texture) SDL_DestroyTexture(sprite.texture);
        }
    }
}

bool FigureSprites::Caches(std::string_view kind) {
    return art::IsHumanoid(kind) && HasDrawing(kind);
}

bool FigureSprites::Draw(Painter& painter, Vector2 anchor, float pixelsPerUnit, float facing,
                         std::string_view kind, const FigurePose& pose, const SidePalette& palette,
                         bool locked, float clock) {
    if (!mBaker.Ready()) return false;
    const int step = ScaleStep(pixelsPerUnit);
    const float scale = ScaleOfStep(step);
    const float design = DesignHeight(kind);
    // The box is wider (3.2 design heights) than it is tall (2.3), so testing the width covers
    // both. A kind 1.7 units tall fits up to about 57.7 pixels per unit.
    if (2.0f * BOX_HALF_WIDTH * design * scale + 2.0f * BOX_MARGIN > static_cast<float>(MAX_SPRITE))
        return false;
    const int frame = FrameOf(pose, clock);
    const bool flash = pose.flash > 0.0f;
    const bool right = facing >= 0.0f;
    const std::uint64_t key =
        KeyOf(KindIndex(kind), PaletteIndex(palette), locked, right, step, pose.action, frame, flash);
    auto it = mSprites.find(key);
    if (it == mSprites.end()) {
        float frameClock = 0.0f;
        const FigurePose framePose = FramePose(pose.action, frame, flash, frameClock);
        // Uses the clock of the frame, not the live one, so the sprite depends on nothing that is
        // missing from its key.
        const FigureStyle style{&palette, frameClock, locked};
        it = mSprites.emplace(key, Make(scale, right ? 1.0f : -1.0f, kind, framePose, style)).first;
    }
    BakedSprite& sprite = it->second;
    sprite.lastUsed = mFrame;
    // The live alpha is applied here, so a fading body needs no sprite per degree of fade.
    DrawBaked(painter, sprite, anchor, pose.alpha);
    return true;
}

BakedSprite FigureSprites::Make(float scale, float facing, std::string_view kind, const FigurePose& pose,
                                const FigureStyle& style) {
    const float design = DesignHeight(kind) * scale;
    const int width = static_cast<int>(std::ceil(2.0f * BOX_HALF_WIDTH * design)) + 2 * BOX_MARGIN;
    const int height = static_cast<int>(std::ceil((BOX_ABOVE + BOX_BELOW) * design)) + 2 * BOX_MARGIN;
    Painter* painter = mBaker.Begin(width, height);
    if (!painter) return {};
    const int originX = width / 2;
    // The origin is where the feet stand in the box. A design of 68 pixels gives a box of 224 by
    // 163 with the origin at 112, 116; Finish gets the same point the sketch was drawn from.
    const int originY = static_cast<int>(std::ceil(BOX_ABOVE * design)) + BOX_MARGIN;
    Sketch sketch(*painter, {static_cast<float>(originX), static_cast<float>(originY)}, scale, facing);
    sketch.SetTilt(pose.fall * FallRadians(kind));
    sketch.SetFlash(pose.flash);
    DrawFigure(sketch, kind, pose, style);
    return mBaker.Finish(originX, originY);
}

bool FigureSprites::DrawShadow(Painter& painter, Vector2 centre, float rx, float ry, Rgba colour,
                               float feather) {
    const int margin = 2;
    const int width = static_cast<int>(std::ceil(2.0f * rx)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(2.0f * ry)) + 2 * margin;
    if (!mBaker.Ready() || width > mBaker.MaxSize() || height > mBaker.MaxSize()) return false;
    // Radii are keyed in quarter pixels, so 10.2 and 10.3 both give 41 and share the sprite made
    // for whichever came first.
    const auto quarter = [](float pixels) {
        return static_cast<std::uint64_t>(std::lround(pixels * 4.0f)) & 0xFFFu;
    };
    // Fills all 64 bits: 12 for each radius, 8 for each colour channel and 8 for the feather,
    // which is expected in 0..1.
    const std::uint64_t key =
        (quarter(rx) << 12 | quarter(ry)) << 40 | static_cast<std::uint64_t>(colour.r) << 32 |
        static_cast<std::uint64_t>(colour.g) << 24 | static_cast<std::uint64_t>(colour.b) << 16 |
        static_cast<std::uint64_t>(colour.a) << 8 |
        (static_cast<std::uint64_t>(std::lround(feather * 255.0f)) & 0xFFu);
    auto it = mShadows.find(key);
    if (it == mShadows.end()) {
        Painter* scratch = mBaker.Begin(width, height);
        // Leaves before anything is stored, so a later call tries again.
        if (!scratch) return false;
        const Vector2 middle{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
        scratch->SoftEllipse(middle, rx, ry, colour, feather);
        it = mShadows.emplace(key, mBaker.Finish(width / 2, height / 2)).first;
    }
    it->second.lastUsed = mFrame;
    DrawBaked(painter, it->second, centre);
    return true;
}

void FigureSprites::EndFrame() {
    ++mFrame;
    // Passing LIMIT only brings the scan forward. Evict goes by age alone, so sprites in recent
    // use stay even then.
    if (mSprites.size() > LIMIT || mFrame % KEEP_FRAMES == 0) Evict(mSprites, mFrame);
    if (mShadows.size() > LIMIT || mFrame % KEEP_FRAMES == 0) Evict(mShadows, mFrame);
}

void FigureSprites::Evict(std::unordered_map<std::uint64_t, BakedSprite>& sprites, long long frame) {
    for (auto it = sprites.begin(); it != sprites.end();) {
        // A sprite last used in frame 100 survives a scan at 280 and is dropped by one at 281 or
        // later.
        if (frame - it->second.lastUsed > KEEP_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = sprites.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::render
