// The level-won screen: the reward shown, tripled after a video, claimed, then next level or home.
#include "infinite/InfinitiVictoryMenu.h"

#include "infinite/InfiniteScreens.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "widgets/Fx_Collect.h"

using platform::FindChild;
using platform::GameObject;
using platform::SetShown;

// Pays a won level's coins and gems into the inventory after an optional tripling. OnEnter resets
// flags and panels and SetReward stores the amounts. A claim then sets mClaiming, hides both
// buttons and schedules Pay, which saves and swaps the reward panel for the option panel. The
// video path runs from PlayX3Ads through OnAdsCallback to a delayed step that multiplies the same
// two fields Pay reads, and mClaiming keeps that step from running once a claim has begun.
void InfinitiVictoryMenu::Describe(platform::FieldSet<InfinitiVictoryMenu>& f) {
    f.Field("mRewarMenu", &InfinitiVictoryMenu::mRewarMenu)
        .Field("mOptioMenu", &InfinitiVictoryMenu::mOptioMenu)
        .Field("mRewardText", &InfinitiVictoryMenu::mRewardText)
        .Field("mInfinityGemRewadTxt", &InfinitiVictoryMenu::mInfinityGemRewadTxt)
        .Field("mClaimBtn", &InfinitiVictoryMenu::mClaimBtn)
        .Field("mClaimx3Btn", &InfinitiVictoryMenu::mClaimx3Btn)
        .Field("mProfileInve", &InfinitiVictoryMenu::mProfileInve)
        .Field("mCoinVfx", &InfinitiVictoryMenu::mCoinVfx)
        .Field("mInfinityGemVfx", &InfinitiVictoryMenu::mInfinityGemVfx)
        .Field("mInfinitiGameMng", &InfinitiVictoryMenu::mInfinitiGameMng);
}

void InfinitiVictoryMenu::Start() {
    Bind();
}

// Reached from both Start and OnEnter, whichever comes first; mBound keeps the handlers from being
// attached a second time.
void InfinitiVictoryMenu::Bind() {
    if (mBound) return;
    mBound = true;
    infiniteScreens::OnClick(mClaimBtn.Get(), [this] { OnClaim(); });
    infiniteScreens::OnClick(mClaimx3Btn.Get(), [this] { PlayX3Ads(); });
    infiniteScreens::OnClick(FindChild(mOptioMenu.Get(), "NextBtn"), [this] {
        if (InfinitiGameMng* mode = mInfinitiGameMng.Get()) mode->SetNextLvl();
    });
    infiniteScreens::OnClick(FindChild(mOptioMenu.Get(), "HomeBtn"), [this] {
        if (InfinitiGameMng* mode = mInfinitiGameMng.Get()) mode->LoadMainGameSence();
    });
}

void InfinitiVictoryMenu::OnEnter() {
    // The screen may be shown before its first frame: its buttons must work at once.
    Bind();
    // The component is reused for later wins: with mClaiming still true from the last claim,
    // OnClaim and PlayX3Ads would return at once.
    mClaimed = false;
    mClaiming = false;
    GetGameObject().SetActive(true);
    SetShown(mClaimBtn, true);
    SetShown(mClaimx3Btn, true);
    SetShown(mRewarMenu, true);
    SetShown(mOptioMenu, false);
}

void InfinitiVictoryMenu::SetReward(int numofCoin, int infinityGem) {
    mNumOfCoin = numofCoin;
    mNumOfInfinityGem = infinityGem;
    ShowAmounts();
}

void InfinitiVictoryMenu::ShowAmounts() const {
    infiniteScreens::SetText(mRewardText.Get(), "x" + std::to_string(mNumOfCoin));
    infiniteScreens::SetText(mInfinityGemRewadTxt.Get(), "x" + std::to_string(mNumOfInfinityGem));
}

void InfinitiVictoryMenu::PlayX3Ads() {
    if (mClaiming) return;
    infiniteScreens::PlayRewardedVideo(*this, [this](bool earned) { OnAdsCallback(earned, 1); });
}

void InfinitiVictoryMenu::OnAdsCallback(bool watched, int value) {
    (void)value;
    if (!watched || mClaiming) return;
    Invoke(
        [this] {
            // A claim pressed while the video was closing pays what it saw; tripling after it would
            // show amounts that are never paid.
            if (mClaiming) return;
            // 50 coins and 2 gems become 150 and 6. The fields change before the texts are redrawn
            // from them, so what is shown is what Pay will add.
            mNumOfCoin *= VIDEO_FACTOR;
            mNumOfInfinityGem *= VIDEO_FACTOR;
            ShowAmounts();
            SetShown(mClaimx3Btn, false);
        },
        VIDEO_DELAY);
}

void InfinitiVictoryMenu::OnClaim() {
    if (mClaiming) return;
    // Set before the delay starts, so a second press within that second cannot schedule a second
    // Pay.
    mClaiming = true;
    SetShown(mClaimBtn, false);
    SetShown(mClaimx3Btn, false);
    infiniteScreens::PlayCollect(mCoinVfx.Get());
    infiniteScreens::PlayCollect(mInfinityGemVfx.Get());
    Invoke(&InfinitiVictoryMenu::Pay, CLAIM_DELAY);
}

void InfinitiVictoryMenu::Pay() {
    playerProfile::Inventory& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    inventory.AddItem(playerProfile::ITEM_COIND, mNumOfCoin);
    inventory.AddItem(playerProfile::ITEM_INFINITY_GEM, mNumOfInfinityGem);
    // Saved at once: a run closed before the next save would otherwise lose what it paid.
    playerProfile::PlayerProfile::Instance().SaveProfile();
    GameObject* counters = infiniteScreens::Counters(GetWorld(), mProfileInve);
    infiniteScreens::CountUp(counters, playerProfile::ITEM_COIND, mNumOfCoin);
    infiniteScreens::CountUp(counters, playerProfile::ITEM_INFINITY_GEM, mNumOfInfinityGem);
    // The next-level and home buttons appear only after the reward is added and saved.
    SetShown(mRewarMenu, false);
    SetShown(mOptioMenu, true);
    mClaimed = true;
}
