// The troop detail screen ("MainCanVas"/"TroopDetailMenu"): one troop's stats and card progress, the unlock
// or upgrade button with the gains of the next level, stepping through the troops, and the live troop.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

class TroopDetail3DCtrl;

class TroopDetailMenu : public platform::Component {
  public:
    static constexpr platform::Color BLOCKED_COLOR{0.2f, 0.2f, 0.2f, 1.0f};
    static constexpr float UNLOCK_REVEAL_SECONDS = 1.2f;  ///< from the unlock to the troop's new look
    static constexpr float UNLOCK_EFFECT_SECONDS = 1.0f;  ///< the effect stays this long after it

    platform::Ref<platform::ui::Text> mName;
    platform::Ref<platform::ui::Text> mDescTxt;
    platform::Ref<platform::ui::Text> mLevelTxt;
    platform::Ref<platform::ui::Text> CardTxt;
    platform::Ref<platform::ui::Text> mHP;
    platform::Ref<platform::ui::Text> mAtk;
    platform::Ref<platform::ui::Text> mDef;
    platform::Ref<platform::ui::Text> mAtkSpd;
    platform::Ref<platform::ui::Text> mAtkRange;
    platform::Ref<platform::ui::Text> mMoveSpd;
    platform::Ref<platform::ui::Text> mHPUp;
    platform::Ref<platform::ui::Text> mAtkUp;
    platform::Ref<platform::ui::Text> mDefUp;
    platform::Ref<platform::ui::Text> mAtkSpdUp;
    platform::Ref<platform::ui::Text> mAtkRangeUp;
    platform::Ref<platform::ui::Text> mMoveSpdUp;
    platform::Ref<platform::ui::Button> mUpdateBtn;  ///< children "Text_Gold" and "Icon_Gold"
    platform::Ref<platform::ui::Text> mUpdateTxt;  ///< the button's caption; its parent is the caption panel
    platform::Ref<platform::ui::Image> mInvenIcon;
    std::string mCoinSprite = "UI/ItemsIcon/icon_gold";
    platform::Ref<platform::ui::Image> mTroopImage;  ///< the live troop's window, or the troop's shadow
    std::string m3dTexture;                          ///< what the window shows over the live troop
    platform::Ref<platform::ui::Button> mLeftBtn;
    platform::Ref<platform::ui::Button> mRightBtn;
    platform::Ref<platform::GameObject> mWindow_FX;  ///< the unlock effect
    platform::Ref<TroopDetail3DCtrl> mTroop3D;       ///< found by the name "TroopDetail3D" when unset
    platform::Ref<platform::GameObject> mTut_UnlockTroop;
    int mTroopId = -1;

    static void Describe(platform::FieldSet<TroopDetailMenu>& f);

    void OnEnter(int troopId);
    void OnUpgradeTroop();
    /// -1: the troop before, +1: the troop after, in the order 0..7, 50, 51, wrapping around.
    void ShowTroop(int continuosValue);
    void OnExit();
    void InitTroopByID(int id);

    /// The troop id `continuosValue` steps from `troopId` in the screen's order.
    static int SteppedTroopId(int troopId, int continuosValue);
    bool IsUnlocking() const { return mUnlocking != 0; }

    void Start() override;
    void OnDisable() override;

  private:
    void BindButtons();
    void ShowStats(int level);
    void ShowGains(int level);
    void SetButtonReady(bool ready);
    void ShowModel();
    platform::Routine UnlockRoutine();

    bool mBound = false;
    platform::Color mReadyColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< the button's own colour from the layout
    platform::RoutineId mUnlocking = 0;                   ///< the unlock routine while it runs
};
