// The infinite mode's entry popup: best level, gem balance, offers and the fight button.
#include "infinite/InfinitiBattlePopup.h"

#include "features/FeatureLinks.h"
#include "infinite/InfiniteLinks.h"
#include "infinite/InfiniteScreens.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "widgets/MenuUIComponet.h"

using platform::ChildAt;
using platform::GameObject;

void InfinitiBattlePopup::Describe(platform::FieldSet<InfinitiBattlePopup>& f) {
    f.Field("mHighestTxt", &InfinitiBattlePopup::mHighestTxt)
        .Field("mGemTxt", &InfinitiBattlePopup::mGemTxt)
        .Field("mPopupNode", &InfinitiBattlePopup::mPopupNode)
        .Field("mFightBtn", &InfinitiBattlePopup::mFightBtn);
}

void InfinitiBattlePopup::Start() {
    Bind();
}

// Reached from Start and OnEnter, whichever comes first; the flag makes the later calls do
// nothing.
void InfinitiBattlePopup::Bind() {
    if (mBound) return;
    mBound = true;
    infiniteScreens::OnClick(mFightBtn.Get(), [this] { OnFight(); });
    infiniteScreens::OnClick(platform::FindChild(mPopupNode.Get(), "Popup/CloseBtn"),
                             [this] { HidePopup(); });
    // The button's own label is kept here because ShowFightButton may replace it with the locked
    // text. It must be read before the first such call, or the original could not be restored on
    // unlocking, which is why OnEnter binds first.
    if (platform::ui::Text* label = infiniteScreens::TextOn(ChildAt(mFightBtn.Get(), 0)))
        mFightLabel = label->mText;
}

// The best level, the gem balance and the lock are read from the profile at each opening, so
// changes made since the last visit show up.
void InfinitiBattlePopup::OnEnter() {
    Bind();
    const playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    infiniteScreens::SetText(mHighestTxt.Get(),
                             "Highest Battle Level: " + std::to_string(profile.GetHegistInfiniti()));
    // With a MenuUIComponet on the object the opening is left to it; without one the object is
    // simply activated. OnExit makes the same choice in reverse.
    if (auto* screen = GetGameObject().GetComponent<MenuUIComponet>()) {
        screen->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
    MenuNavigator::PlayMenuTrasition(mPopupNode.Get(), E_ANIM_VERTICAL_RTL, E_JUMP_IN, nullptr);
    OnUpdateInfor();
    ShowFightButton();
}

// The button is locked while the current battle id is below UNLOCK_BATTLE, and an id equal to it
// already opens the mode. Both the label and the interactable flag are set each time, so the
// change works in either direction.
void InfinitiBattlePopup::ShowFightButton() {
    // The main menu outlives battles: a player who passed battle 4 meanwhile finds the button open again.
    const bool locked = playerProfile::PlayerProfile::Instance().mCurrentBattleID < UNLOCK_BATTLE;
    infiniteScreens::SetInteractable(mFightBtn.Get(), !locked);
    infiniteScreens::SetText(infiniteScreens::TextOn(ChildAt(mFightBtn.Get(), 0)),
                             locked ? std::string(LOCKED_LABEL) : mFightLabel);
}

// Refreshes only the gem text, so it can be called by itself after the balance changes while the
// popup is open.
void InfinitiBattlePopup::OnUpdateInfor() {
    const int gems = playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(
        playerProfile::ITEM_INFINITY_GEM);
    infiniteScreens::SetText(mGemTxt.Get(), std::to_string(gems));
}

void InfinitiBattlePopup::OnExit() {
    // The transition's callback may run after the popup was destroyed, so it holds this reference
    // instead of `this` and gives up when the object is gone.
    platform::Ref<GameObject> self(&GetGameObject());
    MenuNavigator::PlayMenuTrasition(mPopupNode.Get(), E_ANIM_VERTICAL_RTL, E_JUMP_OUT, [self] {
        GameObject* object = self.Get();
        if (!object) return;
        if (auto* screen = object->GetComponent<MenuUIComponet>()) {
            screen->OnExit();
        } else {
            object->SetActive(false);
        }
        // The world is taken from the object just checked, not from the popup component, whose
        // `this` the callback does not capture.
        GameFeatures::ReturnToMainMenu(object->GetWorld());
    });
}

void InfinitiBattlePopup::OnFight() {
    // Repeats the lock test of ShowFightButton, so the rule holds even if this is called by
    // something other than the button.
    if (playerProfile::PlayerProfile::Instance().mCurrentBattleID < UNLOCK_BATTLE) return;
    GetGameObject().SetActive(false);
    platform::World& world = GetWorld();
    // The scene loader on "GameMng" is preferred. Only a world without one loads the infinite
    // scene directly, and the early return keeps the scene from being requested twice.
    if (auto* root = platform::FindComponentOn<InfiniteSceneLoader>(world, "GameMng")) {
        root->LoadInfinitiGameSence();
        return;
    }
    world.Scenes().LoadScene(InfinitiGameMng::SCENE_NAME);
}
