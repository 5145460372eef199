// The battle's frame work: every unit's update after the scripts' updates, then bars and billboards placed
// over the final positions of the frame.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/World.h"

class CharactorBehavior;
class billboardCanvas;

/// Units and billboards register while enabled (OnEnable to OnDisable, which always runs before
/// destruction), so the lists never hold a destroyed one. Each list runs in registration order, which
/// keeps a battle the same from run to run.
class BattleUnitSystem : public platform::WorldSystem {
  public:
    static constexpr platform::SystemSlot SLOT = platform::SystemSlot::Units;
    explicit BattleUnitSystem(platform::World&) {}

    void OnPhase(platform::Phase phase, platform::World& world) override;

    void AddUnit(CharactorBehavior& unit);
    void RemoveUnit(CharactorBehavior& unit);
    void AddBillboard(billboardCanvas& billboard);
    void RemoveBillboard(billboardCanvas& billboard);
    std::size_t UnitCount() const;

  private:
    void UpdateUnits(platform::World& world);
    void PlaceWidgets(platform::World& world);
    bool BothSidesFight() const;  ///< living units of both sides are in the list

    std::vector<CharactorBehavior*> mUnits;  ///< null where one left during a pass, until the pass ends
    std::vector<billboardCanvas*> mBillboards;
    bool mUpdating = false;
};
