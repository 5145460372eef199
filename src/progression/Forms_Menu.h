// The formation screen (MENU_FORM): the four formations, the bonuses of the one on display at the player's
// level, its unlock or upgrade with cash, the choice of the battle formation, and the live preview.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/MenuNavigation.h"

class FormPreviewCtrl;

/// Each bonus text has the siblings "Text_ValueUpdate" (the next level's value) and "arrow". Button i of
/// mContentBtn shows formation i: its first child is the marker, its child "FocusImg" the focus.
class Forms_Menu : public platform::Component, public MenuScreen {
  public:
    static constexpr float UNLOCK_GLOW_SECONDS = 1.2f;    ///< the window effect before the burst
    static constexpr float UNLOCK_BURST_SECONDS = 0.15f;  ///< the burst before the formation shows
    static constexpr float UNLOCK_SHOW_SECONDS = 2.0f;    ///< the effects stay this long after

    platform::Ref<platform::ui::Text> mName;
    platform::Ref<platform::ui::Text> mDame;  ///< attack bonus
    platform::Ref<platform::ui::Text> mDef;
    platform::Ref<platform::ui::Text> mAtkSpd;
    platform::Ref<platform::ui::Text> mAtkRange;
    platform::Ref<platform::ui::Button> mUpgradeBtn;
    platform::Ref<platform::ui::Text> mTextCost;
    platform::Ref<platform::ui::Text> mUpgradeTxt;  ///< its parent is the caption panel
    platform::Ref<platform::GameObject> mContentBtn;
    platform::Color mFocusFormColor{1.0f, 0.86f, 0.3f, 1.0f};
    platform::Ref<FormPreviewCtrl> mFormPreview;  ///< found by the name "Form3d" when unset
    platform::Ref<platform::ui::Image> mForm3DImage;
    std::string m3dTexture;                            ///< the window's picture over the live preview; none
    std::string mLockTexture = "UI/Progression/lock";  ///< shown for a locked formation
    platform::Ref<platform::GameObject> mWindowFX;
    platform::Ref<platform::GameObject> mExplosionFX;
    int mpreviewForm = -1;  ///< the formation on display

    static void Describe(platform::FieldSet<Forms_Menu>& f);

    void OnEnter() override;
    void OnExit() override;
    void ShowForm(int formId);
    void UpGradeForm();
    void OnSelectedNewForm();

    bool IsUnlocking() const { return mUnlocking != 0; }

    void Start() override;
    void OnDisable() override;

  private:
    void BindButtons();
    void ShowPreview(bool shown);
    void MarkOwned();
    void ShowNextValues(int level);
    void UpdateSelectLabel();
    platform::Routine UnlockRoutine();

    bool mBound = false;
    platform::RoutineId mUnlocking = 0;
};
