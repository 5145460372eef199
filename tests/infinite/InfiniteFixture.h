// An infinite-mode sandbox: the infinite scene loaded headless behind the advertising wrapper, a temporary
// data folder with its preferences, recording analytics, a scripted rewarded video, a message-popup probe
// and a new player's profile.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "campaign/CampaignLinks.h"
#include "campaign/RegisterCampaign.h"
#include "features/RegisterFeatures.h"
#include "infinite/InfinitiBattleChestMenu.h"
#include "infinite/InfinitiGameMng.h"
#include "infinite/InfinitiVictoryMenu.h"
#include "infinite/PlayerTroopMng.h"
#include "infinite/RegisterInfinite.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Analytics.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "progression/RegisterProgression.h"
#include "services/AdsServiceMng.h"
#include "services/RegisterServices.h"
#include "shell/RegisterShell.h"
#include "support/BattleFixture.h"
#include "tutorial/RegisterTutorial.h"
#include "widgets/RegisterWidgets.h"

namespace infinitetest {

/// Stands in for the message popup of object "PopupMng" and keeps what it was asked to show.
class PopupProbe : public platform::Component, public MessagePopup {
  public:
    void ShowPopup(const std::string& infor, int popupType) override {
        (void)popupType;
        // Keeps the text alone, in the order shown; the popup type is dropped.
        mShown.push_back(infor);
    }
    std::vector<std::string> mShown;
};

// Loads the infinite mode headless and plays it from a test. SetUp redirects storage, services and
// the profile; a test then calls OpenMode, which loads the scene, before it uses the accessors or
// starts a level. StartLevel and WinLevel build on these to bring a level to its fight or its end,
// and TearDown detaches what was set for the whole process.
class InfiniteTest : public testing::Test {
  protected:
    void SetUp() override {
        // Remembered before anything is changed, so TearDown can restore it even when the ASSERT
        // on the next line ends SetUp early.
        mOldDataFolder = platform::DataFolder::Get();
        ASSERT_TRUE(platform::DataFolder::Set(mFolder.Path()));
        platform::Preferences::Open(mFolder / "prefs.json");
        // The sink and the video service are members of this fixture, registered by address for
        // the whole process; TearDown has to take them out before they are destroyed.
        platform::services::AnalyticsSink::SetCurrent(&mEvents);
        platform::services::RewardedVideoService::SetCurrent(&mAds);
        platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
        RegisterServicesComponents(registry);
        RegisterCampaignComponents(registry);
        RegisterWidgetComponents(registry);
        RegisterShellComponents(registry);
        RegisterFeaturesComponents(registry);
        RegisterProgressionComponents(registry);
        RegisterTutorialComponents(registry);
        RegisterInfiniteComponents(registry);
        registry.Register<PopupProbe>("InfinitePopupProbe");
        // A fixed seed makes what is drawn from the shared generator, starting here, repeat from
        // run to run.
        platform::Random::Shared().Seed(2468);
        playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
        // Taken as a copy, because the profile is a shared object that the next line overwrites; a
        // reference would see the army replaced as well. The army is put back once the default
        // profile has been read.
        const playerProfile::ArmyProfile army = profile.GetArmyProfile();
        profile = playerProfile::PlayerProfile{};
        profile.IniPlayerProfile(
            *platform::Resources::LoadText(playerProfile::PlayerProfile::DEFAULT_PROFILE));
        profile.GetArmyProfile() = army;
        profile.mInitialDone = true;
    }

    void TearDown() override {
        platform::Preferences::Close();
        platform::services::RewardedVideoService::SetCurrent(nullptr);
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        // An empty path means no data folder was set before the test, so the setting is cleared
        // instead of being set to an empty path.
        if (mOldDataFolder.empty()) {
            platform::DataFolder::Clear();
        } else {
            platform::DataFolder::Set(mOldDataFolder);
        }
    }

    platform::World& World() { return mField.world(); }
    void StepSeconds(float seconds) { mField.StepSeconds(seconds); }

    /// What the main menu leaves behind (the advertising wrapper with a video ready and the popup
    /// manager), then the infinite scene and its first frame.
    void OpenMode() {
        World().CreateObject("AdsServiceMng").AddComponent<GameFeatures::AdsServiceMng>();
        platform::GameObject& popup = World().CreateObject("PopupMng");
        // The popup is created before the infinite scene and has to outlive the scene load, or
        // mPopup would point at a destroyed object.
        World().DontDestroyOnLoad(popup);
        mPopup = &popup.AddComponent<PopupProbe>();
        // Steps the world for up to one second until the scripted video has loaded, so the mode
        // starts with an advert available.
        World().StepUntil([] { return GameFeatures::AdsServiceMng::Instance()->IsRewardAdsReady(); }, 1.0f);
        ASSERT_TRUE(mField.LoadScene(InfinitiGameMng::SCENE_NAME));
        mField.StepFrames(1);
        ASSERT_NE(Mode(), nullptr);
    }

    // Looked up by path on each call, so no pointer is held across a scene load. It is null until
    // the scene exists, and Roster, Victory and Chest use the result unchecked, so they need
    // OpenMode first.
    InfinitiGameMng* Mode() {
        return platform::FindComponentOn<InfinitiGameMng>(World(), "GamePlayObjs/InfinitiGameMng");
    }
    PlayerTroopMng& Roster() { return *Mode()->mPlayerTroopMng.Get(); }
    InfinitiVictoryMenu& Victory() { return *Mode()->mVictoryMenu->GetComponent<InfinitiVictoryMenu>(); }
    InfinitiBattleChestMenu& Chest() { return *Mode()->mChestMenu->GetComponent<InfinitiBattleChestMenu>(); }
    TheCommanderCtrl& Commander(int side) { return *mField.Commander(side); }
    std::vector<CharactorBehavior*> Units(int side) { return mField.Units(side); }
    int Alive(int side) { return mField.AliveCount(side); }

    /// The text of a scene object or of its first text below it.
    std::string TextAt(const std::string& path) {
        platform::GameObject* object = World().FindIncludingInactive(path);
        auto* text = object ? object->GetComponentInChildren<platform::ui::Text>(true) : nullptr;
        return text ? text->mText : "<none>";
    }
    bool Shown(const std::string& path) {
        platform::GameObject* object = World().FindIncludingInactive(path);
        // Checks the parents as well: an object that is active itself but sits under a hidden menu
        // does not count as shown.
        return object && object->ActiveInHierarchy();
    }

    /// Rolls and starts the level, then lets the whole wave arrive.
    void StartLevel() {
        // The troop is rolled before the start so that the level has units to place. The wave then
        // gets up to 120 seconds to arrive, and one more frame runs before the test looks at it.
        Roster().GenerateRandomTroop();
        Mode()->StarGame();
        ASSERT_EQ(Mode()->GetRunState(), InfinitiGameMng::eRunState::FIGHTING);
        World().StepUntil([this] { return Mode()->IsWavePlaced(); }, 120.0f);
        mField.StepFrames(1);
    }

    void KillSide(int side) {
        // Units returns its own vector, so units that die during the loop do not disturb it.
        for (CharactorBehavior* unit : Units(side)) {
            if (unit->IsAlive()) unit->OnTakeDame(100000000, {}, false);
        }
    }

    /// Kills every enemy and waits for their removal (and the level's end).
    void WinLevel() {
        StartLevel();
        KillSide(VIRUS);
        // Dead units are removed only after a delay, so the wait runs slightly past it; checks
        // made sooner would still find them in the scene.
        StepSeconds(CharactorBehavior::REMOVE_DELAY + 0.2f);
    }

    int Events(const std::string& name) const {
        int count = 0;
        // Counts by exact event name, whatever values the event carries.
        for (const auto& e : mEvents.mEvents) count += e.mName == name ? 1 : 0;
        return count;
    }

    int Quantity(int item) {
        return playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(item);
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the battlefield,
    // while the sink and the video service go before it. Detaching them in TearDown keeps the
    // dying world from reaching them through the current services.
    iotest::TempFolder mFolder;
    testsupport::BattleField mField;
    platform::services::RecordingAnalyticsSink mEvents;
    platform::services::ScriptedRewardedVideo mAds;
    PopupProbe* mPopup = nullptr;

  private:
    std::filesystem::path mOldDataFolder;
};

}  // namespace infinitetest
