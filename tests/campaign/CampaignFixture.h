// A campaign battle sandbox: the battle scene loaded behind a kept battle manager, a temporary data folder
// with its preferences, recording analytics, a scripted rewarded video and a new player's profile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "battle/TowerCtrl.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/CampaignLinks.h"
#include "campaign/GamePlay.h"
#include "campaign/RegisterCampaign.h"
#include "features/RegisterFeatures.h"
#include "infinite/RegisterInfinite.h"
#include "platform/core/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Analytics.h"
#include "platform/services/RewardedVideo.h"
#include "profile/PlayerProfile.h"
#include "progression/RegisterProgression.h"
#include "services/AdsServiceMng.h"
#include "services/RegisterServices.h"
#include "shell/RegisterShell.h"
#include "support/BattleFixture.h"
#include "tutorial/RegisterTutorial.h"
#include "widgets/RegisterWidgets.h"

namespace campaigntest {

using BattlefieldComponent::BattlefieldMng;
using Step = BattlefieldMng::eBattleStep;

/// Counts what the end of a battle asks of the result popup, standing in for its controller.
class ResultPopupProbe : public platform::Component, public BattleResultView {
  public:
    void SetDetailInfor(int isBossBattle, int enemyKilled, int troopsLost) override {
        mBoss = isBossBattle;
        mKilled = enemyKilled;
        mLost = troopsLost;
    }
    void InitReward(const battleConfig::RewardConfig& reward, int cashBonus) override {
        mChestType = reward.mChestType;
        mCashBonus = cashBonus;
    }
    void SetStar(int stars) override { mStars = stars; }
    void OnEnter() override {
        ++mEnters;
        GetGameObject().SetActive(true);
    }

    int mBoss = -1;
    int mKilled = -1;
    int mLost = -1;
    int mChestType = -2;
    int mCashBonus = -1;
    int mStars = 0;
    int mEnters = 0;
};

class CampaignTest : public testing::Test {
  protected:
    void SetUp() override {
        mOldDataFolder = platform::DataFolder::Get();
        ASSERT_TRUE(platform::DataFolder::Set(mFolder.Path()));
        platform::Preferences::Open(mFolder / "prefs.json");
        platform::services::AnalyticsSink::SetCurrent(&mEvents);
        platform::services::RewardedVideoService::SetCurrent(&mAds);
        RegisterServicesComponents(platform::ComponentRegistry::Global());
        RegisterCampaignComponents(platform::ComponentRegistry::Global());
        // Going home loads the main scene.
        RegisterWidgetComponents(platform::ComponentRegistry::Global());
        RegisterShellComponents(platform::ComponentRegistry::Global());
        RegisterFeaturesComponents(platform::ComponentRegistry::Global());
        RegisterProgressionComponents(platform::ComponentRegistry::Global());
        RegisterInfiniteComponents(platform::ComponentRegistry::Global());
        RegisterTutorialComponents(platform::ComponentRegistry::Global());
        platform::ComponentRegistry::Global().Register<ResultPopupProbe>("ResultPopupProbe");
        platform::Random::Shared().Seed(12345);
        playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
        profile = playerProfile::PlayerProfile{};
        profile.IniPlayerProfile(
            *platform::Resources::LoadText(playerProfile::PlayerProfile::DEFAULT_PROFILE));
        profile.mInitialDone = true;
    }

    void TearDown() override {
        platform::Preferences::Close();
        platform::services::RewardedVideoService::SetCurrent(nullptr);
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        if (mOldDataFolder.empty()) {
            platform::DataFolder::Clear();
        } else {
            platform::DataFolder::Set(mOldDataFolder);
        }
    }

    platform::World& World() { return mField.world(); }
    void StepSeconds(float seconds) { mField.StepSeconds(seconds); }

    /// What the main menu leaves behind when a battle is entered (the advertising wrapper with a video
    /// ready and the battle manager with the level), then the battle scene and its first frame, in which
    /// the battle is built.
    void OpenBattle(int battle) {
        World().CreateObject("AdsServiceMng").AddComponent<GameFeatures::AdsServiceMng>();
        World().CreateObject("BattlefieldMng").AddComponent<BattlefieldMng>().SetLevelID(battle);
        World().StepUntil([] { return GameFeatures::AdsServiceMng::Instance()->IsRewardAdsReady(); }, 1.0f);
        ASSERT_TRUE(mField.LoadScene("GamePlaySence"));
        // The probe takes the result popup's place, so the battle's end is seen without the popup's show.
        platform::GameObject* popup = World().FindIncludingInactive("MainUI/New_BattleResultPopup");
        ASSERT_NE(popup, nullptr);
        popup->SetName("ResultPopupAside");
        platform::GameObject& probe = World().CreateObject("New_BattleResultPopup");
        probe.GetTransform().SetParent(popup->GetTransform().Parent(), false);
        probe.SetActive(false);
        mResult = &probe.AddComponent<ResultPopupProbe>();
        Play().mBattleResultPopup.Reset(&probe);
        mField.StepFrames(1);
    }

    BattlefieldMng& Battle() { return *BattlefieldMng::Instance(); }
    GamePlay& Play() { return *World().Find("GamePlay")->GetComponent<GamePlay>(); }
    TheCommanderCtrl& Commander(int side) { return *mField.Commander(side); }
    std::vector<CharactorBehavior*> Units(int side) { return mField.Units(side); }

    static std::vector<CharSpawner*> Portals(const std::vector<platform::Ref<CharSpawner>>& list) {
        std::vector<CharSpawner*> portals;
        for (const auto& p : list) portals.push_back(p.Get());
        return portals;
    }
    std::vector<CharSpawner*> EnemyPortals() { return Portals(Battle().mListSEnemySpawners); }
    std::vector<CharSpawner*> PlayerPortals() { return Portals(Battle().mListSPlayerSpawners); }

    /// Brings a portal's tower to 0 in one blow, as a strong unit would.
    static void Destroy(CharSpawner& portal) {
        portal.GetGameObject().GetComponent<TowerCtrl>()->OnTakeDame(TowerCtrl::MAX_HP);
    }

    /// Kills every unit of a side where it stands.
    void KillUnits(int side) {
        for (CharactorBehavior* unit : Units(side)) {
            if (unit->IsAlive()) unit->OnTakeDame(1000000, {}, false);
        }
    }

    /// Opens a battle, starts it and wins it by destroying every enemy portal and unit.
    void WinBattle(int battle) {
        OpenBattle(battle);
        Play().StartBattle();
        StepSeconds(0.5f);
        for (CharSpawner* portal : EnemyPortals()) Destroy(*portal);
        KillUnits(VIRUS);
        mField.StepFrames(1);
    }

    int Events(const std::string& name) const {
        int count = 0;
        for (const auto& e : mEvents.mEvents) count += e.mName == name ? 1 : 0;
        return count;
    }

    iotest::TempFolder mFolder;
    testsupport::BattleField mField;
    platform::services::RecordingAnalyticsSink mEvents;
    platform::services::ScriptedRewardedVideo mAds;
    ResultPopupProbe* mResult = nullptr;

  private:
    std::filesystem::path mOldDataFolder;
};

}  // namespace campaigntest
