// The battlefield pass of a frame.
#include "platform/render/FieldRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/fx/FieldRoles.h"
#include "platform/fx/Figure.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/EffectArt.h"
#include "platform/render/FigureArt.h"
#include "platform/render/Palette.h"
#include "platform/render/Sketch.h"

namespace platform::render {
namespace {

// Draws the battlefield back to front. Draw paints the ground, has Collect gather the visible
// figures and effects into mItems sorted by depth, lays down the shadows and then paints the items
// one by one. Each figure goes to the projectile art, a cached sprite or a direct sketch,
// whichever applies first. mItems holds raw pointers into the world and is rebuilt on every Draw,
// so it must not be used between frames.
constexpr float SHADOW_FEATHER = 0.4f;

float HeightScale(const Figure& figure) {
    // Ratio of the wanted height to the height the art was designed at: 3 against a design height
    // of 2 gives 1.5. The floor keeps a zero or negative height from making the scale vanish or
    // flip.
    return std::max(0.05f, figure.mHeight) / DesignHeight(figure.mKind);
}

/// Keeps loops of a crowd from moving in step.
float ClockOf(const GameObject& object, double now) {
    // Shifts the clock by up to 96 * 0.377, about 36 s, depending on the id, so an object keeps
    // its own offset for life.
    return static_cast<float>(now) + static_cast<float>(object.Id() % 97u) * 0.377f;
}

bool IsEnemy(const GameObject& object) {
    return FieldRoles::Global().IsEnemyTag(object.Tag());
}

const Animator* AnimatorOf(const GameObject& object) {
    if (const Animator* a = object.GetComponent<Animator>()) return a;
    return object.GetComponentInChildren<Animator>();
}

}  // namespace

// Returns 1 for facing right and -1 for left, by projecting a point one unit ahead on the ground
// and comparing screen x.
float ScreenFacing(const View& view, Vector3 position, Vector3 forward, bool enemy) {
    const std::optional<ScreenPoint> a = view.Project(position);
    const std::optional<ScreenPoint> b =
        view.Project(position + Vector3{forward.x, 0.0f, forward.z}.Normalized());
    const float fallback = enemy ? -1.0f : 1.0f;
    if (!a || !b) return fallback;
    const float dx = b->pixel.x - a->pixel.x;
    const float threshold = 0.25f * view.PixelsPerUnit(a->depth);
    // A unit heading almost straight up or down the field would flip back and forth, so below a
    // quarter unit sideways its side decides. At 40 pixels per unit that is 10 pixels.
    if (std::fabs(dx) < threshold) return fallback;
    return dx > 0.0f ? 1.0f : -1.0f;
}

FieldRenderer::FieldRenderer() {
    mItems.reserve(512);
}

FieldRenderer::~FieldRenderer() = default;

void FieldRenderer::Draw(Painter& painter, World& world, const View& view) {
    // Created on the first Draw because the sprites need the painter's renderer, which the
    // constructor does not have.
    if (!mSprites) mSprites = std::make_unique<FigureSprites>(painter.Renderer());
    mGround.Draw(painter, view);
    Collect(world, view);
    // All shadows go down before any item, so no shadow falls across a figure already painted.
    DrawShadows(painter, view);
    const double now = world.GetTime().Now();
    mDrawn = 0;
    for (const Item& item : mItems) DrawItem(painter, view, item, now);
    painter.Flush();
    mSprites->EndFrame();
}

void FieldRenderer::Collect(World& world, const View& view) {
    mItems.clear();
    const Vector2 screen = view.ScreenSize();
    // Gives the depth of a point, or nothing when it is off screen by more than `reach` world
    // units, converted to pixels at that depth. The margin keeps tall figures whose feet are just
    // outside the screen.
    const auto onScreen = [&](Vector3 p, float reach) -> std::optional<float> {
        const std::optional<ScreenPoint> sp = view.Project(p);
        if (!sp) return std::nullopt;
        const float margin = view.PixelsPerUnit(sp->depth) * reach;
        if (sp->pixel.x < -margin || sp->pixel.x > screen.x + margin || sp->pixel.y < -margin ||
            sp->pixel.y > screen.y + margin) {
            return std::nullopt;
        }
        return sp->depth;
    };
    for (const Figure* figure : world.FindObjectsOfType<Figure>()) {
        if (!figure->Enabled()) continue;
        const GameObject& o = figure->GetGameObject();
        const float reach = std::max(2.0f, figure->mHeight + figure->mHover) * 1.5f;
        if (const std::optional<float> depth = onScreen(o.GetTransform().Position(), reach)) {
            mItems.push_back({*depth, o.Id(), figure, nullptr});
        }
    }
    for (const ParticleEffect* effect : world.FindObjectsOfType<ParticleEffect>()) {
        if (!effect->Enabled() || !effect->IsAlive()) continue;
        const GameObject& o = effect->GetGameObject();
        if (const std::optional<float> depth =
                onScreen(o.GetTransform().Position(), effect->Size() * 2.0f + 2.0f)) {
            // Effects sit a little nearer than a figure at the same spot, so a blast covers its target;
            // a bolt from the sky comes down over every unit in the area it strikes.
            const float nearer = effect->Kind() == "lightning" ? effect->Size() : 0.3f;
            mItems.push_back({*depth - nearer, o.Id(), nullptr, effect});
        }
    }
    // Farthest first, so nearer items cover those behind. Equal depths fall back to the object id,
    // since std::sort does not keep the order of ties and they could swap between frames.
    std::sort(mItems.begin(), mItems.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

void FieldRenderer::DrawShadows(Painter& painter, const View& view) {
    for (const Item& item : mItems) {
        const Figure* figure = item.figure;
        if (!figure || !figure->mShadow || IsProjectile(figure->mKind)) continue;
        const Vector3 p = figure->GetGameObject().GetTransform().Position();
        const float radius = FootprintRadius(figure->mKind) * HeightScale(*figure);
        // The shadow shrinks as the figure hovers higher: at 4 units it has half its radius.
        const float shrink = 1.0f / (1.0f + 0.25f * std::max(0.0f, figure->mHover));
        if (const std::optional<GroundEllipse> e = ProjectGroundCircle(view, p, radius * shrink)) {
            const float ry = std::max(1.0f, e->ry);
            // Uses the cached shadow sprite, and paints the ellipse directly when that reports
            // false.
            if (!mSprites->DrawShadow(painter, e->centre, e->rx, ry, colours::SHADOW, SHADOW_FEATHER)) {
                painter.SoftEllipse(e->centre, e->rx, ry, colours::SHADOW, SHADOW_FEATHER);
            }
        }
    }
}

void FieldRenderer::DrawItem(Painter& painter, const View& view, const Item& item, double now) {
    ++mDrawn;
    if (item.effect) {
        DrawParticleEffect(painter, view, *item.effect);
        return;
    }
    DrawOneFigure(painter, view, *item.figure, now);
}

void FieldRenderer::DrawOneFigure(Painter& painter, const View& view, const Figure& figure, double now) {
    const GameObject& o = figure.GetGameObject();
    const Transform& t = o.GetTransform();
    const Vector3 position = t.Position();
    // A locked figure borrows the neutral palette, and the flag itself is also passed on to the
    // sprite and the style.
    const bool locked = figure.mPalette == "locked";
    const SidePalette& palette = PaletteByName(locked ? "neutral" : figure.mPalette);
    if (IsProjectile(figure.mKind)) {
        DrawProjectile(painter, view, figure.mKind, o, palette, HeightScale(figure));
        return;
    }
    const float clock = ClockOf(o, now);
    const FigurePose pose = PoseOf(AnimatorOf(o), clock);
    // A hovering figure sinks as it falls: at `fall` 0.5 it has half its height left, at 1 it lies
    // on the ground.
    const float hover = figure.mHover * (1.0f - pose.fall);
    const std::optional<ScreenPoint> anchor = view.Project(position + Vector3{0.0f, hover, 0.0f});
    if (!anchor) return;
    const bool structure = FieldRoles::Global().IsStructure(figure.mKind);
    // Structures are never mirrored, whatever their forward.
    const float facing = structure ? 1.0f : ScreenFacing(view, position, t.Forward(), IsEnemy(o));
    const float scale = view.PixelsPerUnit(anchor->depth) * HeightScale(figure);
    // Sprites come first; kinds that are not cached, structures, and figures for which Draw
    // returns false go on to the sketch below.
    if (!structure && FigureSprites::Caches(figure.mKind) &&
        mSprites->Draw(painter, anchor->pixel, scale, facing, figure.mKind, pose, palette, locked, clock)) {
        return;
    }
    Sketch sketch(painter, anchor->pixel, scale, facing);
    if (IsProp(figure.mKind)) {
        // The seed comes from the id alone, so a prop is drawn from the same seed on every frame.
        DrawProp(sketch, figure.mKind, static_cast<unsigned>(o.Id() * 2654435761u));
        return;
    }
    // Must be set before DrawFigure paints through the sketch. Structures skip it and so neither
    // tilt, flash nor fade here.
    if (!structure) {
        sketch.SetTilt(pose.fall * FallRadians(figure.mKind));
        sketch.SetFlash(pose.flash);
        sketch.SetAlpha(pose.alpha);
    }
    const FigureStyle style{&palette, clock, locked};
    DrawFigure(sketch, figure.mKind, pose, style);
}

}  // namespace platform::render
