// Clearing a battlefield: the units of both sides and the enemy's boss, gone before the next battle is built.
#pragma once

namespace platform {
class World;
}

/// Destroys every unit of both sides and the enemy's boss; portals, towers and commanders stay.
void DestroyUnitsAndBoss(platform::World& world);
