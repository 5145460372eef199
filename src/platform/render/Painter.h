// Batched 2D shapes on an SDL renderer: polygons, circles, capsules, rings, gradients and textures.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace platform::render {

/// A colour as the renderer takes it: 8-bit channels.
struct Rgba {
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;

    constexpr bool operator==(const Rgba&) const = default;

    static constexpr Rgba Hex(std::uint32_t rgb, Uint8 alpha = 255) {
        return {static_cast<Uint8>((rgb >> 16) & 0xFF), static_cast<Uint8>((rgb >> 8) & 0xFF),
                static_cast<Uint8>(rgb & 0xFF), alpha};
    }
    static Rgba From(const Color& c);
    /// Towards black by `amount` (0 keeps the colour, 1 is black).
    Rgba Darker(float amount = 0.45f) const;
    /// Towards white by `amount`.
    Rgba Lighter(float amount) const;
    Rgba WithAlpha(Uint8 alpha) const { return {r, g, b, alpha}; }
    /// Multiplies the alpha by `factor` (0..1).
    Rgba Faded(float factor) const;
    static Rgba Mix(Rgba a, Rgba b, float t);
};

/// A screen rectangle in pixels (floats: shapes are placed with sub-pixel precision).
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

/// Draws filled shapes by collecting triangles and handing them to SDL in as few calls as it can. The
/// vertex lists are kept between frames, so a steady scene allocates nothing per frame.
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* Renderer() const { return mRenderer; }
    /// The size of the render target in pixels.
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    /// Reads the target size again (after a resize).
    void RefreshSize();

    void Clear(Rgba colour);
    /// Sends the collected triangles to SDL; called before textures, clips and presenting.
    void Flush();

    void Triangle(Vector2 a, Vector2 b, Vector2 c, Rgba colour);
    void Quad(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Rgba colour);
    /// A convex polygon, fanned from its first point.
    void ConvexPolygon(std::span<const Vector2> points, Rgba colour);
    /// The same polygon grown by `pixels` along its edges' normals (its outline when drawn under it).
    void ConvexPolygonGrown(std::span<const Vector2> points, float pixels, Rgba colour);

    void Circle(Vector2 centre, float radius, Rgba colour);
    void Ellipse(Vector2 centre, float rx, float ry, Rgba colour);
    /// An ellipse turned by `radians`.
    void EllipseTurned(Vector2 centre, float rx, float ry, float radians, Rgba colour);
    /// A circle fading from `inner` at its centre to `outer` at its rim (glows, soft shadows).
    void RadialGlow(Vector2 centre, float rx, float ry, Rgba inner, Rgba outer);
    /// An ellipse of even colour whose rim fades out over `feather` (a share of the radii): soft shadows.
    void SoftEllipse(Vector2 centre, float rx, float ry, Rgba colour, float feather);
    /// A pie slice from `startRadians` sweeping `sweepRadians` (radial fills).
    void Pie(Vector2 centre, float radius, float startRadians, float sweepRadians, Rgba colour);
    /// A stadium: a line from a to b with round ends of `radius`.
    void Capsule(Vector2 a, Vector2 b, float radius, Rgba colour);
    /// A line of `width` pixels with square ends.
    void Line(Vector2 a, Vector2 b, float width, Rgba colour);
    /// A line whose width and colour change from a to b (trails, tapering weapons).
    void TaperedLine(Vector2 a, Vector2 b, float widthA, float widthB, Rgba colourA, Rgba colourB);

    /// A rectangle in whole pixels, filled at once (after flushing the shapes before it): the software
    /// renderer fills a large panel this way many times faster than as triangles.
    void FillRect(const SDL_Rect& rect, Rgba colour);
    /// A rectangle with quarter-circle corners of `radius` pixels, snapped to whole pixels: three filled
    /// bands and four corner fans that do not overlap, so a see-through colour blends once everywhere.
    void RoundedRect(const RectF& rect, float radius, Rgba colour);

    /// Draws a texture (after flushing the shapes before it), tinted by `tint`.
    void Texture(SDL_Texture* texture, const SDL_Rect* source, const RectF& target, Rgba tint = {});
    /// Clips everything drawn after it to the rectangle; a null rectangle clears the clip.
    void SetClip(const RectF* rect);

    /// How many segments a curve of this radius in pixels needs to look round.
    static int SegmentsFor(float radius);

  private:
    /// Starts the shape in the batch of its kind: shapes with any transparency blend, opaque ones do not.
    void Use(bool opaque);
    int AddVertex(Vector2 p, Rgba colour);
    void AddFan(Vector2 centre, Rgba centreColour, std::span<const Vector2> rim, Rgba rimColour, bool closed);

    SDL_Renderer* mRenderer;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    bool mOpaqueBatch = false;      ///< the collected triangles are all opaque
    std::vector<Vector2> mScratch;  ///< outline points of the shape being built
    std::vector<Vector2> mGrown;    ///< the scratch outline grown for outlines
};

}  // namespace platform::render
