// The battlefield's physics layers: which of them may touch.
#pragma once

namespace platform {
class PhysicsSystem;
}

/// Keeps each side's weapons off the portals of its own side, a boss's included. Towers carry no side, so
/// which portals a weapon reaches is the layers' affair. Setting the rules again changes nothing.
void ApplyBattleLayerRules(platform::PhysicsSystem& physics);
