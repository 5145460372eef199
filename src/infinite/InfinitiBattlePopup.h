// The infinite mode's entry popup in the main menu: the best level, the infinity gem balance, the gem offers
// and the fight button that loads the infinite scene.
#pragma once

#include "platform/core/Registry.h"
#include "widgets/MenuNavigation.h"

namespace platform::ui {
class Text;
}

/// On the popup object under "MainCanVas"; the main menu's Endless button opens it.
class InfinitiBattlePopup : public platform::Component, public MenuScreen {
  public:
    static constexpr int UNLOCK_BATTLE = 5;  ///< the campaign battle from which the mode can be played
    static constexpr const char* LOCKED_LABEL = "Unlock at level 5";

    platform::Ref<platform::ui::Text> mHighestTxt;
    platform::Ref<platform::ui::Text> mGemTxt;
    platform::Ref<platform::GameObject> mPopupNode;  ///< the part that slides
    platform::Ref<platform::GameObject> mFightBtn;   ///< child 0 holds its label

    static void Describe(platform::FieldSet<InfinitiBattlePopup>& f);

    void OnEnter() override;
    void OnExit() override;
    void HidePopup() { OnExit(); }
    /// The gem balance only.
    void OnUpdateInfor();
    void OnFight();

    void Start() override;

  private:
    void Bind();
    void ShowFightButton();

    bool mBound = false;
    std::string mFightLabel;  ///< the label the fight button had before it was locked
};
