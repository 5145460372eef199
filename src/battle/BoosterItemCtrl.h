// One battle booster as units read it: its kind, strength and value (the offer screen adds its buttons).
#pragma once

#include "platform/core/Registry.h"

enum eBoosterType : int {
    BOOST_ATK = 0,
    BOOST_DEF = 1,
    BOOST_MOVE_SPD = 2,
    BOOST_ATK_SPD = 3,
    BOOST_ARCHER_ATK = 4,
    BOOST_ARCHER_RANGE = 5,
    BOOST_NONE = 6,
};

enum eBoosterLevel : int {
    BOOST_LEVEL_LOW = 0,
    BOOST_LEVEL_HIGH = 1,
};

/// A booster chosen before a battle; every player unit spawned afterwards gets it once
/// (`CharactorBehavior::SetBooster`).
class BoosterItemCtrl : public platform::Component {
  public:
    int mBoostType = BOOST_NONE;                        ///< eBoosterType
    int mBoostLevel = BOOST_LEVEL_LOW;                  ///< eBoosterLevel
    platform::Ref<platform::GameObject> mDisablePanel;  ///< cover shown while a high booster cannot be had
    float mBoostValue = 0.0f;   ///< fraction (0.2 = +20 %), or world units for BOOST_ARCHER_RANGE
    bool mIsAdsReward = false;  ///< the rewarded video for this booster was watched to the end

    static void Describe(platform::FieldSet<BoosterItemCtrl>& f) {
        f.Field("mBoostType", &BoosterItemCtrl::mBoostType)
            .Field("mBoostLevel", &BoosterItemCtrl::mBoostLevel)
            .Field("mDisablePanel", &BoosterItemCtrl::mDisablePanel)
            .Field("mBoostValue", &BoosterItemCtrl::mBoostValue);
    }
};
