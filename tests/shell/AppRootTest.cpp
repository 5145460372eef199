// The app root: GameMng's single instance across reloads of "MainGame", the first-load rule, the rate
// prompt, the battle tutorial replay, the loader's minimum time, the internet check and the link rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/RegisterBattle.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/RegisterCampaign.h"
#include "platform/EngineComponents.h"
#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/render/RegisterRender.h"
#include "platform/services/Analytics.h"
#include "platform/services/Network.h"
#include "profile/PlayerProfile.h"
#include "shell/GameCtrl.h"
#include "shell/GameMng.h"
#include "shell/MainMenu.h"
#include "shell/NoInternetCheck.h"
#include "shell/RegisterGame.h"
#include "support/HeadlessWorld.h"
#include "support/LogGuard.h"

namespace {

using platform::GameObject;
using platform::services::Network;

/// Keeps the links it was asked to open.
class RecordingOpener : public platform::services::UrlOpener {
  public:
    // Answering true means that a false result from OpenUrl comes from the link check and not from
    // the opener.
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

/// The game's scenes on a new player's data folder.
class AppRootTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The registry is global, so one registration serves the whole suite. It has to happen
        // before a test loads a scene built from these components.
        platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
        RegisterGameComponents(registry);
        platform::render::RegisterRenderComponents(registry);
    }
    void SetUp() override {
        // The old data folder and asset root are remembered before they are replaced, because both
        // are global and TearDown has to put them back for later suites.
        mOldData = platform::DataFolder::Get();
        mOldAssets = platform::Resources::Root();
        platform::Resources::SetRoot(platform::SourceAssetsDir());
        ASSERT_TRUE(platform::DataFolder::Set(mData.Path()));
        platform::Preferences::Open(mData / "prefs.json");
        // The profile is a singleton that outlives each test, so a default one is assigned here
        // and again in TearDown. Otherwise the battles won in one test would show up in the next.
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
    }
    void TearDown() override {
        Network::ForceReachable(std::nullopt);
        // The opener and the event sink are members of this fixture, so the global pointers to
        // them must be dropped before the fixture is destroyed.
        Network::SetUrlOpener(nullptr);
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        // The preferences file lies in mData, so it is closed while that folder still exists.
        platform::Preferences::Close();
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        platform::Resources::SetRoot(mOldAssets);
        // An empty path means that no folder was set before the test, and that state is restored
        // with Clear and not with Set.
        if (mOldData.empty()) {
            platform::DataFolder::Clear();
        } else {
            platform::DataFolder::Set(mOldData);
        }
    }

    // A failed ASSERT_TRUE leaves only this helper. The calling test is marked as failed but
    // carries on with its next line.
    void LoadMainGame() { ASSERT_TRUE(World().Scenes().LoadSceneNow("MainGame")); }
    platform::World& World() { return mHeadless.world(); }
    MainMenu& Menu() {
        // The lookup includes inactive objects because entering a battle switches "MainCanVas"
        // off. The object must exist, since the result is dereferenced directly.
        return *World().FindIncludingInactive("MainCanVas/MainMenu")->GetComponent<MainMenu>();
    }
    bool RatePopupShown() { return World().FindIncludingInactive("PopupMng/RatePopup")->ActiveInHierarchy(); }
    int LoggedCount(const std::string& text) {
        int n = 0;
        // The comparison adds 0 or 1 for each line, so a line that holds the text twice still
        // counts once.
        for (const std::string& line : testsupport::LoggedLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    iotest::TempFolder mData;
    RecordingOpener mOpener;  ///< installed by the tests that open links
    platform::services::RecordingAnalyticsSink mEvents;
    // Declared after the temp folder, the opener and the sink, so the world is destroyed before
    // them and its components can still use them while they go.
    testsupport::HeadlessWorld mHeadless;

  private:
    std::filesystem::path mOldData;
    std::filesystem::path mOldAssets;
};

TEST_F(AppRootTest, ReloadedMainGameKeepsTheFirstGameMngAndRestoresTheMenu) {
    LoadMainGame();
    World().StepSeconds(0.5f);
    GameMng* first = GameMng::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->mIsFirstLoadSence);
    // The first load leaves the main menu as the scene set it up: no battle was reported to it.
    EXPECT_EQ(Menu().mChangedBtlId, -1);
    EXPECT_EQ(LoggedCount("LoadData profile "), 1);

    first->OnEnterGamePlay();
    EXPECT_FALSE(World().FindIncludingInactive("MainCanVas")->ActiveSelf());
    // The battle is reported before the reload, because the menu that must show it belongs to the
    // scene loaded next.
    first->OnBackFromBattle(3);
    // This load brings a second GameMng with the scene. The checks below require that it gives way
    // to the first one, which keeps its battle id.
    LoadMainGame();
    World().StepSeconds(0.5f);

    EXPECT_EQ(GameMng::Instance(), first);
    EXPECT_EQ(first->mBattleId, 3);
    EXPECT_EQ(LoggedCount("LoadData profile "), 1) << "the second copy must not read the save again";
    EXPECT_EQ(World().FindObjectsOfType<GameMng>(true).size(), 1u);
    EXPECT_EQ(World().FindObjectsOfType<MainMenu>(true).size(), 1u);
    EXPECT_TRUE(World().FindIncludingInactive("MainCanVas")->ActiveSelf());
    EXPECT_EQ(Menu().mChangedBtlId, 3);
    // The overlay of the new scene is the one the next battle shows.
    EXPECT_EQ(first->mLoadingScreen.Get(), World().FindIncludingInactive("Loading/LoadingScreen"));
}

TEST_F(AppRootTest, RatePromptComesEveryFifthBattleUntilThePlayerRated) {
    struct Case {
        int battle;
        int rated;
        bool shown;
    };
    // Battle 5 is a fifth battle and the player has not rated. Battle 10 is also a multiple of
    // five, but the rating suppresses the prompt. Battle 7 is no multiple, so no prompt is due.
    for (const Case c : {Case{5, 0, true}, Case{10, 1, false}, Case{7, 0, false}}) {
        SCOPED_TRACE(c.battle);
        platform::Preferences::SetInt("PlayerRated", c.rated);
        // Each case gets a world of its own, so the popup shown after battle 5 cannot still be up
        // when battle 10 is checked.
        testsupport::HeadlessWorld headless;
        ASSERT_TRUE(headless.world().Scenes().LoadSceneNow("MainGame"));
        headless.StepSeconds(0.1f);
        GameMng::Instance()->OnBackFromBattle(c.battle);
        // Time stops 0.05 s short of the delay and then moves 0.1 s on, so the popup is checked
        // just before and just after it is due.
        headless.StepSeconds(GameMng::RATE_PROMPT_DELAY - 0.05f);
        const GameObject* popup = headless.world().FindIncludingInactive("PopupMng/RatePopup");
        EXPECT_FALSE(popup->ActiveInHierarchy());
        headless.StepSeconds(0.1f);
        EXPECT_EQ(popup->ActiveInHierarchy(), c.shown);
    }
}

TEST_F(AppRootTest, BattleTutorialReplayLeavesFirstBattleAtOneAfterTwoSeconds) {
    LoadMainGame();
    World().StepSeconds(0.2f);
    // The level starts at 9 and the flag at 1, so finding 1 and 0 after the call shows that
    // PlayBattleTut wrote both.
    BattlefieldComponent::BattlefieldMng::Instance()->mCurentLevelId = 9;
    platform::Preferences::SetInt("FirstBattle", 1);

    GameMng::Instance()->PlayBattleTut();
    // The fallback of -1 keeps a missing preference from passing as a stored 0.
    EXPECT_EQ(platform::Preferences::GetInt("FirstBattle", -1), 0);
    EXPECT_EQ(BattlefieldComponent::BattlefieldMng::Instance()->mCurentLevelId, 1);
    EXPECT_TRUE(World().FindIncludingInactive("Loading/LoadingScreen")->ActiveSelf());
    // The flag goes from 1 to 0 and back to 1. The extra 0.1 s carries the world past the delayed
    // write.
    World().StepSeconds(GameMng::TUTORIAL_FLAG_DELAY + 0.1f);
    EXPECT_EQ(platform::Preferences::GetInt("FirstBattle", -1), 1);
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "GamePlaySence");
}

TEST_F(AppRootTest, SettingsRateAndSupportOpenTheirLinksAndTheRatingIsRemembered) {
    Network::SetUrlOpener(&mOpener);
    platform::services::AnalyticsSink::SetCurrent(&mEvents);
    LoadMainGame();
    World().StepSeconds(0.2f);
    Menu().OpenSettingMenu();
    World().StepSeconds(0.5f);
    // A missing button gives false instead of a null access, so the ASSERT_TRUE around each click
    // reports it.
    const auto click = [this](const char* button) {
        GameObject* object = World().Find(std::string("MainCanVas/SettingMenu/Popup/") + button);
        return object && object->GetComponent<platform::ui::Button>()->Click();
    };

    ASSERT_TRUE(click("RateBtn"));
    EXPECT_EQ(platform::Preferences::GetInt("PlayerRated"), 1);
    EXPECT_EQ(mEvents.mEvents.back(), (platform::services::AnalyticsEvent{"CLICK_RATE", "none", 1}));
    ASSERT_TRUE(click("SupportBtn"));
    // The whole list is compared, so the rate button must have opened one link, the support button
    // one more, and in that order.
    EXPECT_EQ(mOpener.opened,
              (std::vector<std::string>{"https://ironvale.example.org/store", GameMng::SupportMailLink()}));
}

TEST_F(AppRootTest, LoaderHoldsMainGameForTwoSecondsEvenWhenLoadedEarlier) {
    // A player who has seen the intro goes straight to the main game.
    platform::Preferences::SetInt("IsDoneIntro", 1);
    ASSERT_TRUE(World().Scenes().LoadSceneNow("Loader"));
    const GameCtrl* loader = World().FindObjectOfType<GameCtrl>();
    ASSERT_NE(loader, nullptr);
    // Stopping 0.1 s before the minimum shows that the scene waits for the time and not for the
    // load, whose progress already stands at 0.9.
    World().StepSeconds(GameCtrl::MIN_LOADING_SECONDS - 0.1f);
    ASSERT_NE(loader->Loading(), nullptr);
    EXPECT_FLOAT_EQ(loader->Loading()->progress, 0.9f) << "loaded, waiting for its activation";
    EXPECT_EQ(World().Scenes().ActiveSceneName(), "Loader");
    EXPECT_EQ(World().Find("LoaderCanvas/LoadingText")->GetComponent<platform::ui::Text>()->mText,
              "Loading... ");

    // With 0.1 s of the minimum left, a budget of 0.3 s means that the switch must come within 0.2
    // s after the minimum has passed.
    EXPECT_TRUE(World().StepUntil([&] { return World().Scenes().ActiveSceneName() == "MainGame"; }, 0.3f));
    EXPECT_NE(GameMng::Instance(), nullptr);
}

TEST_F(AppRootTest, InternetPanelFollowsReachabilityOncePerSecond) {
    GameObject& panel = World().CreateObject("Panel");
    panel.SetActive(false);
    GameObject& holder = World().CreateObject("NoInternetCheck");
    auto& check = holder.AddComponent<InternetConnection::NoInternetCheck>();
    check.noInternetConnectionPanel.Reset(&panel);
    World().StepSeconds(0.1f);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(World().IsPersistent(holder));

    Network::ForceReachable(false);
    // The world has now run 0.6 s in total, which is before the second check. The next step takes
    // it to 1.2 s, when that check has seen the lost connection.
    World().StepSeconds(0.5f);
    EXPECT_FALSE(panel.ActiveSelf()) << "the next check is a second after the last";
    World().StepSeconds(0.6f);
    EXPECT_TRUE(panel.ActiveSelf());
    Network::ForceReachable(true);
    // One full second is enough to include another check wherever the last one fell.
    World().StepSeconds(1.0f);
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST(NetworkLinks, OnlyPlainWebAndMailLinksReachTheOpener) {
    RecordingOpener opener;
    Network::SetUrlOpener(&opener);
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://ironvale.example.org/store", true},
        {"HTTP://example.org", true},
        {"mailto:a@b.c?subject=Hi%20there", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"https://", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--version", false},
        {"mailto:", false},
        {"", false},
    };
    std::vector<std::string> expected;
    {
        testsupport::ExpectLogErrors none;
        for (const auto& [url, allowed] : cases) {
            EXPECT_EQ(Network::OpenUrl(url), allowed) << url;
            if (allowed) expected.push_back(url);
        }
    }
    // Comparing the full list also proves that no refused link reached the opener and that
    // accepted ones arrive unchanged.
    EXPECT_EQ(opener.opened, expected);
    // The opener is a local variable and this test has no fixture to clean up, so the pointer is
    // dropped here. The checks above are EXPECTs, which never leave the test before this line.
    Network::SetUrlOpener(nullptr);
}

TEST(NetworkLinks, SupportMailLinkEncodesSubjectAndBody) {
    EXPECT_EQ(
        GameMng::SupportMailLink(),
        "mailto:support@ironvale.example.org?subject=Support%20mail%20form%20Ironvale%20User&body=My%20body");
    EXPECT_TRUE(Network::IsOpenableUrl(GameMng::SupportMailLink()));
    // Reserved characters are encoded so that they cannot end the subject or start a new field.
    // The é is two bytes in UTF-8 and becomes two escapes, %C3%A9.
    EXPECT_EQ(Network::EncodeUrlComponent("a&b=c?d/é"), "a%26b%3Dc%3Fd%2F%C3%A9");
}

}  // namespace
