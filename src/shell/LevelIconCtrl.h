// One entry of the battle grid: a battle number that opens the battle's information popup.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

class LevelMenu;

/// Its button (on the same object) is bound as soon as the entry exists, so a fresh grid takes taps at
/// once; the grid sets both fields.
class LevelIconCtrl : public platform::Component {
  public:
    int mLevelId = -1;                    ///< the battle number shown and opened
    platform::Ref<LevelMenu> mLevelMenu;  ///< the grid that owns the entry

    /// Out of line: its reference field needs LevelMenu whole.
    static void Describe(platform::FieldSet<LevelIconCtrl>& f);

    void OnClick();
    void Awake() override;
};
