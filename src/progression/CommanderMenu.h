// The commander screen (MENU_COMMANDER): unlocking a hero with cash and choosing the one whose skills the
// campaign battles offer; the archer is shown as coming soon.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/MenuNavigation.h"

class Commander3D;

class CommanderMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr const char* NOT_ENOUGH_CASH = "You don't have enough cash.";

    int mKnightCost = 1850;                ///< cash price of hero 0
    int mMageCost = 3050;                  ///< cash price of hero 1
    int mCurrentHeroId = -1;               ///< the hero on display
    platform::Ref<Commander3D> m3DViewer;  ///< found by the name "Commander3D" when unset
    platform::Ref<platform::GameObject>
        mUnlockBtn;  ///< child 0: the price (its child 0 the text); child 1: caption
    platform::Ref<platform::GameObject> mSelectBtn;  ///< child 0: its caption
    std::string mSelectedSprite;  ///< the select button's picture for the chosen hero; empty: its colour only
    std::string mUnselectedSprite;
    platform::Color mSelectedColor{0.25f, 0.68f, 0.29f, 1.0f};
    platform::Color mUnselectedColor{0.18f, 0.44f, 0.84f, 1.0f};
    platform::Ref<platform::GameObject> mCommingSoonBtn;
    platform::Ref<platform::GameObject> mKnightSkills;
    platform::Ref<platform::GameObject> mMageSkills;
    platform::Ref<platform::GameObject> mArcherSkills;
    platform::Ref<platform::GameObject> mLockIcon;
    platform::Ref<platform::GameObject> mCommanderList;  ///< child i: the button of hero i, with "FocusImg"

    static void Describe(platform::FieldSet<CommanderMenu>& f);

    void OnEnter() override;
    void OnExit() override;
    void ShowCommander(int id);
    void OnUnclockChar();
    void OnUserSelected();

    void Start() override;

  private:
    void BindButtons();
    void ShowViewer(bool shown);
    void SetSelectLook(bool chosen, const std::string& caption);
    bool mBound = false;
};
