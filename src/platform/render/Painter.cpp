// Batched 2D shapes on an SDL renderer.
#include "platform/render/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::render {
namespace {

// Collects coloured triangles in a vertex list and an index list and hands them to SDL in batches.
// Most curved shapes build an outline in a scratch list and turn it into a fan. Use sends the
// batch off when opaque and see-through shapes alternate, and rectangles, textures and clip
// changes flush before they act, so things appear in the order they were drawn. The last batch
// stays in the lists until Flush is called, so a frame has to end with that call.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The added 0.5 makes the cast round to the nearest value: halfway from 0 to 255 is 127.5, which
// gives 128. Mix clamps t to 0..1 first, which keeps the result inside a byte.
Uint8 LerpChannel(Uint8 a, Uint8 b, float t) {
    return static_cast<Uint8>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t +
                              0.5f);
}

Vector2 Normalised(Vector2 v) {
    const float m = v.Magnitude();
    // A vector too short to give a direction becomes exactly zero, which TaperedLine tests for.
    return m > 1e-6f ? v / m : Vector2{0.0f, 0.0f};
}

/// Twice the signed area: positive when the points run clockwise on a y-down screen.
float SignedArea2(std::span<const Vector2> points) {
    // Shoelace sum, with the last point joined back to the first. The unit square (0,0), (1,0),
    // (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2, twice its area.
    float sum = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

Rgba Rgba::From(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Rgba Rgba::Darker(float amount) const {
    const float keep = 1.0f - std::clamp(amount, 0.0f, 1.0f);
    // The casts cut off the fraction: 101 darkened by 0.5 becomes 50. Alpha stays as it was.
    return {static_cast<Uint8>(r * keep), static_cast<Uint8>(g * keep), static_cast<Uint8>(b * keep), a};
}

Rgba Rgba::Lighter(float amount) const {
    // The white takes this colour's own alpha, so the mix leaves alpha unchanged.
    return Mix(*this, Rgba{255, 255, 255, a}, amount);
}

Rgba Rgba::Faded(float factor) const {
    return {r, g, b, static_cast<Uint8>(static_cast<float>(a) * std::clamp(factor, 0.0f, 1.0f))};
}

Rgba Rgba::Mix(Rgba x, Rgba y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {LerpChannel(x.r, y.r, t), LerpChannel(x.g, y.g, t), LerpChannel(x.b, y.b, t),
            LerpChannel(x.a, y.a, t)};
}

Painter::Painter(SDL_Renderer* renderer) : mRenderer(renderer) {
    // Room for 32768 vertices and 65536 indices; the lists allocate again only when a batch
    // outgrows that.
    mVertices.reserve(1 << 15);
    mIndices.reserve(1 << 16);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    RefreshSize();
}

void Painter::RefreshSize() {
    if (SDL_GetRendererOutputSize(mRenderer, &mWidth, &mHeight) != 0) {
        // With no size to be had both become 0, so an old size is not mistaken for the current
        // one.
        mWidth = 0;
        mHeight = 0;
    }
}

void Painter::Clear(Rgba colour) {
    // Triangles still waiting are dropped, not sent, since the clear would cover them.
    mVertices.clear();
    mIndices.clear();
    SDL_SetRenderDrawColor(mRenderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(mRenderer);
}

void Painter::Use(bool opaque) {
    // One SDL call has one blend mode, so a change of kind sends the waiting triangles first. An
    // empty batch simply changes kind.
    if (opaque != mOpaqueBatch && !mIndices.empty()) Flush();
    mOpaqueBatch = opaque;
}

void Painter::Flush() {
    if (!mIndices.empty()) {
        // Opaque shapes need no blending, which the software renderer fills several times faster.
        SDL_SetRenderDrawBlendMode(mRenderer, mOpaqueBatch ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(mRenderer, nullptr, mVertices.data(), static_cast<int>(mVertices.size()),
                           mIndices.data(), static_cast<int>(mIndices.size()));
    }
    // The indices are positions in mVertices, so the two lists have to be emptied together.
    // Clearing keeps their capacity for the next batch.
    mVertices.clear();
    mIndices.clear();
}

// Returns the vertex's place in the current batch. Flush makes such places stale, so a shape calls
// Use before it adds its first vertex and not between its vertices.
int Painter::AddVertex(Vector2 p, Rgba colour) {
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = {colour.r, colour.g, colour.b, colour.a};
    v.tex_coord = {0.0f, 0.0f};
    mVertices.push_back(v);
    return static_cast<int>(mVertices.size()) - 1;
}

void Painter::Triangle(Vector2 a, Vector2 b, Vector2 c, Rgba colour) {
    // Leaving before Use keeps an invisible shape from breaking up an opaque batch.
    if (colour.a == 0) return;
    Use(colour.a == 255);
    const int i = AddVertex(a, colour);
    AddVertex(b, colour);
    AddVertex(c, colour);
    mIndices.insert(mIndices.end(), {i, i + 1, i + 2});
}

void Painter::Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Rgba colour) {
    if (colour.a == 0) return;
    Use(colour.a == 255);
    const int i = AddVertex(a, colour);
    AddVertex(b, colour);
    AddVertex(c, colour);
    AddVertex(d, colour);
    // The quad is cut along a–c, so the corners have to be given in order around a convex shape.
    mIndices.insert(mIndices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Painter::AddFan(Vector2 centre, Rgba centreColour, std::span<const Vector2> rim, Rgba rimColour,
                     bool closed) {
    if (rim.size() < 2 || (centreColour.a == 0 && rimColour.a == 0)) return;
    // Colours are interpolated across the fan, so it counts as opaque only when both the centre
    // and the rim are.
    Use(centreColour.a == 255 && rimColour.a == 255);
    const int c = AddVertex(centre, centreColour);
    const int first = static_cast<int>(mVertices.size());
    for (const Vector2& p : rim) AddVertex(p, rimColour);
    const int count = static_cast<int>(rim.size());
    const int edges = closed ? count : count - 1;
    for (int k = 0; k < edges; ++k) {
        // With 4 rim points a closed fan has 4 triangles, the last one joining point 3 back to
        // point 0. An open fan stops after the one between points 2 and 3.
        mIndices.insert(mIndices.end(), {c, first + k, first + (k + 1) % count});
    }
}

void Painter::ConvexPolygon(std::span<const Vector2> points, Rgba colour) {
    if (points.size() < 3 || colour.a == 0) return;
    Use(colour.a == 255);
    const int first = static_cast<int>(mVertices.size());
    for (const Vector2& p : points) AddVertex(p, colour);
    // n points give n - 2 triangles: a pentagon becomes (0,1,2), (0,2,3) and (0,3,4). Every
    // triangle shares the first point, which is why a hollow outline would be filled wrongly.
    for (int k = 1; k + 1 < static_cast<int>(points.size()); ++k) {
        mIndices.insert(mIndices.end(), {first, first + k, first + k + 1});
    }
}

void Painter::ConvexPolygonGrown(std::span<const Vector2> points, float pixels, Rgba colour) {
    const std::size_t n = points.size();
    if (n < 3) return;
    // The sign flips the normals for points given the other way round, so both orders grow
    // outwards.
    const float winding = SignedArea2(points) >= 0.0f ? 1.0f : -1.0f;
    // The result goes to its own list because each corner still needs its neighbours' unmoved
    // positions.
    mGrown.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = points[(i + n - 1) % n];
        const Vector2 here = points[i];
        const Vector2 next = points[(i + 1) % n];
        const Vector2 e1 = Normalised(here - prev);
        const Vector2 e2 = Normalised(next - here);
        // On a clockwise y-down polygon the outward normal of an edge (dx, dy) is (dy, -dx).
        const Vector2 n1{e1.y * winding, -e1.x * winding};
        const Vector2 n2{e2.y * winding, -e2.x * winding};
        const Vector2 bisector = Normalised(n1 + n2);
        // Moving a corner by pixels / cosHalf along the bisector shifts both its edges by exactly
        // pixels. At a square's corner the cosine is about 0.707, so growing by 2 moves the corner
        // about 2.83. The floor of 0.35 keeps sharp corners from shooting out, at most about 2.86
        // times pixels.
        const float cosHalf = std::max(0.35f, bisector.x * n1.x + bisector.y * n1.y);
        mGrown[i] = here + bisector * (pixels / cosHalf);
    }
    ConvexPolygon(mGrown, colour);
}

int Painter::SegmentsFor(float radius) {
    // A radius of 10 gives 6 + 8 = 14 segments. The upper limit of 72 is reached at a radius of
    // about 107.
    return std::clamp(static_cast<int>(radius * 0.6f) + 8, 8, 72);
}

void Painter::Circle(Vector2 centre, float radius, Rgba colour) {
    Ellipse(centre, radius, radius, colour);
}

void Painter::Ellipse(Vector2 centre, float rx, float ry, Rgba colour) {
    EllipseTurned(centre, rx, ry, 0.0f, colour);
}

void Painter::EllipseTurned(Vector2 centre, float rx, float ry, float radians, Rgba colour) {
    if (rx <= 0.05f || ry <= 0.05f || colour.a == 0) return;
    const int n = SegmentsFor(std::max(rx, ry));
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    mScratch.clear();
    for (int k = 0; k < n; ++k) {
        const float a = 2.0f * PI * static_cast<float>(k) / static_cast<float>(n);
        const float x = std::cos(a) * rx;
        const float y = std::sin(a) * ry;
        // The point is turned about the origin first and moved to the centre afterwards. With y
        // running down, a positive angle turns clockwise on the screen.
        mScratch.push_back({centre.x + x * c - y * s, centre.y + x * s + y * c});
    }
    ConvexPolygon(mScratch, colour);
}

void Painter::RadialGlow(Vector2 centre, float rx, float ry, Rgba inner, Rgba outer) {
    if (rx <= 0.05f || ry <= 0.05f) return;
    const int n = SegmentsFor(std::max(rx, ry));
    mScratch.clear();
    for (int k = 0; k < n; ++k) {
        const float a = 2.0f * PI * static_cast<float>(k) / static_cast<float>(n);
        mScratch.push_back({centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry});
    }
    // SDL interpolates between vertex colours, so one centre vertex and a single ring are enough
    // for the fade.
    AddFan(centre, inner, mScratch, outer, true);
}

void Painter::SoftEllipse(Vector2 centre, float rx, float ry, Rgba colour, float feather) {
    if (rx <= 0.05f || ry <= 0.05f || colour.a == 0) return;
    // The share of the radii that keeps the full colour: feather 0.25 on a radius of 100 fills
    // evenly up to 75 and fades from there to 100.
    const float inner = std::clamp(1.0f - feather, 0.0f, 1.0f);
    const int n = SegmentsFor(std::max(rx, ry));
    mScratch.clear();
    for (int k = 0; k < n; ++k) {
        const float a = 2.0f * PI * static_cast<float>(k) / static_cast<float>(n);
        mScratch.push_back({centre.x + std::cos(a) * rx * inner, centre.y + std::sin(a) * ry * inner});
    }
    ConvexPolygon(mScratch, colour);
    // The outer vertices have alpha 0, so the ring has to blend even when the colour is opaque. An
    // opaque core is then sent in its own batch before the ring.
    Use(false);
    const Rgba clear = colour.WithAlpha(0);
    for (int k = 0; k < n; ++k) {
        const float a0 = 2.0f * PI * static_cast<float>(k) / static_cast<float>(n);
        const float a1 = 2.0f * PI * static_cast<float>(k + 1) / static_cast<float>(n);
        const Vector2 d0{std::cos(a0) * rx, std::sin(a0) * ry};
        const Vector2 d1{std::cos(a1) * rx, std::sin(a1) * ry};
        const int i = AddVertex(centre + d0 * inner, colour);
        AddVertex(centre + d1 * inner, colour);
        AddVertex(centre + d1, clear);
        AddVertex(centre + d0, clear);
        mIndices.insert(mIndices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
}

void Painter::Pie(Vector2 centre, float radius, float startRadians, float sweepRadians, Rgba colour) {
    if (radius <= 0.0f || std::fabs(sweepRadians) < 1e-4f) return;
    // Segments follow the share of a full turn: radius 10 has 14, so a quarter turn takes 3.5, cut
    // to 3, plus 1, giving 4. The absolute value lets a negative sweep run the other way.
    const int n = std::max(
        2, static_cast<int>(static_cast<float>(SegmentsFor(radius)) * std::fabs(sweepRadians) / (2.0f * PI)) +
               1);
    mScratch.clear();
    for (int k = 0; k <= n; ++k) {
        const float a = startRadians + sweepRadians * static_cast<float>(k) / static_cast<float>(n);
        mScratch.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    // Fanning from the centre also fills slices of more than half a turn, which are not convex.
    // The fan stays open because closing it would join the two ends of the arc.
    AddFan(centre, colour, mScratch, colour, false);
}

void Painter::Capsule(Vector2 a, Vector2 b, float radius, Rgba colour) {
    if (radius <= 0.05f || colour.a == 0) return;
    const Vector2 d = b - a;
    // When both ends coincide there is no direction; any angle will do, as the two halves then
    // make a circle.
    const float baseAngle = d.Magnitude() > 1e-4f ? std::atan2(d.y, d.x) : 0.0f;
    const int half = std::max(3, SegmentsFor(radius) / 2);
    mScratch.clear();
    // The first half circle goes round b from -90 to +90 degrees off the line's direction, the
    // second goes on round a. The outline therefore runs round once, and the jumps between the
    // halves form the straight sides.
    for (int k = 0; k <= half; ++k) {
        const float t = baseAngle - PI * 0.5f + PI * static_cast<float>(k) / static_cast<float>(half);
        mScratch.push_back({b.x + std::cos(t) * radius, b.y + std::sin(t) * radius});
    }
    for (int k = 0; k <= half; ++k) {
        const float t = baseAngle + PI * 0.5f + PI * static_cast<float>(k) / static_cast<float>(half);
        mScratch.push_back({a.x + std::cos(t) * radius, a.y + std::sin(t) * radius});
    }
    ConvexPolygon(mScratch, colour);
}

void Painter::Line(Vector2 a, Vector2 b, float width, Rgba colour) {
    TaperedLine(a, b, width, width, colour, colour);
}

void Painter::TaperedLine(Vector2 a, Vector2 b, float widthA, float widthB, Rgba colourA, Rgba colourB) {
    const Vector2 d = Normalised(b - a);
    if (d.x == 0.0f && d.y == 0.0f) return;
    const Vector2 n{-d.y, d.x};
    Use(colourA.a == 255 && colourB.a == 255);
    const int i = AddVertex(a + n * (widthA * 0.5f), colourA);
    AddVertex(b + n * (widthB * 0.5f), colourB);
    AddVertex(b - n * (widthB * 0.5f), colourB);
    AddVertex(a - n * (widthA * 0.5f), colourA);
    mIndices.insert(mIndices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Painter::FillRect(const SDL_Rect& rect, Rgba colour) {
    if (colour.a == 0 || rect.w <= 0 || rect.h <= 0) return;
    Flush();
    // The blend mode belongs to the renderer and the last flush may have left either one, so it is
    // set for each rectangle.
    SDL_SetRenderDrawBlendMode(mRenderer, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(mRenderer, &rect);
}

void Painter::RoundedRect(const RectF& rect, float radius, Rgba colour) {
    if (colour.a == 0) return;
    // The edges are rounded, not the size, so rectangles sharing an edge meet without a gap. x
    // 10.4 with width 20.4 runs from 10 to 31 and is 21 wide.
    const int x0 = static_cast<int>(std::lround(rect.x));
    const int y0 = static_cast<int>(std::lround(rect.y));
    const int x1 = static_cast<int>(std::lround(rect.Right()));
    const int y1 = static_cast<int>(std::lround(rect.Bottom()));
    const int w = x1 - x0;
    const int h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    // Half the shorter side is the limit, so that opposite corners cannot overlap.
    const int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(w, h) / 2);
    if (r == 0) {
        FillRect({x0, y0, w, h}, colour);
        return;
    }
    // For 100 by 40 with radius 10 the bands are 80 by 10, 100 by 20 and 80 by 10. A middle band
    // of no height is skipped by FillRect.
    FillRect({x0 + r, y0, w - 2 * r, r}, colour);
    FillRect({x0, y0 + r, w, h - 2 * r}, colour);
    FillRect({x0 + r, y1 - r, w - 2 * r, r}, colour);
    const float fr = static_cast<float>(r);
    const std::array<Vector2, 4> centres{{{static_cast<float>(x1 - r), static_cast<float>(y0 + r)},
                                          {static_cast<float>(x1 - r), static_cast<float>(y1 - r)},
                                          {static_cast<float>(x0 + r), static_cast<float>(y1 - r)},
                                          {static_cast<float>(x0 + r), static_cast<float>(y0 + r)}}};
    const int steps = std::max(2, SegmentsFor(fr) / 4);
    for (std::size_t c = 0; c < centres.size(); ++c) {
        // Screen y runs down: the corners go top-right, bottom-right, bottom-left, top-left.
        const float start = -PI * 0.5f + PI * 0.5f * static_cast<float>(c);
        mScratch.clear();
        // The corner's centre goes first because ConvexPolygon fans from the first point, which
        // makes a quarter disc.
        mScratch.push_back(centres[c]);
        for (int k = 0; k <= steps; ++k) {
            const float a = start + PI * 0.5f * static_cast<float>(k) / static_cast<float>(steps);
            mScratch.push_back(centres[c] + Vector2{std::cos(a), std::sin(a)} * fr);
        }
        ConvexPolygon(mScratch, colour);
    }
}

void Painter::Texture(SDL_Texture* texture, const SDL_Rect* source, const RectF& target, Rgba tint) {
    if (!texture || tint.a == 0) return;
    Flush();
    // The tint stays on the texture after the call, so colour and alpha are both set for every
    // draw.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const SDL_FRect dst{target.x, target.y, target.w, target.h};
    SDL_RenderCopyF(mRenderer, texture, source, &dst);
}

void Painter::SetClip(const RectF* rect) {
    // Triangles already collected belong under the old clip and have to be drawn before it
    // changes.
    Flush();
    if (!rect) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    // Rounding outwards keeps pixels that are only partly covered: 1.5 to 3.2 becomes 1 to 4.
    const int x0 = static_cast<int>(std::floor(rect->x));
    const int y0 = static_cast<int>(std::floor(rect->y));
    const int x1 = static_cast<int>(std::ceil(rect->Right()));
    const int y1 = static_cast<int>(std::ceil(rect->Bottom()));
    const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(mRenderer, &r);
}

}  // namespace platform::render
