// The UI pass of a frame.
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Icons.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace platform::render {
namespace {

// Each visited element goes through one path: DrawElement picks image or text, ApplyClip sets the
// painter's clip, and the element's map turns rect space (y up) into screen pixels. Images become
// an icon or an outline polygon, which is then blitted from a baked sprite, filled as a square
// panel, cut into wedges or drawn as a polygon. The outline buffers are shared scratch, so each
// step must finish with one before the next refills it. Baked sprites outlive the frame and are
// aged by a frame counter that advances at the end of Draw.
constexpr float SHADOW_DROP = 8.0f;    ///< canvas units a panel's shadow falls below it
constexpr float SHADOW_SPREAD = 6.0f;  ///< canvas units it reaches beyond the panel's edge

/// Keeps the part of a convex polygon on the inner side of the line through a and b (left of a → b
/// in a y-up space).
void ClipByEdge(const std::vector<Vector2>& in, Vector2 a, Vector2 b, std::vector<Vector2>& out) {
    // The result is cleared before the input is read, so in and out must be different vectors. An
    // empty input gives an empty result.
    out.clear();
    const Vector2 e = b - a;
    const auto side = [&](Vector2 p) { return e.x * (p.y - a.y) - e.y * (p.x - a.x); };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const Vector2 p = in[i];
        const Vector2 q = in[(i + 1) % in.size()];
        const float sp = side(p);
        const float sq = side(q);
        // Corners exactly on the line count as inside.
        if (sp >= 0.0f) out.push_back(p);
        if ((sp >= 0.0f) != (sq >= 0.0f)) {
            // The two sides differ in sign here, so the divisor is never zero. With sp = 3 and sq
            // = -1, t is 0.75: the crossing lies three quarters of the way from p to q.
            const float t = sp / (sp - sq);
            out.push_back(p + (q - p) * t);
        }
    }
}

/// The outline of an image's shape in its rect space, counter-clockwise (y up).
void ShapeOutline(const ui::Image& image, Vector2 size, std::vector<Vector2>& out) {
    out.clear();
    if (image.mShape == ui::ImageShape::Circle) {
        const int n = Painter::SegmentsFor(std::max(size.x, size.y) * 0.5f);
        for (int k = 0; k < n; ++k) {
            const float a = 2.0f * PI * static_cast<float>(k) / static_cast<float>(n);
            out.push_back({size.x * 0.5f * (1.0f + std::cos(a)), size.y * 0.5f * (1.0f + std::sin(a))});
        }
        return;
    }
    // The radius is held to half the shorter side, so opposite corners can meet but never overlap.
    const float r = image.mShape == ui::ImageShape::Rounded
                        ? std::clamp(image.mCornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f)
                        : 0.0f;
    if (r < 0.5f) {
        out.insert(out.end(), {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}});
        return;
    }
    // Corners run bottom right, top right, top left, bottom left, and each arc starts where the
    // previous side ends. For a 100 × 40 rect with r = 10, the first arc goes from (90, 0) to
    // (100, 10). Seven points per corner give 28 in all, and the straight sides are the gaps
    // between arcs.
    const Vector2 centres[4] = {{size.x - r, r}, {size.x - r, size.y - r}, {r, size.y - r}, {r, r}};
    const float starts[4] = {-PI * 0.5f, 0.0f, PI * 0.5f, PI};
    const int quarter = 6;
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= quarter; ++k) {
            const float a = starts[c] + PI * 0.5f * static_cast<float>(k) / quarter;
            out.push_back(centres[c] + Vector2{std::cos(a), std::sin(a)} * r);
        }
    }
}

Rgba Multiply(const Color& c, const Color& tint, float alpha) {
    return Rgba::From({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha});
}

/// A length in quarter pixels, for the keys of baked shapes.
int Quarter(float pixels) {
    // Lengths that round to the same quarter share a key: 10.1 gives 40 and 10.2 gives 41.
    return static_cast<int>(std::lround(pixels * 4.0f));
}

/// Pixels per canvas unit of an element's map (the mean of its two axes).
float ScaleOf(const ui::Affine2& m) {
    // The root of the determinant is the geometric mean, so axes scaled by 2 and 8 give 4, and
    // rotation does not change it. The floor keeps the scale at 0.001 or more for a collapsed map.
    return std::sqrt(std::max(1e-6f, std::fabs(m.a * m.d - m.b * m.c)));
}

}  // namespace

void UiRenderer::Draw(Painter& painter, World& world) {
    ui::UiSystem* ui = world.FindSystem<ui::UiSystem>();
    if (ui) {
        ui->VisitElements({static_cast<float>(painter.Width()), static_cast<float>(painter.Height())},
                          [this, &painter](const ui::UiElement& e) { DrawElement(painter, e); });
    }
    // A clip left by the last element would also cut whatever is drawn next with this painter.
    if (mClipped) {
        painter.SetClip(nullptr);
        mClipped = false;
    }
    painter.Flush();
    // Both caches are told of the frame's end even when the world has no UI system, so ages count
    // calls of Draw.
    mText.EndFrame();
    EndShapeFrame();
}

void UiRenderer::EndShapeFrame() {
    ++mFrame;
    // The sweep runs on every 120th frame, or on each frame while more than 3000 sprites are held.
    // Either way only sprites unused for more than 120 frames go. One last used at frame 10
    // survives the sweep at 120 and goes at 240.
    if (mBakedShapes.size() <= SHAPE_LIMIT && mFrame % SHAPE_KEEP_FRAMES != 0) return;
    for (auto it = mBakedShapes.begin(); it != mBakedShapes.end();) {
        if (mFrame - it->second.lastUsed > SHAPE_KEEP_FRAMES) {
            // The map entry holds a plain SDL pointer, so the texture has to be destroyed before
            // the entry is erased.
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = mBakedShapes.erase(it);
        } else {
            ++it;
        }
    }
}

// The baked textures belong to this object. SDL frees a renderer's textures along with the
// renderer, so this object must be destroyed first.
UiRenderer::~UiRenderer() {
    for (auto& [key, sprite] : mBakedShapes) {
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    }
}

// Every field that equality compares is mixed in, in a fixed order. Anything new that changes a
// shape's look belongs in ShapeKey, or two looks would share one sprite.
std::size_t UiRenderer::ShapeKeyHash::operator()(const ShapeKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.shape);
    for (const int v : {k.width, k.height, k.corner, k.outlineWidth, k.scale, k.shadow ? 1 : 0}) {
        h = h * 1000003u ^ static_cast<std::size_t>(v);
    }
    for (const Rgba c : {k.fill, k.outline}) {
        h = h * 1000003u ^ (static_cast<std::size_t>(c.r) << 24 | static_cast<std::size_t>(c.g) << 16 |
                            static_cast<std::size_t>(c.b) << 8 | c.a);
    }
    return h;
}

// mClipped and mClip mirror what the painter was last told, so runs of elements with the same clip
// cost one SetClip. Code that sets the painter's clip directly must bring mClipped back in line,
// as DrawImage does.
void UiRenderer::ApplyClip(Painter& painter, const ui::UiElement& e) {
    if (!e.clipped) {
        if (mClipped) painter.SetClip(nullptr);
        mClipped = false;
        return;
    }
    const RectF clip{e.clip.x, e.clip.y, e.clip.width, e.clip.height};
    if (mClipped && clip.x == mClip.x && clip.y == mClip.y && clip.w == mClip.w && clip.h == mClip.h) return;
    painter.SetClip(&clip);
    mClip = clip;
    mClipped = true;
}

void UiRenderer::DrawElement(Painter& painter, const ui::UiElement& e) {
    if (!e.graphic || e.alpha <= 0.0f) return;
    // A mask may hide its own picture. Only this element is skipped; the clip is left as it was.
    if (const auto* mask = e.object->GetComponent<ui::Mask>();
        mask && mask->Enabled() && !mask->mShowMaskGraphic) {
        return;
    }
    if (const auto* image = dynamic_cast<const ui::Image*>(e.graphic)) {
        ApplyClip(painter, e);
        DrawImage(painter, e, *image);
    } else if (const auto* text = dynamic_cast<const ui::Text*>(e.graphic)) {
        ApplyClip(painter, e);
        DrawText(painter, e, *text);
    }
}

void UiRenderer::DrawImage(Painter& painter, const ui::UiElement& e, const ui::Image& image) {
    if (e.size.x <= 0.0f || e.size.y <= 0.0f) return;
    // The press offset is added after the map, so it is in screen pixels and does not grow with
    // the canvas scale.
    const auto toScreen = [&e](Vector2 p) { return e.toScreen.Apply(p) + e.pressOffset; };
    const Rgba colour = Multiply(image.mColor, e.tint, e.alpha);
    const ui::FillRegion fill = image.Fill();
    const bool filled = image.mType == ui::ImageType::Filled;
    const bool sliced = image.mType == ui::ImageType::Sliced;
    IconLibrary& icons = IconLibrary::Shared();
    // A sprite name the library lacks makes a sliced image fall through to its plain shape, while
    // other image types still go to the icon path.
    const bool icon = !image.mSprite.empty() && (icons.Has(image.mSprite) || !sliced);
    if (icon) {
        const Vector2 centre = toScreen(e.size * 0.5f);
        const Vector2 xAxis = e.toScreen.ApplyVector({e.size.x, 0.0f});
        const Vector2 yAxis = e.toScreen.ApplyVector({0.0f, e.size.y});
        const float w = xAxis.Magnitude();
        const float h = yAxis.Magnitude();
        // The box is upright around the mapped centre, with sides as long as the mapped axes.
        // Rotation is passed separately as the turn, since the box cannot carry it.
        const RectF box{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        const float turn = -std::atan2(xAxis.y, xAxis.x);
        if (filled && !fill.radial) {
            const ui::UiRect part{fill.rect.x * e.size.x, fill.rect.y * e.size.y, fill.rect.width * e.size.x,
                                  fill.rect.height * e.size.y};
            // The filled part is a fraction of the rect: a width of 0.25 on an 80-unit element is
            // 20 units. SetClip replaces the current clip, so the element's own clip has to be
            // intersected in, or the icon would spill out of its mask.
            ui::UiRect screenPart = e.toScreen.Bounds(part);
            screenPart.x += e.pressOffset.x;
            screenPart.y += e.pressOffset.y;
            if (e.clipped) screenPart = ui::UiRect::Intersect(screenPart, e.clip);
            const RectF clip{screenPart.x, screenPart.y, screenPart.width, screenPart.height};
            painter.SetClip(&clip);
            icons.Draw(painter, image.mSprite, box, colour, turn);
            // Back to the element's own clip, or none, for what follows.
            painter.SetClip(nullptr);
            // Without this reset ApplyClip would see an unchanged rectangle, return early and
            // leave the element unclipped.
            mClipped = false;
            ApplyClip(painter, e);
            return;
        }
        if (filled && fill.radial && std::fabs(fill.sweepDegrees) < 359.9f) {
            // A wedge cannot clip a drawing, so the icon shows dimmed under a light wedge of the part filled.
            icons.Draw(painter, image.mSprite, box, colour.Darker(0.55f).Faded(0.8f), turn);
            // Fill angles are measured with y up and the screen has y down, so start and sweep
            // both change sign: 90° becomes -90°, still pointing up.
            const float start = -fill.startDegrees * DEG2RAD;
            painter.Pie(centre, std::max(w, h) * 0.5f, start, -fill.sweepDegrees * DEG2RAD,
                        Rgba{255, 255, 255, 70}.Faded(e.alpha));
            return;
        }
        icons.Draw(painter, image.mSprite, box, colour, turn);
        return;
    }

    // The outline stays in rect space until all cuts are done, as the fill region is given in
    // fractions of the rect.
    ShapeOutline(image, e.size, mOutline);
    if (filled && fill.radial) {
        DrawRadialFill(painter, e, fill, colour);
        return;
    }
    if (filled) {
        const float x0 = fill.rect.x * e.size.x;
        const float y0 = fill.rect.y * e.size.y;
        const float x1 = (fill.rect.x + fill.rect.width) * e.size.x;
        const float y1 = (fill.rect.y + fill.rect.height) * e.size.y;
        if (x1 - x0 <= 0.0f || y1 - y0 <= 0.0f) return;
        // The fill rectangle's edges are walked counter-clockwise, so its inside is on the left of
        // each. The two buffers swap roles at each cut, and after four the result is back in
        // mOutline.
        ClipByEdge(mOutline, {x0, y0}, {x1, y0}, mClippedShape);
        ClipByEdge(mClippedShape, {x1, y0}, {x1, y1}, mOutline);
        ClipByEdge(mOutline, {x1, y1}, {x0, y1}, mClippedShape);
        ClipByEdge(mClippedShape, {x0, y1}, {x0, y0}, mOutline);
    }
    for (Vector2& p : mOutline) p = toScreen(p);
    const ShapeStyle style{
        colour,
        Multiply(image.mOutlineColor, e.tint, e.alpha),
        image.mOutlineWidth > 0.0f ? std::max(1.0f, image.mOutlineWidth * ScaleOf(e.toScreen)) : 0.0f,
        ScaleOf(e.toScreen),
        e.toScreen.ApplyVector({0.0f, -SHADOW_DROP}),
        image.mShadow};
    // The cheaper ways come first, and each returns false without drawing if it does not apply.
    // Partly filled shapes skip both, because the sprite key has no fill amount and
    // DrawSquarePanel would round the cut edge.
    if (!filled && DrawBakedShape(painter, e, image, style)) return;
    if (!filled && DrawSquarePanel(painter, e, image, style)) return;
    DrawShape(painter, mOutline, style);
}

bool UiRenderer::DrawSquarePanel(Painter& painter, const ui::UiElement& e, const ui::Image& image,
                                 const ShapeStyle& style) {
    if (style.shadow || image.mShape == ui::ImageShape::Circle || mOutline.empty()) return false;
    // Off-diagonal terms near zero mean the map has no turn or shear, so the box around the points
    // is the shape itself.
    if (std::fabs(e.toScreen.b) > 1e-4f || std::fabs(e.toScreen.c) > 1e-4f) return false;
    Vector2 low = mOutline.front();
    Vector2 high = low;
    for (const Vector2& p : mOutline) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float radius =
        image.mShape == ui::ImageShape::Rounded
            ? std::clamp(image.mCornerRadius, 0.0f, std::min(e.size.x, e.size.y) * 0.5f) * style.scale
            : 0.0f;
    const RectF box{low.x, low.y, high.x - low.x, high.y - low.y};
    if (style.outlinePixels > 0.0f) {
        const float o = style.outlinePixels;
        // The outline is a larger panel under the fill. A 100 × 40 box with radius 8 and a 2-pixel
        // outline gets a 104 × 44 panel with radius 10, which keeps the rim evenly wide around the
        // corners.
        painter.RoundedRect({box.x - o, box.y - o, box.w + 2.0f * o, box.h + 2.0f * o}, radius + o,
                            style.outline);
    }
    painter.RoundedRect(box, radius, style.fill);
    return true;
}

void UiRenderer::DrawShape(Painter& painter, const std::vector<Vector2>& outline, const ShapeStyle& style) {
    if (style.shadow) {
        // The shadow polygon is built in mClippedShape, so the outline passed in must not be that
        // vector.
        mClippedShape.clear();
        for (const Vector2& p : outline) mClippedShape.push_back(p + style.drop);
        // The shadow fades with the fill: a fill alpha of 128 halves it. Two stacked layers, the
        // inner one growing 0.4 times as far, make it darker near the shape.
        const float fade = static_cast<float>(style.fill.a) / 255.0f;
        painter.ConvexPolygonGrown(mClippedShape, SHADOW_SPREAD * style.scale, Rgba{0, 0, 0, 28}.Faded(fade));
        painter.ConvexPolygonGrown(mClippedShape, SHADOW_SPREAD * style.scale * 0.4f,
                                   Rgba{0, 0, 0, 40}.Faded(fade));
    }
    if (style.outlinePixels > 0.0f) painter.ConvexPolygonGrown(outline, style.outlinePixels, style.outline);
    painter.ConvexPolygon(outline, style.fill);
}

bool UiRenderer::DrawBakedShape(Painter& painter, const ui::UiElement& e, const ui::Image& image,
                                const ShapeStyle& style) {
    // Only shapes lying square on the screen bake: a turned one would need a sprite per angle.
    if (std::fabs(e.toScreen.b) > 1e-4f || std::fabs(e.toScreen.c) > 1e-4f || mOutline.empty()) return false;
    // A see-through fill blended onto the transparent scratch leaves no alpha there, so it would bake into
    // nothing: such a shape (a dimming panel) is drawn directly.
    if (style.fill.a < 255) return false;
    Vector2 low = mOutline.front();
    Vector2 high = low;
    for (const Vector2& p : mOutline) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float reach =
        style.outlinePixels + (style.shadow ? SHADOW_SPREAD * style.scale + style.drop.Magnitude() : 0.0f);
    // The margin leaves room around the shape for outline and shadow. A 2-pixel outline without
    // shadow gives ceil(6) + 2 = 8, so a shape 100 pixels wide needs a sprite of 116.
    const int margin = static_cast<int>(std::ceil(reach * 3.0f)) + 2;
    const int width = static_cast<int>(std::ceil(high.x - low.x)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(high.y - low.y)) + 2 * margin;
    const int limit = style.shadow ? mShapes.MaxSize() : std::min(SHAPE_SPRITE, mShapes.MaxSize());
    if (!mShapes.Ready() || width > limit || height > limit) return false;
    // Position is left out, so equal looks share a sprite wherever they stand. The outline colour
    // counts only if an outline is drawn; otherwise an unused colour would split equal shapes into
    // separate sprites.
    const ShapeKey key{image.mShape,
                       Quarter(high.x - low.x),
                       Quarter(high.y - low.y),
                       Quarter(image.mCornerRadius * style.scale),
                       Quarter(style.outlinePixels),
                       Quarter(style.scale * 16.0f),
                       style.shadow,
                       style.fill,
                       style.outlinePixels > 0.0f ? style.outline : Rgba{}};
    auto it = mBakedShapes.find(key);
    if (it == mBakedShapes.end()) {
        Painter* scratch = mShapes.Begin(width, height);
        // Nothing is stored on failure, so the caller draws the shape directly and a later frame
        // tries again.
        if (!scratch) return false;
        // The shape's low corner moves to (margin, margin) in the scratch. The points go to mShape
        // because DrawShape may overwrite mClippedShape.
        const Vector2 shift = Vector2{static_cast<float>(margin), static_cast<float>(margin)} - low;
        mShape.clear();
        for (const Vector2& p : mOutline) mShape.push_back(p + shift);
        DrawShape(*scratch, mShape, style);
        it = mBakedShapes.emplace(key, mShapes.Finish(margin, margin)).first;
    }
    // Hits and new sprites are both stamped; without it EndShapeFrame would drop sprites still in
    // use.
    it->second.lastUsed = mFrame;
    DrawBaked(painter, it->second, low);
    return true;
}

void UiRenderer::DrawRadialFill(Painter& painter, const ui::UiElement& e, const ui::FillRegion& fill,
                                Rgba colour) {
    if (std::fabs(fill.sweepDegrees) < 0.01f) return;
    // Wedges of at most a quarter turn are convex, so each cuts the shape with two half-planes.
    const Vector2 centre = e.size * 0.5f;
    // Only the direction of the far points matters, since ClipByEdge cuts along an endless line.
    const float reach = (e.size.x + e.size.y) * 2.0f;
    const float sweep = fill.sweepDegrees * DEG2RAD;
    const float start = fill.startDegrees * DEG2RAD;
    // A sweep of 200° gives three sectors of about 67° each.
    const int sectors = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (PI * 0.5f))));
    // mOutline receives each wedge below, so the whole shape is kept in mShape for every sector to
    // cut afresh.
    mShape.assign(mOutline.begin(), mOutline.end());
    for (int s = 0; s < sectors; ++s) {
        float a0 = start + sweep * static_cast<float>(s) / static_cast<float>(sectors);
        float a1 = start + sweep * static_cast<float>(s + 1) / static_cast<float>(sectors);
        // A negative sweep runs backwards. The cuts need the smaller angle first, or they would
        // keep the wrong side.
        if (a1 < a0) std::swap(a0, a1);
        const Vector2 p0 = centre + Vector2{std::cos(a0), std::sin(a0)} * reach;
        const Vector2 p1 = centre + Vector2{std::cos(a1), std::sin(a1)} * reach;
        ClipByEdge(mShape, centre, p0, mClippedShape);
        ClipByEdge(mClippedShape, p1, centre, mOutline);
        for (Vector2& p : mOutline) p = e.toScreen.Apply(p) + e.pressOffset;
        painter.ConvexPolygon(mOutline, colour);
    }
}

void UiRenderer::DrawText(Painter& painter, const ui::UiElement& e, const ui::Text& text) {
    if (text.mText.empty()) return;
    const ui::TextLayout& layout = text.Layout(e.size);
    const float scale = ScaleOf(e.toScreen);
    // Text is rendered at its final pixel size instead of being stretched: font size 20 at scale
    // 1.5 asks for 30 pixels. Four is the smallest size asked for.
    const int pixels =
        std::max(4, static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * scale)));
    const Rgba colour = Multiply(text.mColor, e.tint, e.alpha);
    const int outline = text.mOutlineWidth > 0.0f
                            ? std::max(1, static_cast<int>(std::lround(text.mOutlineWidth * scale)))
                            : 0;
    const Rgba outlineColour = Multiply(text.mOutlineColor, e.tint, e.alpha);
    for (const ui::TextLine& line : layout.lines) {
        if (line.text.empty()) continue;
        // Line offsets count down from the top while rect space has y up: in a 40-unit rect an
        // offset of 10 maps from y = 30.
        const Vector2 topLeft = e.toScreen.Apply({line.offset.x, e.size.y - line.offset.y}) + e.pressOffset;
        // Whole-pixel positions keep the glyph texture from being blurred between pixels.
        const float x = std::round(topLeft.x);
        const float y = std::round(topLeft.y);
        if (outline > 0) {
            // The rim goes under the glyphs and starts one outline width further up and left, so
            // the two line up.
            const TextTexture& rim = mText.Get(line.text, pixels, text.mBold, outline);
            painter.Texture(rim.texture, nullptr,
                            {x - static_cast<float>(outline), y - static_cast<float>(outline),
                             static_cast<float>(rim.width), static_cast<float>(rim.height)},
                            outlineColour);
        }
        const TextTexture& glyphs = mText.Get(line.text, pixels, text.mBold);
        painter.Texture(glyphs.texture, nullptr,
                        {x, y, static_cast<float>(glyphs.width), static_cast<float>(glyphs.height)}, colour);
    }
}

}  // namespace platform::render
