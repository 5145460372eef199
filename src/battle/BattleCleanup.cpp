// Clearing a battlefield of its units and its boss.
#include "battle/BattleCleanup.h"

#include <vector>

#include "battle/BossBehavior.h"
#include "battle/CharactorBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void DestroyUnitsAndBoss(platform::World& world) {
    // Victims are gathered first and destroyed last, so no object goes while ForEachWithTag is
    // still walking them.
    std::vector<platform::GameObject*> doomed;
    world.ForEachWithTag(CELL_TAG, [&doomed](platform::GameObject& o) {
        // The tag alone is not enough: tagged objects without a unit component, or a boss
        // component on the enemy side, are kept.
        if (o.GetComponent<CharactorBehavior>()) doomed.push_back(&o);
    });
    world.ForEachWithTag(VIRUS_TAG, [&doomed](platform::GameObject& o) {
        if (o.GetComponent<CharactorBehavior>() || o.GetComponent<BossBehavior>()) doomed.push_back(&o);
    });
    for (platform::GameObject* o : doomed) world.Destroy(*o);
}
