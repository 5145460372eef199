// The front of a side's units on the field.
#include "battle/FieldFront.h"

#include "battle/CharactorBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

std::optional<platform::Vector3> FrontOfSide(const platform::World& world, int side) {
    // The enemy's front is its lowest z, the player's its highest: flip the enemy's so "more" is ahead.
    const float ahead = side == CELL ? 1.0f : -1.0f;
    std::optional<platform::Vector3> front;
    world.ForEachWithTag(TagOfSide(side), [&front, ahead](platform::GameObject& object) {
        const auto* unit = object.GetComponent<CharactorBehavior>();
        if (!unit || !unit->IsAlive()) return;
        const platform::Vector3 at = object.GetTransform().Position();
        if (!front || at.z * ahead > front->z * ahead) front = at;
    });
    return front;
}
