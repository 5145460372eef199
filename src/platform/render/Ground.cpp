// The battlefield's ground.
#include "platform/render/Ground.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Palette.h"

namespace platform::render {
namespace {

constexpr int DECORATION_COUNT = 420;
/// World units along the field per band of even colour, per world unit of distance from the eye.
/// Bands of one colour each fill fast in the software renderer (a blended gradient is many times
/// slower); sized to the distance, each covers a few pixels, and the steps between them stay at about
/// one level of colour.
constexpr float BAND_SHARE = 0.025f;
constexpr float MIN_BAND = 0.25f;  ///< world units
constexpr float MAX_BAND = 4.0f;   ///< world units
constexpr Rgba VERGE_NEAR = Rgba::Hex(0x4C8A3C);
constexpr Rgba VERGE_FAR = Rgba::Hex(0x6AA552);

constexpr float PATH_START = -26.0f;  ///< world units: the path fades in behind the player's portals...
constexpr float PATH_END = 124.0f;    ///< ...and out behind the enemy's
constexpr float PATH_FADE = 10.0f;    ///< world units over which it fades

/// 0 where the path has faded out, 1 along its trampled middle.
float PathStrength(float z) {
    const float in = std::clamp((z - PATH_START) / PATH_FADE, 0.0f, 1.0f);
    const float out = std::clamp((PATH_END - z) / PATH_FADE, 0.0f, 1.0f);
    return in * out;
}

/// A small hash for the fixed scatter: the same numbers everywhere, and no draw on the game's random.
unsigned Hash(unsigned x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(unsigned seed) {
    return static_cast<float>(Hash(seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

void Tuft(Sketch& k, float size, unsigned seed) {
    const Rgba dark = Rgba::Hex(0x3F7A32);
    const Rgba light = Rgba::Hex(0x8CC46A);
    const float lean = (Unit(seed) - 0.5f) * 0.2f;
    for (int blade = 0; blade < 3; ++blade) {
        const float x = (static_cast<float>(blade) - 1.0f) * 0.08f * size;
        const float h = size * (0.3f + 0.12f * Unit(seed + static_cast<unsigned>(blade)));
        k.Paint().Triangle(k.At({x - 0.04f * size, 0.0f}), k.At({x + 0.04f * size, 0.0f}),
                           k.At({x + lean + (static_cast<float>(blade) - 1.0f) * 0.08f * size, h}),
                           blade == 1 ? light : dark);
    }
}

void Rock(Sketch& k, float size, unsigned seed) {
    const Rgba stone = Rgba::Mix(Rgba::Hex(0x8E9096), Rgba::Hex(0xA39A8C), Unit(seed));
    const float w = size * (0.8f + 0.4f * Unit(seed + 1));
    const float h = size * (0.45f + 0.25f * Unit(seed + 2));
    k.Poly({{-w * 0.5f, 0.0f},
            {w * 0.5f, 0.0f},
            {w * 0.42f, h * 0.6f},
            {w * 0.1f, h},
            {-w * 0.3f, h * 0.85f},
            {-w * 0.5f, h * 0.4f}},
           stone);
    k.Mark({{-w * 0.2f, h * 0.8f}, {w * 0.08f, h * 0.92f}, {w * 0.25f, h * 0.7f}, {-w * 0.1f, h * 0.62f}},
           stone.Lighter(0.25f));
    k.Mark({{w * 0.1f, 0.02f}, {w * 0.48f, 0.02f}, {w * 0.4f, h * 0.45f}, {w * 0.2f, h * 0.3f}},
           stone.Darker(0.18f));
}

void Flowers(Sketch& k, float size, unsigned seed) {
    static constexpr std::array<Rgba, 3> PETALS{Rgba::Hex(0xFFF4C8), Rgba::Hex(0xF7D84A),
                                                Rgba::Hex(0xE9A0C8)};
    const Rgba petal = PETALS[Hash(seed) % PETALS.size()];
    for (int f = 0; f < 3; ++f) {
        const Vector2 at{(Unit(seed + 7 * static_cast<unsigned>(f)) - 0.5f) * size * 0.6f,
                         Unit(seed + 3 + static_cast<unsigned>(f)) * size * 0.12f};
        k.Paint().Circle(k.At(at), std::max(0.8f, k.Pixels(0.06f * size)), petal);
    }
}

void Tree(Sketch& k, float size, unsigned seed) {
    const Rgba leaf = Rgba::Mix(Rgba::Hex(0x3E7D3A), Rgba::Hex(0x4F8F3E), Unit(seed));
    k.Capsule({0.0f, 0.0f}, {0.0f, 1.2f * size}, 0.14f * size, colours::WOOD);
    k.Circle({-0.35f * size, 1.55f * size}, 0.6f * size, leaf.Darker(0.12f));
    k.Circle({0.35f * size, 1.6f * size}, 0.62f * size, leaf);
    k.Circle({0.0f, 2.1f * size}, 0.65f * size, leaf.Lighter(0.08f));
}

void Bush(Sketch& k, float size, unsigned seed) {
    const Rgba leaf = Rgba::Mix(Rgba::Hex(0x467F38), Rgba::Hex(0x5A9444), Unit(seed));
    k.Circle({-0.3f * size, 0.3f * size}, 0.35f * size, leaf.Darker(0.1f));
    k.Circle({0.3f * size, 0.3f * size}, 0.35f * size, leaf);
    k.Circle({0.0f, 0.5f * size}, 0.4f * size, leaf.Lighter(0.08f));
}

/// A wooden treasure chest with gold bands; open, its lid stands up behind a glow of coins.
void GroundChest(Sketch& k, bool open) {
    const Rgba wood = Rgba::Hex(0x9A5A2A);
    const Rgba band = colours::GOLD;
    if (open) {
        k.Poly({{-0.55f, 0.62f}, {0.55f, 0.62f}, {0.5f, 1.25f}, {-0.5f, 1.25f}}, wood.Darker(0.2f));
        k.Glow({0.0f, 0.75f}, 0.55f, Rgba::Hex(0xFFE27A, 170));
        for (float x : {-0.25f, 0.0f, 0.25f}) k.Circle({x, 0.68f}, 0.13f, colours::GOLD);
    }
    k.Poly({{-0.6f, 0.0f}, {0.6f, 0.0f}, {0.6f, 0.62f}, {-0.6f, 0.62f}}, wood);
    if (!open) {
        k.Poly(
            {{-0.62f, 0.6f}, {0.62f, 0.6f}, {0.58f, 0.82f}, {0.3f, 0.95f}, {-0.3f, 0.95f}, {-0.58f, 0.82f}},
            wood.Lighter(0.12f));
    }
    for (float x : {-0.38f, 0.38f}) {
        k.Mark({{x - 0.07f, 0.0f},
                {x + 0.07f, 0.0f},
                {x + 0.07f, open ? 0.62f : 0.93f},
                {x - 0.07f, open ? 0.62f : 0.93f}},
               band);
    }
    k.Poly({{-0.1f, 0.38f}, {0.1f, 0.38f}, {0.1f, 0.66f}, {-0.1f, 0.66f}}, band);
}

}  // namespace

bool IsProp(std::string_view kind) {
    return kind == "rock" || kind == "boulder" || kind == "tree" || kind == "bush" || kind == "tuft" ||
           kind == "chest" || kind == "chest_open";
}

void DrawProp(Sketch& sketch, std::string_view kind, unsigned seed) {
    if (kind == "rock") {
        Rock(sketch, 1.0f, seed);
    } else if (kind == "boulder") {
        Rock(sketch, 2.2f, seed);
    } else if (kind == "tree") {
        Tree(sketch, 1.0f, seed);
    } else if (kind == "bush") {
        Bush(sketch, 1.0f, seed);
    } else if (kind == "chest" || kind == "chest_open") {
        GroundChest(sketch, kind == "chest_open");
    } else {
        Tuft(sketch, 1.0f, seed);
    }
}

Ground::Ground() {
    mDecorations.reserve(DECORATION_COUNT);
    for (unsigned i = 0; mDecorations.size() < DECORATION_COUNT && i < DECORATION_COUNT * 4; ++i) {
        const unsigned seed = i * 7919u + 17u;
        const float x = (Unit(seed) - 0.5f) * 2.0f * (FIELD_HALF_WIDTH + 6.0f);
        const float z = FIELD_NEAR_Z + 10.0f + Unit(seed + 1) * (140.0f - FIELD_NEAR_Z);
        if (std::fabs(x) < PATH_HALF_WIDTH + 0.6f) continue;
        const float roll = Unit(seed + 2);
        Decoration d;
        d.position = {x, 0.0f, z};
        d.kind = roll < 0.08f ? 1 : (roll < 0.22f ? 2 : 0);
        d.size = d.kind == 1 ? 0.5f + Unit(seed + 3) * 0.7f : 0.8f + Unit(seed + 3) * 0.6f;
        d.seed = Hash(seed);
        mDecorations.push_back(d);
    }
}

Rgba Ground::GrassAt(float distance) const {
    const float t = (distance - mNearDistance) / std::max(1.0f, mFarDistance - mNearDistance);
    return Rgba::Mix(colours::GRASS_NEAR, colours::GRASS_FAR, t);
}

Ground::~Ground() {
    if (mKept) SDL_DestroyTexture(mKept);
}

bool Ground::SameView(const Painter& painter, const View& view) const {
    const CameraRig& rig = view.Rig();
    return mKept && mKeptFor == painter.Renderer() && mKeptWidth == painter.Width() &&
           mKeptHeight == painter.Height() && rig.position == mKeptRig.position &&
           rig.rotation == mKeptRig.rotation && rig.fieldOfView == mKeptRig.fieldOfView &&
           rig.nearClip == mKeptRig.nearClip && rig.farClip == mKeptRig.farClip;
}

/// Reads the picture just drawn back from the target, for the next frames with the same camera.
void Ground::Keep(Painter& painter, const View& view) {
    const int width = painter.Width();
    const int height = painter.Height();
    if (width <= 0 || height <= 0) return;
    if (!mKept || mKeptFor != painter.Renderer() || mKeptWidth != width || mKeptHeight != height) {
        if (mKept) SDL_DestroyTexture(mKept);
        mKept = SDL_CreateTexture(painter.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
        mKeptFor = painter.Renderer();
        mKeptWidth = width;
        mKeptHeight = height;
        if (!mKept) return;
        SDL_SetTextureBlendMode(mKept, SDL_BLENDMODE_NONE);
    }
    painter.Flush();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(mKept, nullptr, &pixels, &pitch) != 0) return;
    const bool read =
        SDL_RenderReadPixels(painter.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    SDL_UnlockTexture(mKept);
    if (read) {
        mKeptRig = view.Rig();
    } else {
        SDL_DestroyTexture(mKept);
        mKept = nullptr;
    }
}

void Ground::Draw(Painter& painter, const View& view) {
    if (SameView(painter, view)) {
        painter.Texture(mKept, nullptr,
                        {0.0f, 0.0f, static_cast<float>(mKeptWidth), static_cast<float>(mKeptHeight)});
        return;
    }
    mEye = view.Rig().position;
    const Vector2 size = view.ScreenSize();
    const std::optional<Vector3> bottom = view.GroundAt({size.x * 0.5f, size.y});
    const std::optional<Vector3> top = view.GroundAt({size.x * 0.5f, 0.0f});
    const Vector3 eyeOnGround{mEye.x, 0.0f, mEye.z};
    mNearDistance = bottom ? Vector3::Distance(*bottom, eyeOnGround) : 0.0f;
    mFarDistance = top ? Vector3::Distance(*top, eyeOnGround) : mNearDistance + 120.0f;
    painter.Clear(VERGE_FAR.Lighter(0.15f));
    DrawBands(painter, view);
    DrawDecorations(painter, view);
    Keep(painter, view);
}

void Ground::DrawBands(Painter& painter, const View& view) {
    const float eyeZ = mEye.z;
    const auto strip = [&](float x0, float x1, float z0, float z1, Rgba c0, Rgba c1) {
        mQuad.assign({{x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}});
        view.ProjectClipped(mQuad, mScreen);
        if (mScreen.size() < 3) return;
        painter.ConvexPolygon(mScreen, Rgba::Mix(c0, c1, 0.5f));
    };
    const float verge = FIELD_HALF_WIDTH + 40.0f;
    const float startZ = std::max(FIELD_NEAR_Z, eyeZ);
    for (float z = startZ, z1 = startZ; z < FIELD_FAR_Z; z = z1) {
        z1 = z + std::clamp((z - eyeZ) * BAND_SHARE, MIN_BAND, MAX_BAND);
        const float d0 = std::max(0.0f, z - eyeZ);
        const float d1 = std::max(0.0f, z1 - eyeZ);
        const Rgba g0 = GrassAt(d0);
        const Rgba g1 = GrassAt(d1);
        const float tv0 =
            std::clamp((d0 - mNearDistance) / std::max(1.0f, mFarDistance - mNearDistance), 0.0f, 1.0f);
        const float tv1 =
            std::clamp((d1 - mNearDistance) / std::max(1.0f, mFarDistance - mNearDistance), 0.0f, 1.0f);
        const Rgba v0 = Rgba::Mix(VERGE_NEAR, VERGE_FAR, tv0);
        const Rgba v1 = Rgba::Mix(VERGE_NEAR, VERGE_FAR, tv1);
        strip(-verge, -FIELD_HALF_WIDTH, z, z1, v0, v1);
        strip(FIELD_HALF_WIDTH, verge, z, z1, v0, v1);
        strip(-FIELD_HALF_WIDTH, -FIELD_HALF_WIDTH + 1.2f, z, z1, Rgba::Mix(v0, g0, 0.5f),
              Rgba::Mix(v1, g1, 0.5f));
        strip(FIELD_HALF_WIDTH - 1.2f, FIELD_HALF_WIDTH, z, z1, Rgba::Mix(v0, g0, 0.5f),
              Rgba::Mix(v1, g1, 0.5f));
        strip(-FIELD_HALF_WIDTH + 1.2f, FIELD_HALF_WIDTH - 1.2f, z, z1, g0, g1);
        if (z1 > PATH_START && z < PATH_END) {
            const Rgba p0 = Rgba::Mix(g0, colours::PATH, 0.55f * PathStrength(z));
            const Rgba p1 = Rgba::Mix(g1, colours::PATH, 0.55f * PathStrength(z1));
            const float za = std::max(z, PATH_START);
            const float zb = std::min(z1, PATH_END);
            strip(-PATH_HALF_WIDTH - 0.8f, PATH_HALF_WIDTH + 0.8f, za, zb, Rgba::Mix(g0, p0, 0.45f),
                  Rgba::Mix(g1, p1, 0.45f));
            strip(-PATH_HALF_WIDTH, PATH_HALF_WIDTH, za, zb, p0, p1);
        }
    }
}

void Ground::DrawDecorations(Painter& painter, const View& view) {
    for (const Decoration& d : mDecorations) {
        const std::optional<ScreenPoint> at = view.Project(d.position);
        if (!at) continue;
        const Vector2 p = at->pixel;
        if (p.x < -40.0f || p.y < -40.0f || p.x > view.ScreenSize().x + 40.0f ||
            p.y > view.ScreenSize().y + 40.0f) {
            continue;
        }
        Sketch sketch(painter, p, view.PixelsPerUnit(at->depth), (d.seed & 1u) ? 1.0f : -1.0f);
        switch (d.kind) {
            case 1:
                Rock(sketch, d.size, d.seed);
                break;
            case 2:
                Flowers(sketch, d.size, d.seed);
                break;
            default:
                Tuft(sketch, d.size, d.seed);
                break;
        }
    }
}

}  // namespace platform::render
