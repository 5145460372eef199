// Projectiles and particle effects on the battlefield: arrows with trails, orbs, breath, blasts.
#pragma once

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Painter.h"
#include "platform/render/Palette.h"
#include "platform/render/View.h"

namespace platform::render {

/// Figure kinds that fly: "arrow", "dart", "orb", "fireball", "shell", "bolt", "bone".
bool IsProjectile(std::string_view kind);
/// Draws a projectile along its object's forward, with a short trail behind it.
void DrawProjectile(Painter& painter, const View& view, std::string_view kind, const GameObject& object,
                    const SidePalette& palette, float sizeFactor);

/// Draws a particle effect by its kind from its colour, size and time since it was played or stopped;
/// "lightning" brings its bolts down one pulse after another.
void DrawParticleEffect(Painter& painter, const View& view, const ParticleEffect& effect);

/// A circle of the ground plane on the screen: its centre and its two radii.
struct GroundEllipse {
    Vector2 centre;
    float rx = 0.0f;
    float ry = 0.0f;
};
std::optional<GroundEllipse> ProjectGroundCircle(const View& view, Vector3 centre, float radius);

}  // namespace platform::render
