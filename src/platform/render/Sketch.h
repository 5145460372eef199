// Outlined shapes in a figure's own coordinates: world units, origin at the feet, x forward, y up.
#pragma once

#include <array>
#include <initializer_list>

#include "platform/render/Painter.h"

namespace platform::render {

/// Places a figure's parts on the screen. Every part gets a one-pixel outline a shade darker than
/// itself, which keeps small figures readable on grass; a hit flash whitens and a fade thins every part.
class Sketch {
  public:
    /// `anchor`: the screen pixel of the figure's origin; `pixelsPerUnit`: its scale; `facing`: +1 when
    /// its forward points right on the screen, −1 left.
    Sketch(Painter& painter, Vector2 anchor, float pixelsPerUnit, float facing);

    /// The figure turns by `radians` (counter-clockwise, y up: positive tips the head backwards) about
    /// `pivot`, as a falling body does about its feet.
    void SetTilt(float radians, Vector2 pivot = {});
    /// 0..1 white over every part.
    void SetFlash(float white) { mFlash = white; }
    /// Pixels of the outline around every part (1 on the field; icons scale it with their size).
    void SetOutline(float pixels) { mOutline = pixels; }
    /// Draws every part in one flat colour without outlines (silhouettes of locked troops).
    void SetSilhouette(bool on, Rgba colour = {}) {
        mSilhouette = on;
        mSilhouetteColour = colour;
    }
    /// Multiplies every colour (an image's colour on a sprite, a disabled button's grey).
    void SetTint(Rgba tint) { mTint = tint; }
    /// A sketch for a part drawn at its own scale, `origin` of this sketch becoming its origin; it keeps
    /// this sketch's facing, outline, tint and fades.
    Sketch Child(Vector2 origin, float scale) const;
    /// 0..1 opacity of every part.
    void SetAlpha(float alpha) { mAlpha = alpha; }
    float Alpha() const { return mAlpha; }
    float PixelsPerUnit() const { return mScale; }
    float Facing() const { return mFacing; }
    Painter& Paint() { return mPainter; }

    /// A local point on the screen.
    Vector2 At(Vector2 local) const;
    /// A local length in pixels.
    float Pixels(float units) const { return units * mScale; }

    void Circle(Vector2 centre, float radius, Rgba fill);
    void Ellipse(Vector2 centre, float rx, float ry, Rgba fill, float radians = 0.0f);
    void Capsule(Vector2 a, Vector2 b, float radius, Rgba fill);
    /// A convex polygon of up to 16 points.
    void Poly(std::initializer_list<Vector2> points, Rgba fill);
    /// A thin shaft (spear, staff, bowstring) at least one pixel wide.
    void Stick(Vector2 a, Vector2 b, float width, Rgba fill);
    /// A curved band (bows, wing bones) from `from` to `to` radians about `centre`.
    void Curve(Vector2 centre, float radius, float from, float to, float width, Rgba fill);
    /// A soft light with no outline (orbs, fire, portal glow).
    void Glow(Vector2 centre, float radius, Rgba colour);
    /// A shape with no outline (stripes and marks painted on a part).
    void Mark(std::initializer_list<Vector2> points, Rgba fill);
    void Dot(Vector2 centre, float radius, Rgba fill);

  private:
    Rgba Fill(Rgba c) const;
    Rgba Edge(Rgba c) const;
    Rgba Tinted(Rgba c) const;
    void Transform(std::initializer_list<Vector2> points);

    Painter& mPainter;
    Vector2 mAnchor;
    float mScale;
    float mFacing;
    float mTiltCos = 1.0f;
    float mTiltSin = 0.0f;
    Vector2 mPivot;
    float mFlash = 0.0f;
    float mAlpha = 1.0f;
    float mOutline = 1.0f;
    Rgba mTint;
    bool mSilhouette = false;
    Rgba mSilhouetteColour;
    std::array<Vector2, 16> mPoints{};
    std::size_t mCount = 0;
};

}  // namespace platform::render
