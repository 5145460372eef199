// The battle's speed button: ×1 or ×2, remembered between battles.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"

/// On the battle HUD's "Button_Speed". ×2 runs two fixed steps per step of real time, so the battle plays
/// out exactly as at ×1, only sooner. The speed goes back to ×1 when the battle scene closes, so menus and
/// the next scene never run fast.
class BattleSpeedCtrl : public platform::Component {
  public:
    static constexpr const char* SPEED_PREF = "BattleSpeed";  ///< 1 or 2
    static constexpr int NORMAL = 1;
    static constexpr int FAST = 2;

    platform::Ref<platform::ui::Text> mLabel;  ///< "x1" or "x2"; may be none

    static void Describe(platform::FieldSet<BattleSpeedCtrl>& f);

    /// The speed in use (1 or 2).
    int Speed() const { return mSpeed; }
    /// ×1 ↔ ×2, saved in the preferences.
    void ToggleSpeed();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    void Apply(int speed);
    void ShowLabel();

    int mSpeed = NORMAL;
    platform::Event<>::Id mClickSubscription = 0;
};
