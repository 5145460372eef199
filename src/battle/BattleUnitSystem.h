// The battle's frame work: every unit's update after the scripts' updates, then bars and billboards placed
// over the final positions of the frame.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/World.h"

namespace platform {
struct CameraRig;
}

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
    /// Whether anything draws this world's bars, labels and icons: true unless a headless run says
    /// nothing does. Undrawn, they are neither placed nor shown or hidden; nothing else reads them and
    /// no rule of the battle depends on them. Portal billboards still face the camera.
    void SetWidgetsDrawn(bool drawn) { mWidgetsDrawn = drawn; }
    bool WidgetsDrawn() const { return mWidgetsDrawn; }

  private:
    void UpdateUnits(platform::World& world);
    void PlaceWidgets(platform::World& world);
    void PlaceUnitWidgets(platform::World& world, const platform::CameraRig& rig);
    bool BothSidesFight() const;  ///< living units of both sides are in the list

    std::vector<CharactorBehavior*> mUnits;  ///< null where one left during a pass, until the pass ends
    std::vector<billboardCanvas*> mBillboards;
    bool mUpdating = false;
    bool mWidgetsDrawn = true;
};
