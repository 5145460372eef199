// Projectiles and particle effects.
#include "platform/render/EffectArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/World.h"
#include "platform/render/ArtNoise.h"

namespace platform::render {
namespace {

// Draws projectiles and particle effects from painter primitives, working out each frame afresh
// from position, size and elapsed seconds, with no state kept between calls. DrawParticleEffect
// chooses a routine by the effect's kind and passes it a fade; DrawProjectile branches the same
// way for flying figures. World points pass through View::Project, which can yield nothing, and
// the routine then skips that piece or the whole drawing. ProjectGroundCircle supplies the screen
// ellipses for whatever lies on the ground. Lightning seeds its bolts from the strike's index
// alone, so a bolt asks for the same hash values on every frame.
constexpr float FADE_SECONDS = 0.4f;  ///< what an effect emitted fades over once it stops

// Cubic ease with no slope at either end: 0.25 gives about 0.16 and 0.5 gives 0.5. The clamp lets
// callers pass times before the start or after the end of a fade.
float SmoothFade(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Rises quickly and levels off: 0.5 already gives 0.75. Input past 1 stays at 1, so growth simply
// stops there.
float EaseOut(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return 1.0f - (1.0f - x) * (1.0f - x);
}

// The clamp has to come before the cast, because converting a float outside the range of Uint8 is
// undefined. The cast truncates, so 0.5 becomes 127.
Uint8 AlphaOf(float a) {
    return static_cast<Uint8>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
}

/// Screen ends of a world segment; false when either end is behind the camera.
bool Segment(const View& view, Vector3 a, Vector3 b, Vector2& pa, Vector2& pb, float& depth) {
    const std::optional<ScreenPoint> sa = view.Project(a);
    const std::optional<ScreenPoint> sb = view.Project(b);
    // The outputs are left untouched on failure; DrawProjectile counts on this when only the trail
    // cannot be projected.
    if (!sa || !sb) return false;
    pa = sa->pixel;
    pb = sb->pixel;
    // Depth of the first end only, so callers that size widths from it should pass the head as
    // `a`.
    depth = sa->depth;
    return true;
}

// An expanding double ring with an opening flash and flying sparks, all driven by `t`, the seconds
// since play. It ends by itself at 0.7 s, when its alpha reaches zero, however long the effect
// stays alive.
void Blast(Painter& painter, const View& view, Vector3 at, float size, Rgba colour, float t, float fade) {
    // Full width comes at 0.45 s; halfway there, at 0.225 s, the ring already has 75% of it.
    const float grow = EaseOut(t / 0.45f);
    // Opaque until 0.2 s, half gone at 0.45 s and zero from 0.7 s on, where the next line returns.
    const float alpha = (1.0f - SmoothFade((t - 0.2f) / 0.5f)) * fade;
    if (alpha <= 0.0f) return;
    // The floor of 0.2 keeps the ring from collapsing to a point at t = 0, when `grow` is zero.
    const std::optional<GroundEllipse> ring = ProjectGroundCircle(view, at, std::max(0.2f, size * grow));
    const std::optional<ScreenPoint> centre = view.Project(at + Vector3{0.0f, 0.4f * size, 0.0f});
    if (!ring || !centre) return;
    const float ppu = view.PixelsPerUnit(centre->depth);
    if (t < 0.25f) {
        // Falls from 1 to 0 over the first quarter second, so the glow fades out fully before this
        // branch stops running.
        const float flash = 1.0f - t / 0.25f;
        painter.RadialGlow(centre->pixel, ppu * size * 0.7f, ppu * size * 0.6f,
                           Rgba::Hex(0xFFF2C0, AlphaOf(flash * fade)), colour.WithAlpha(0));
    }
    // Both rings share one width, and the second begins where the first ends: with rx = 100 the
    // band is 16, and the rings cover 100 to 84 and 84 to 68 pixels.
    const float band = std::max(2.0f, ring->rx * 0.16f);
    for (int k = 0; k < 2; ++k) {
        // Squashes a circle into the ground ellipse. The floor of 1 in the divisor prevents a
        // division by zero when the ring projects to no width.
        const float scaleY = ring->ry / std::max(1.0f, ring->rx);
        const float r = ring->rx - static_cast<float>(k) * band;
        const Rgba c =
            (k == 0 ? colour : colour.Lighter(0.5f)).WithAlpha(AlphaOf(alpha * (k == 0 ? 0.9f : 0.6f)));
        const int segments = Painter::SegmentsFor(r);
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2.0f * PI * static_cast<float>(s + 1) / static_cast<float>(segments);
            const Vector2 o0{std::cos(a0) * r, std::sin(a0) * r * scaleY};
            const Vector2 o1{std::cos(a1) * r, std::sin(a1) * r * scaleY};
            const Vector2 i0{std::cos(a0) * (r - band), std::sin(a0) * (r - band) * scaleY};
            const Vector2 i1{std::cos(a1) * (r - band), std::sin(a1) * (r - band) * scaleY};
            // Outer edge forward, then inner edge back, so the four corners go round the quad
            // without crossing.
            painter.Quad(ring->centre + o0, ring->centre + o1, ring->centre + i1, ring->centre + i0, c);
        }
    }
    constexpr int SPARKS = 10;
    for (int s = 0; s < SPARKS; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / SPARKS + 0.3f;
        // Varies the reach without random numbers: (s * 7) % 5 runs 0, 2, 4, 1, 3, which gives 0.9
        // to 1.3 times the size and the same pattern on every frame.
        const float speed = size * (0.9f + 0.5f * static_cast<float>((s * 7) % 5) / 5.0f);
        // The height follows an arc that peaks at t = 0.25, a quarter unit above its start, and is
        // back at the starting height at t = 0.5.
        const Vector3 p =
            at + Vector3{std::cos(a) * speed * grow, 0.2f + 2.0f * t - 4.0f * t * t + 0.6f * size,
                         std::sin(a) * speed * grow};
        if (const std::optional<ScreenPoint> sp = view.Project(p)) {
            painter.Circle(sp->pixel, std::max(1.0f, view.PixelsPerUnit(sp->depth) * 0.07f * size),
                           Rgba::Hex(0xFFD56A, AlphaOf(alpha)));
        }
    }
}

// A stream of puffs along the effect's forward, as long as its size in world units. It takes the
// whole effect because it needs the orientation, which the other routines do without.
void Breath(Painter& painter, const View& view, const ParticleEffect& effect, float fade) {
    const Transform& t = effect.GetTransform();
    const Vector3 origin = t.Position();
    const Vector3 forward = t.Forward();
    const Rgba colour = Rgba::From(effect.GetColor());
    const float time = effect.SecondsSincePlay();
    constexpr int PUFFS = 9;
    // Counts down so that the farthest puffs are painted first and the small bright ones near the
    // origin end up on top.
    for (int i = PUFFS - 1; i >= 0; --i) {
        // The fraction runs from 0 to 1 six times a second. When it wraps, puff i is back where it
        // began just as puff i - 1 arrives there, so the stream looks unbroken. With i = 4 and a
        // fraction of 0.5, the puff is 4.5 / 9, or half, of the way along.
        const float along = (static_cast<float>(i) + std::fmod(time * 6.0f, 1.0f)) / PUFFS;
        const Vector3 p = origin + forward * (along * effect.Size());
        const std::optional<ScreenPoint> sp = view.Project(p);
        if (!sp) continue;
        // Puffs widen with distance, from a factor of 0.2 to 0.65. The floor of 0.5 takes over for
        // sizes below 2, so small breaths remain visible.
        const float r =
            view.PixelsPerUnit(sp->depth) * (0.2f + along * 0.45f) * std::max(0.5f, effect.Size() * 0.25f);
        const float a = fade * (1.0f - along * 0.6f);
        painter.RadialGlow(sp->pixel, r, r,
                           colour.Lighter(0.4f * (1.0f - along)).WithAlpha(AlphaOf(a * 0.9f)),
                           colour.WithAlpha(0));
    }
}

// One soft ball that rises half a unit a second, swells from 40% to 100% of its size and thins out
// over `duration`.
void Puff(Painter& painter, const View& view, Vector3 at, float size, Rgba colour, float t, float duration,
          float fade) {
    const std::optional<ScreenPoint> sp = view.Project(at + Vector3{0.0f, 0.3f * size + t * 0.5f, 0.0f});
    if (!sp) return;
    // The floor of 0.1 keeps a zero duration from dividing by zero; past the duration the puff
    // holds its final look.
    const float life = std::clamp(t / std::max(0.1f, duration), 0.0f, 1.0f);
    const float r = view.PixelsPerUnit(sp->depth) * size * (0.4f + 0.6f * EaseOut(life));
    // At the end of its life the puff still has 0.3 * 0.8 = 0.24 of full opacity; the last of it
    // goes only with `fade`, once the effect stops.
    painter.RadialGlow(sp->pixel, r, r, colour.WithAlpha(AlphaOf(fade * (1.0f - life * 0.7f) * 0.8f)),
                       colour.WithAlpha(0));
}

void Aura(Painter& painter, const View& view, Vector3 at, float size, Rgba colour, float t, float fade) {
    // Swings between 0.7 and 1.0, so the disc never grows beyond `size`.
    const float pulse = 0.85f + 0.15f * std::sin(t * 6.0f);
    if (const std::optional<GroundEllipse> ring = ProjectGroundCircle(view, at, size * pulse)) {
        painter.SoftEllipse(ring->centre, ring->rx, ring->ry, colour.WithAlpha(AlphaOf(0.35f * fade)), 0.5f);
    }
    for (int i = 0; i < 6; ++i) {
        // 1.05 radians is close to a sixth of a turn, which spaces the six motes almost evenly;
        // adding `t` turns them all by one radian a second.
        const float a = static_cast<float>(i) * 1.05f + t;
        // Each mote climbs for 1.25 s and starts again, staggered by 0.17 of a climb. Its alpha
        // below is 1 - rise, so it is invisible at the top and its jump back to the ground does
        // not show.
        const float rise = std::fmod(t * 0.8f + static_cast<float>(i) * 0.17f, 1.0f);
        const Vector3 p = at + Vector3{std::cos(a) * size * 0.6f, rise * 1.8f, std::sin(a) * size * 0.6f};
        if (const std::optional<ScreenPoint> sp = view.Project(p)) {
            painter.Circle(sp->pixel, std::max(1.0f, view.PixelsPerUnit(sp->depth) * 0.06f),
                           colour.Lighter(0.5f).WithAlpha(AlphaOf(fade * (1.0f - rise))));
        }
    }
}

void Sparks(Painter& painter, const View& view, Vector3 at, float size, Rgba colour, float t, float fade) {
    const float life = std::clamp(t / 0.35f, 0.0f, 1.0f);
    const std::optional<ScreenPoint> sp = view.Project(at);
    // The streaks last 0.35 s from play; after that nothing is drawn even while the effect is
    // still playing.
    if (!sp || life >= 1.0f) return;
    const float ppu = view.PixelsPerUnit(sp->depth);
    const Rgba c = colour.Lighter(0.4f).WithAlpha(AlphaOf((1.0f - life) * fade));
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * PI / 3.0f + 0.4f;
        const Vector2 d{std::cos(a), std::sin(a)};
        // Both ends move outward, the outer one faster, so each streak leaves the centre and
        // lengthens. At half life it spans 0.075 to 0.425 of the size.
        const float r0 = ppu * size * 0.15f * life;
        const float r1 = ppu * size * (0.2f + 0.45f * life);
        painter.TaperedLine(sp->pixel + d * r0, sp->pixel + d * r1, std::max(1.5f, ppu * 0.08f), 1.0f, c,
                            c.WithAlpha(0));
    }
}

constexpr float BOLT_TRAVEL = 0.12f;  ///< seconds a bolt takes from the sky to the ground
constexpr float BOLT_GLARE = 0.28f;   ///< seconds a bolt stays lit once it has landed
constexpr float BOLT_BURST = 0.5f;    ///< seconds of the burst where it lands
/// World units above the ground a bolt comes from: off the top of the battle view.
constexpr float BOLT_HEIGHT = 30.0f;
// Eight stretches need nine points, hence the arrays of BOLT_KINKS + 1. PaintBolt also reads the
// point after the middle one, so the count must stay at 2 or more.
constexpr int BOLT_KINKS = 8;  ///< bends of a bolt's path

/// Where the strike-th bolt of a storm lands: the first in the middle, the others about it.
Vector3 BoltGround(Vector3 centre, int strike, float size) {
    if (strike == 0) return centre;
    const auto seed = static_cast<unsigned>(strike);
    const float angle = Hash01(seed, 1) * 2.0f * PI;
    // With a hash between 0 and 1 the reach is 0.15 to 0.4 of the size, which puts each later
    // strike off the centre yet well inside the marked area.
    const float reach = size * (0.15f + 0.25f * Hash01(seed, 2));
    return centre + Vector3{std::cos(angle) * reach, 0.0f, std::sin(angle) * reach};
}

/// The bolt's jagged path from the sky down to `ground`, as screen points; false when any bend is off
/// the camera.
bool BoltPath(const View& view, Vector3 ground, int strike, float size,
              std::array<Vector2, BOLT_KINKS + 1>& path, float& groundPpu) {
    // The same strike gives the same seed on every frame, so a bolt keeps its bends while it falls
    // and glows.
    const auto seed = static_cast<unsigned>(strike) * 31u + 7u;
    const Vector3 top = ground + Vector3{(Hash01(seed, 0) - 0.5f) * size, BOLT_HEIGHT, 2.0f};
    for (int i = 0; i <= BOLT_KINKS; ++i) {
        const float share = static_cast<float>(i) / BOLT_KINKS;
        Vector3 p = top + (ground - top) * share;
        // The two ends are not shifted, so the bolt lands exactly on `ground`, where the burst is
        // drawn. The bends between swing less as they near the ground: halfway down the limit is
        // 0.9 * 0.75 = 0.675 units to either side, and half of that in depth.
        if (i > 0 && i < BOLT_KINKS) {
            const float swing = 0.9f * (1.0f - 0.5f * share);
            p += Vector3{(Hash01(seed, static_cast<unsigned>(i) + 3u) - 0.5f) * 2.0f * swing, 0.0f,
                         (Hash01(seed, static_cast<unsigned>(i) + 40u) - 0.5f) * swing};
        }
        const std::optional<ScreenPoint> sp = view.Project(p);
        // The path is only partly filled here and `groundPpu` is not set, so a caller has to
        // discard both.
        if (!sp) return false;
        path[static_cast<std::size_t>(i)] = sp->pixel;
        // The scale at the landing point sets the widths of the whole bolt, which therefore does
        // not taper with distance.
        if (i == BOLT_KINKS) groundPpu = view.PixelsPerUnit(sp->depth);
    }
    return true;
}

/// A ring of light lying on the ground, `band` pixels wide.
void GroundRing(Painter& painter, const GroundEllipse& ring, float band, Rgba colour) {
    const float scaleY = ring.ry / std::max(1.0f, ring.rx);
    // A band wider than the radius stops at the centre and gives a filled disc, not an inside-out
    // ring.
    const float inner = std::max(0.0f, ring.rx - band);
    const int segments = Painter::SegmentsFor(ring.rx);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = 2.0f * PI * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vector2 d0{std::cos(a0), std::sin(a0) * scaleY};
        const Vector2 d1{std::cos(a1), std::sin(a1) * scaleY};
        painter.Quad(ring.centre + d0 * ring.rx, ring.centre + d1 * ring.rx, ring.centre + d1 * inner,
                     ring.centre + d0 * inner, colour);
    }
}

/// Lines through the bends of a path, from its start to a share 0..1 of the way along it.
template <std::size_t N>
void PaintPath(Painter& painter, const std::array<Vector2, N>& path, float reached, float width,
               Rgba colour) {
    // Turns the share into a number of stretches. With nine points and `reached` 0.3 that is 2.4:
    // two whole stretches are drawn and then 0.4 of the third. A share of 0 draws nothing, and one
    // above 1 stops at the last point.
    const float bends = reached * static_cast<float>(N - 1);
    for (std::size_t i = 0; i + 1 < N && static_cast<float>(i) < bends; ++i) {
        const float part = std::min(1.0f, bends - static_cast<float>(i));
        painter.Line(path[i], path[i] + (path[i + 1] - path[i]) * part, width, colour);
    }
}

/// The lit bolt from the sky to its head (a share 0..1 of the way down): a wide glow in the storm's colour,
/// a brighter band and a white-hot core, with a fork breaking off halfway down.
void PaintBolt(Painter& painter, const std::array<Vector2, BOLT_KINKS + 1>& path, int strike, float reached,
               float ppu, Rgba colour, float alpha) {
    // The pixel floors keep the three layers distinct when the camera is far off. They are painted
    // from widest to narrowest, so that the core stays on top.
    const float glow = std::max(10.0f, ppu * 1.1f);
    const float band = std::max(5.0f, ppu * 0.42f);
    const float core = std::max(2.5f, ppu * 0.17f);
    PaintPath(painter, path, reached, glow, colour.WithAlpha(AlphaOf(0.3f * alpha)));
    PaintPath(painter, path, reached, band, colour.Lighter(0.3f).WithAlpha(AlphaOf(0.85f * alpha)));
    PaintPath(painter, path, reached, core, Rgba::Hex(0xFFFFFF, AlphaOf(alpha)));
    constexpr int FORK_FROM = BOLT_KINKS / 2;
    // The fork starts once the head passes the middle bend and is complete at three quarters of
    // the way: `reached` 0.75 gives (6 - 4) / 2 = 1.
    const float forkReached = (reached * BOLT_KINKS - FORK_FROM) / 2.0f;
    if (forkReached <= 0.0f) return;
    // The fork runs off to one side, a little further down at each bend, and dies out.
    const auto seed = static_cast<unsigned>(strike) * 17u + 5u;
    const float side = Hash01(seed, 0) < 0.5f ? -1.0f : 1.0f;
    const Vector2 from = path[static_cast<std::size_t>(FORK_FROM)];
    // The fork follows the direction the main bolt takes after the middle bend, in steps 0.7 as
    // long, and is worked out in screen pixels, not in the world.
    const Vector2 step = (path[static_cast<std::size_t>(FORK_FROM + 1)] - from) * 0.7f;
    std::array<Vector2, 4> fork{from, {}, {}, {}};
    for (std::size_t i = 1; i < fork.size(); ++i) {
        const float out = side * ppu * (0.3f + 0.5f * Hash01(seed, static_cast<unsigned>(i)));
        // Odd steps are pushed right and even ones left, by 0.35 of the step's height, which gives
        // the fork its zigzag on top of the steady drift to `side`.
        const float zag = (i % 2 == 0 ? -1.0f : 1.0f) * std::fabs(step.y) * 0.35f;
        fork[i] = fork[i - 1] + step + Vector2{out + zag, 0.0f};
    }
    PaintPath(painter, fork, std::min(1.0f, forkReached), band * 0.6f,
              colour.Lighter(0.3f).WithAlpha(AlphaOf(0.6f * alpha)));
    PaintPath(painter, fork, std::min(1.0f, forkReached), core * 0.6f,
              Rgba::Hex(0xFFFFFF, AlphaOf(0.8f * alpha)));
}

/// Where a bolt lands: a white flash that swallows the spot, a scorch on the ground, a ring of light
/// running out over the field and sparks thrown up.
void PaintBoltBurst(Painter& painter, const View& view, Vector3 ground, float size, Rgba colour, float u) {
    // `u` is the seconds since landing and `t` the same as a share of BOLT_BURST, on which all
    // parts of the burst run.
    const float t = std::clamp(u / BOLT_BURST, 0.0f, 1.0f);
    const std::optional<ScreenPoint> centre = view.Project(ground + Vector3{0.0f, 0.6f, 0.0f});
    if (!centre) return;
    const float ppu = view.PixelsPerUnit(centre->depth);
    // The scorch has a fixed radius of 1.3 units whatever the size of the storm, and fades evenly
    // over the burst.
    if (const std::optional<GroundEllipse> scorch = ProjectGroundCircle(view, ground, 1.3f)) {
        painter.SoftEllipse(scorch->centre, scorch->rx, scorch->ry,
                            Rgba::Hex(0x1E2A3A, AlphaOf(0.55f * (1.0f - t))), 0.6f);
    }
    // The flash takes the first 0.4 of the burst, which is 0.2 s, and shrinks as it fades.
    if (t < 0.4f) {
        const float flash = 1.0f - t / 0.4f;
        painter.RadialGlow(centre->pixel, ppu * size * 0.75f, ppu * size * 0.5f,
                           Rgba::Hex(0xFFFFFF, AlphaOf(flash)), colour.WithAlpha(0));
        painter.Circle(centre->pixel, ppu * (0.35f + 0.5f * flash), Rgba::Hex(0xFFFFFF, AlphaOf(flash)));
    }
    for (int k = 0; k < 2; ++k) {
        // The second, thinner ring runs 1.4 times as fast and is at full width at about 0.36 s,
        // while the first needs the whole 0.5 s.
        const float grow = EaseOut(t * (k == 0 ? 1.0f : 1.4f));
        const std::optional<GroundEllipse> ring =
            ProjectGroundCircle(view, ground, size * (0.2f + 0.8f * grow));
        if (!ring) continue;
        GroundRing(painter, *ring, std::max(3.0f, ring->rx * (k == 0 ? 0.09f : 0.05f)),
                   (k == 0 ? colour.Lighter(0.5f) : Rgba::Hex(0xFFFFFF))
                       .WithAlpha(AlphaOf((k == 0 ? 0.9f : 0.6f) * (1.0f - t))));
    }
    constexpr int SPARKS = 12;
    for (int s = 0; s < SPARKS; ++s) {
        const float a = 2.0f * PI * static_cast<float>(s) / SPARKS + 0.2f;
        // (s * 5) % 3 runs 0, 2, 1, so neighbouring sparks fly 0.6, 1.0 and 0.8 times as far.
        const float out = size * 0.6f * EaseOut(t) * (0.6f + 0.2f * static_cast<float>((s * 5) % 3));
        // The sparks start 0.4 above the ground, peak at about 1.1 near t = 0.44 and come down to
        // the ground exactly at t = 1.
        const Vector3 p =
            ground + Vector3{std::cos(a) * out, 0.4f + 3.2f * t - 3.6f * t * t, std::sin(a) * out};
        // The streak's tail lies inward and a little lower than its head, so sparks point away
        // from the strike all the way.
        const Vector3 back = p - Vector3{std::cos(a) * 0.9f, 0.35f, std::sin(a) * 0.9f};
        Vector2 head;
        Vector2 tail;
        float depth = 0.0f;
        if (!Segment(view, p, back, head, tail, depth)) continue;
        painter.TaperedLine(head, tail, std::max(2.5f, view.PixelsPerUnit(depth) * 0.14f), 0.5f,
                            Rgba::Hex(0xFFFFFF, AlphaOf(1.0f - t)), colour.WithAlpha(0));
    }
}

/// A storm of bolts on the effect's spot: each strike comes down from the sky at its moment (a pulse of
/// the effect) and bursts where it lands; a faint ring marks the area struck meanwhile.
void Lightning(Painter& painter, const View& view, const ParticleEffect& effect, Vector3 at, Rgba colour,
               float t) {
    const float size = std::max(0.5f, effect.Size());
    const float every = effect.PulseSeconds();
    const int strikes = effect.Pulses();
    // The last strike lands at `every` * `strikes` and still needs its burst. Three pulses 0.5 s
    // apart land at 0.5, 1.0 and 1.5 s, and the storm ends at 2.0 s.
    const float end = every * static_cast<float>(strikes) + BOLT_BURST;
    if (t >= end) return;
    if (const std::optional<GroundEllipse> area = ProjectGroundCircle(view, at, size)) {
        const float fadeIn = std::clamp(t / 0.25f, 0.0f, 1.0f);
        // The area marker fades over the last burst, reaching zero just as the early return above
        // takes effect.
        const float fadeOut = std::clamp((end - t) / BOLT_BURST, 0.0f, 1.0f);
        const float pulse = 0.8f + 0.2f * std::sin(t * 14.0f);
        const float shown = fadeIn * fadeOut * pulse;
        painter.SoftEllipse(area->centre, area->rx, area->ry, colour.WithAlpha(AlphaOf(0.16f * shown)), 0.5f);
        GroundRing(painter, *area, std::max(2.0f, area->rx * 0.04f), colour.WithAlpha(AlphaOf(0.7f * shown)));
    }
    for (int k = 0; k < strikes; ++k) {
        // Seconds since strike k landed, negative while it is still to come. The k + 1 makes the
        // first strike land one interval after play, not at once.
        const float u = t - every * static_cast<float>(k + 1);
        // A strike is shown from the start of its fall to the end of its burst, 0.62 s in all, so
        // strikes overlap when the interval is shorter than that.
        if (u < -BOLT_TRAVEL || u >= BOLT_BURST) continue;
        const Vector3 ground = BoltGround(at, k, size);
        std::array<Vector2, BOLT_KINKS + 1> path{};
        float ppu = 0.0f;
        // If any point of the path cannot be projected, the whole strike is skipped, its burst
        // included.
        if (!BoltPath(view, ground, k, size, path, ppu)) continue;
        if (u < 0.0f) {
            // Maps the fall onto a share of the path: at u = -0.06 the head is halfway down.
            PaintBolt(painter, path, k, (u + BOLT_TRAVEL) / BOLT_TRAVEL, ppu, colour, 1.0f);
            continue;
        }
        if (u < BOLT_GLARE) {
            // A flicker as it dies: bright, dim, bright, gone.
            const float flicker = (static_cast<int>(u / 0.05f) % 2 == 0) ? 1.0f : 0.55f;
            PaintBolt(painter, path, k, 1.0f, ppu, colour, (1.0f - u / BOLT_GLARE) * flicker);
        }
        // Painted after the bolt, so that the flash covers the bolt's foot.
        PaintBoltBurst(painter, view, ground, size, colour, u);
    }
}

}  // namespace

// Measures the circle along world x and z, which suits a camera looking up the field along z. All
// of the centre, right, far and near points must project, or the result is empty.
std::optional<GroundEllipse> ProjectGroundCircle(const View& view, Vector3 centre, float radius) {
    const std::optional<ScreenPoint> c = view.Project(centre);
    const std::optional<ScreenPoint> right = view.Project(centre + Vector3{radius, 0.0f, 0.0f});
    const std::optional<ScreenPoint> far = view.Project(centre + Vector3{0.0f, 0.0f, radius});
    const std::optional<ScreenPoint> near = view.Project(centre - Vector3{0.0f, 0.0f, radius});
    if (!c || !right || !far || !near) return std::nullopt;
    GroundEllipse e;
    // Takes the height midway between the far and near edges, because perspective moves the
    // projected centre off the middle of the ellipse. Edges at y 200 and 240 give a centre of 220
    // and an `ry` of 20.
    e.centre = {c->pixel.x, (far->pixel.y + near->pixel.y) * 0.5f};
    e.rx = std::fabs(right->pixel.x - c->pixel.x);
    e.ry = std::fabs(near->pixel.y - far->pixel.y) * 0.5f;
    return e;
}

// FieldRenderer uses this to send a figure to DrawProjectile and to leave out its shadow. A kind
// added here without a branch of its own there is drawn as a round shot in the palette's glow.
bool IsProjectile(std::string_view kind) {
    return kind == "arrow" || kind == "dart" || kind == "orb" || kind == "fireball" || kind == "shell" ||
           kind == "bolt" || kind == "bone";
}

// The object's position is the head of the shot, and everything else stretches back from it
// against its forward. `sizeFactor` scales the world lengths, while most line widths are fixed in
// pixels.
void DrawProjectile(Painter& painter, const View& view, std::string_view kind, const GameObject& object,
                    const SidePalette& palette, float sizeFactor) {
    const Transform& t = object.GetTransform();
    const Vector3 p = t.Position();
    const Vector3 forward = t.Forward();
    Vector2 head;
    Vector2 tail;
    float depth = 0.0f;
    if (kind == "arrow" || kind == "dart" || kind == "bone") {
        const float length = (kind == "arrow" ? 0.8f : 0.45f) * sizeFactor;
        if (!Segment(view, p, p - forward * length, head, tail, depth)) return;
        Vector2 trailEnd;
        float unused = 0.0f;
        // Writes `tail` again with the same point. If the trail's far end cannot be projected,
        // `tail` keeps its earlier value and the shaft is still drawn.
        if (Segment(view, p - forward * length, p - forward * (length + 1.6f * sizeFactor), tail, trailEnd,
                    unused)) {
            painter.TaperedLine(tail, trailEnd, 2.0f, 0.5f, Rgba::Hex(0xFFFFFF, 140), Rgba::Hex(0xFFFFFF, 0));
        }
        const Rgba shaft =
            kind == "bone" ? palette.main : (kind == "dart" ? palette.accent : Rgba::Hex(0x8A5A32));
        // A wider dark line under the shaft serves as its outline, so it must be painted first.
        painter.Line(head, tail, 3.0f, shaft.Darker(0.5f));
        painter.Line(head, tail, 1.6f, shaft);
        // A shot flying straight at the camera can have head and tail on one pixel; the floor then
        // makes `d` zero and avoids a division by zero.
        const Vector2 d = (head - tail) / std::max(1e-3f, (head - tail).Magnitude());
        const Vector2 n{-d.y, d.x};
        const float tip = std::max(2.5f, view.PixelsPerUnit(depth) * 0.12f);
        painter.Triangle(head + d * tip, head + n * tip * 0.5f, head - n * tip * 0.5f, Rgba::Hex(0xD8DEE6));
        painter.Triangle(tail, tail - d * tip + n * tip * 0.5f, tail - d * tip * 0.4f, palette.main);
        painter.Triangle(tail, tail - d * tip - n * tip * 0.5f, tail - d * tip * 0.4f, palette.main);
        return;
    }
    if (kind == "bolt") {
        if (!Segment(view, p, p - forward * 2.5f * sizeFactor, head, tail, depth)) return;
        painter.TaperedLine(head, tail, 6.0f, 1.0f, palette.glow.WithAlpha(200), palette.glow.WithAlpha(0));
        painter.TaperedLine(head, tail, 2.5f, 0.5f, Rgba::Hex(0xFFFFFF, 240), Rgba::Hex(0xFFFFFF, 0));
        return;
    }
    // Round shots: a glowing ball (orb, fireball) or an iron shell with a smoke trail.
    if (!Segment(view, p, p - forward * 1.4f * sizeFactor, head, tail, depth)) return;
    const float r = std::max(2.0f, view.PixelsPerUnit(depth) * 0.22f * sizeFactor);
    const bool shell = kind == "shell";
    const Rgba core = shell ? Rgba::Hex(0x3A3A3A) : (kind == "fireball" ? Rgba::Hex(0xFF9A30) : palette.glow);
    const Rgba trail = shell ? Rgba::Hex(0xBFBFBF, 150) : core.WithAlpha(170);
    painter.TaperedLine(head, tail, r * 1.6f, r * 0.3f, trail, trail.WithAlpha(0));
    if (!shell) painter.RadialGlow(head, r * 2.2f, r * 2.2f, core.WithAlpha(150), core.WithAlpha(0));
    // One pixel larger than the ball painted over it, which leaves a dark rim.
    painter.Circle(head, r + 1.0f, core.Darker(0.5f));
    painter.Circle(head, r, core);
    painter.Circle(head + Vector2{-r * 0.3f, -r * 0.3f}, r * 0.4f, core.Lighter(0.6f));
}

void DrawParticleEffect(Painter& painter, const View& view, const ParticleEffect& effect) {
    if (!effect.IsAlive()) return;
    const float sinceStop = effect.SecondsSinceStop();
    // Full while playing, then down to zero over FADE_SECONDS: 0.1 s after the stop it is 0.75.
    const float fade = effect.IsPlaying() ? 1.0f : 1.0f - std::clamp(sinceStop / FADE_SECONDS, 0.0f, 1.0f);
    const std::string_view kind = effect.Kind();
    // These kinds run their course on the time since play, so stopping one does not cut it short;
    // only IsAlive or their own timeline ends them.
    const bool oneShot = kind == "explosion" || kind == "blast" || kind == "spawn" || kind == "lightning";
    if (fade <= 0.0f && !oneShot) return;
    const Vector3 at = effect.GetTransform().Position();
    const Rgba colour = Rgba::From(effect.GetColor());
    const float t = effect.SecondsSincePlay();
    if (kind == "lightning") {
        Lightning(painter, view, effect, at, colour, t);
    } else if (oneShot) {
        Blast(painter, view, at, std::max(0.3f, effect.Size()), colour, t, 1.0f);
    } else if (kind == "breath" || kind == "flame") {
        Breath(painter, view, effect, fade);
    } else if (kind == "spark" || kind == "hit") {
        Sparks(painter, view, at, std::max(0.3f, effect.Size()), colour, t, fade);
    } else if (kind == "heal" || kind == "buff" || kind == "aura" || kind == "charge") {
        Aura(painter, view, at, std::max(0.3f, effect.Size()), colour, t, fade);
    } else if (kind == "trail") {
        // Time 0 with duration 1 holds the puff at the start of its life: a steady ball at 40% of
        // its radius that changes only with `fade`.
        Puff(painter, view, at, std::max(0.15f, effect.Size() * 0.35f), colour, 0.0f, 1.0f, fade);
    } else {
        // Any kind not named above ends up here, so an unknown name still shows something.
        Puff(painter, view, at, std::max(0.3f, effect.Size()), colour, t, effect.Duration(), fade);
    }
}

}  // namespace platform::render
