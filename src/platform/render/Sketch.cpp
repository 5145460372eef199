// Outlined figure parts.
#include "platform/render/Sketch.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace platform::render {
namespace {

// Turns shapes given in local units into painter calls in screen pixels. Each shape maps its
// points through At, then takes its colours from Fill and Edge, which apply flash, silhouette,
// fade and tint. Outlined shapes are painted twice, first grown by mOutline in the edge colour,
// then at true size on top. The setters change only what is drawn after them.
constexpr float OUTLINE_DARKEN = 0.5f;

}  // namespace

Sketch::Sketch(Painter& painter, Vector2 anchor, float pixelsPerUnit, float facing)
    : mPainter(painter), mAnchor(anchor), mScale(pixelsPerUnit), mFacing(facing < 0.0f ? -1.0f : 1.0f) {}

void Sketch::SetTilt(float radians, Vector2 pivot) {
    mTiltCos = std::cos(radians);
    mTiltSin = std::sin(radians);
    mPivot = pivot;
}

// Tilts about the pivot, then mirrors x by the facing and flips y, since screen y grows downwards.
// Untilted, with anchor (100, 200), scale 10 and facing -1, the point (2, 3) lands on (80, 170).
Vector2 Sketch::At(Vector2 p) const {
    const Vector2 d = p - mPivot;
    const Vector2 turned{mPivot.x + d.x * mTiltCos - d.y * mTiltSin,
                         mPivot.y + d.x * mTiltSin + d.y * mTiltCos};
    return {mAnchor.x + turned.x * mFacing * mScale, mAnchor.y - turned.y * mScale};
}

Rgba Sketch::Fill(Rgba c) const {
    // A silhouette takes only the opacity from the part's own colour.
    if (mSilhouette) return Tinted(mSilhouetteColour.Faded(mAlpha * static_cast<float>(c.a) / 255.0f));
    const Rgba lit = mFlash > 0.0f ? Rgba::Mix(c, Rgba{255, 255, 255, c.a}, mFlash * 0.85f) : c;
    return Tinted(lit.Faded(mAlpha));
}

Rgba Sketch::Edge(Rgba c) const {
    // Same result as Fill, so the grown shape, which is still painted, merges with the part.
    if (mSilhouette) return Tinted(mSilhouetteColour.Faded(mAlpha * static_cast<float>(c.a) / 255.0f));
    const Rgba lit = mFlash > 0.0f ? Rgba::Mix(c, Rgba{255, 255, 255, c.a}, mFlash * 0.6f) : c;
    return Tinted(lit.Darker(OUTLINE_DARKEN).Faded(mAlpha));
}

Rgba Sketch::Tinted(Rgba c) const {
    // A default Rgba, the initial value of mTint, means no tint. The products below round to
    // nearest, so a tint channel of 255 leaves its colour channel unchanged.
    if (mTint == Rgba{}) return c;
    const auto mul = [](Uint8 a, Uint8 b) {
        return static_cast<Uint8>((static_cast<int>(a) * static_cast<int>(b) + 127) / 255);
    };
    return {mul(c.r, mTint.r), mul(c.g, mTint.g), mul(c.b, mTint.b), mul(c.a, mTint.a)};
}

Sketch Sketch::Child(Vector2 origin, float scale) const {
    // At has already applied this sketch's tilt and pivot to the origin, so the child copies the
    // angle but not the pivot, and turns about its own origin. The outline stays in pixels and is
    // not multiplied by the scale.
    Sketch child(mPainter, At(origin), mScale * scale, mFacing);
    child.mTiltCos = mTiltCos;
    child.mTiltSin = mTiltSin;
    child.mFlash = mFlash;
    child.mAlpha = mAlpha;
    child.mOutline = mOutline;
    child.mTint = mTint;
    child.mSilhouette = mSilhouette;
    child.mSilhouetteColour = mSilhouetteColour;
    return child;
}

void Sketch::Transform(std::initializer_list<Vector2> points) {
    mCount = 0;
    for (const Vector2& p : points) {
        // Points beyond the array's 16 are dropped. The next call overwrites the buffer, so
        // callers use it at once.
        if (mCount == mPoints.size()) break;
        mPoints[mCount++] = At(p);
    }
}

void Sketch::Circle(Vector2 centre, float radius, Rgba fill) {
    const Vector2 c = At(centre);
    const float r = Pixels(radius);
    mPainter.Circle(c, r + mOutline, Edge(fill));
    mPainter.Circle(c, r, Fill(fill));
}

void Sketch::Ellipse(Vector2 centre, float rx, float ry, Rgba fill, float radians) {
    const Vector2 c = At(centre);
    // Mirroring and tilting turn the ellipse with the figure.
    const float turn = std::atan2(mTiltSin, mTiltCos) + radians;
    // The y flip reverses the sense of rotation and mirroring reverses it again: 0.35 becomes
    // -0.35 facing right and 0.35 facing left.
    const float screenTurn = -turn * mFacing;
    mPainter.EllipseTurned(c, Pixels(rx) + mOutline, Pixels(ry) + mOutline, screenTurn, Edge(fill));
    mPainter.EllipseTurned(c, Pixels(rx), Pixels(ry), screenTurn, Fill(fill));
}

void Sketch::Capsule(Vector2 a, Vector2 b, float radius, Rgba fill) {
    const Vector2 pa = At(a);
    const Vector2 pb = At(b);
    const float r = std::max(0.6f, Pixels(radius));
    mPainter.Capsule(pa, pb, r + mOutline, Edge(fill));
    mPainter.Capsule(pa, pb, r, Fill(fill));
}

void Sketch::Poly(std::initializer_list<Vector2> points, Rgba fill) {
    Transform(points);
    const std::span<const Vector2> shape(mPoints.data(), mCount);
    mPainter.ConvexPolygonGrown(shape, mOutline, Edge(fill));
    mPainter.ConvexPolygon(shape, Fill(fill));
}

void Sketch::Mark(std::initializer_list<Vector2> points, Rgba fill) {
    Transform(points);
    mPainter.ConvexPolygon(std::span<const Vector2>(mPoints.data(), mCount), Fill(fill));
}

void Sketch::Stick(Vector2 a, Vector2 b, float width, Rgba fill) {
    const Vector2 pa = At(a);
    const Vector2 pb = At(b);
    const float w = std::max(1.0f, Pixels(width));
    const Vector2 d = pb - pa;
    const float len = d.Magnitude();
    // Ends that meet on the screen give no direction to divide out, so nothing is drawn.
    if (len < 1e-3f) return;
    const Vector2 u = d / len;
    mPainter.Line(pa - u * mOutline, pb + u * mOutline, w + 2.0f * mOutline, Edge(fill));
    mPainter.Line(pa, pb, w, Fill(fill));
}

void Sketch::Curve(Vector2 centre, float radius, float from, float to, float width, Rgba fill) {
    constexpr int SEGMENTS = 8;
    const float w = std::max(1.0f, Pixels(width));
    // The whole outline goes down before any fill; otherwise each segment's outline would cover
    // the end of the fill before it.
    for (int pass = 0; pass < 2; ++pass) {
        const Rgba colour = pass == 0 ? Edge(fill) : Fill(fill);
        const float thickness = pass == 0 ? w + 2.0f * mOutline : w;
        for (int k = 0; k < SEGMENTS; ++k) {
            const float a0 = from + (to - from) * static_cast<float>(k) / SEGMENTS;
            const float a1 = from + (to - from) * static_cast<float>(k + 1) / SEGMENTS;
            const Vector2 p0 = At(centre + Vector2{std::cos(a0), std::sin(a0)} * radius);
            const Vector2 p1 = At(centre + Vector2{std::cos(a1), std::sin(a1)} * radius);
            mPainter.Capsule(p0, p1, thickness * 0.5f, colour);
        }
    }
}

void Sketch::Glow(Vector2 centre, float radius, Rgba colour) {
    // A glow has no solid shape to show in a silhouette. Elsewhere it skips Fill, so a hit flash
    // does not whiten it.
    if (mSilhouette) return;
    const Vector2 c = At(centre);
    const float r = Pixels(radius);
    const Rgba core = Tinted(colour.Faded(mAlpha));
    mPainter.RadialGlow(c, r, r, core, core.WithAlpha(0));
}

void Sketch::Dot(Vector2 centre, float radius, Rgba fill) {
    mPainter.Circle(At(centre), std::max(0.6f, Pixels(radius)), Fill(fill));
}

}  // namespace platform::render
