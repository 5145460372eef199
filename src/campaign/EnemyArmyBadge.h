// The enemy's counter in the battle's top bar, dressed in the colours and picture of the army fought.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Registry.h"

/// On "EnemyCounterBox" of the battle's top bar. The orcs, the dead army and the jungle force each have
/// their own colours on the field; the counter wears the colours and a troop picture of the army of the
/// battle being fought, so that a player reads which number is theirs at a glance.
class EnemyArmyBadge : public platform::Component {
  public:
    struct Look {
        std::string_view army;  ///< "orc", "dead", "jungle"
        unsigned fill;          ///< 0xRRGGBB of the box
        unsigned outline;       ///< 0xRRGGBB of its rim
    };
    static constexpr float FILL_ALPHA = 0.9f;  ///< the box lets a little of the field through

    /// The army of an enemy troop id: 100s orcs, 200s the dead army, 300s the jungle force.
    static const Look& LookOfTroop(int troopId);

    void LateUpdate() override;
    /// The battle number the badge was last dressed for; 0 before the first.
    int DressedFor() const { return mDressedFor; }

  private:
    void Dress(int troopId);

    int mDressedFor = 0;
};
