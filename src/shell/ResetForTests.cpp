// The reset of every mutable global between two tests.
#include "shell/ResetForTests.h"

#include "features/DailyMission.h"
#include "features/RewardPath.h"
#include "features/RouleteMenu.h"
#include "features/Roulette.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Document.h"
#include "platform/fx/AudioOutput.h"
#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "platform/services/Analytics.h"
#include "platform/services/DisplaySettings.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Network.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "profile/Inventory.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsMng.h"
#include "services/SocialManager.h"
#include "shell/ShopMng.h"
#include "tutorial/TutorialManager.h"

namespace {

// Puts shared state back between tests in two passes, first the platform's services, then the
// game's singletons and listener lists. Where an instance is reachable by reference it is
// overwritten with a freshly constructed value, so the object itself stays in place; the rest go
// through their own reset calls. ResetForTests runs both passes, and inside the game pass the
// order matters where replacing one object touches another's listener list. A new mutable global
// needs a line here, or its value carries over into the next test.
void ResetEngine() {
    platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
    platform::ui::TextMeasurer::Install(nullptr);
    platform::ui::Image::SetSpriteAlphaSampler({});
    platform::services::Network::ForceReachable(std::nullopt);
    platform::services::Network::SetUrlOpener(nullptr);
    platform::services::DisplaySettings::SetVSyncCount(1);  // the window opens with vsync on
    platform::AudioOutput::Set(nullptr);
    platform::AudioOutput::RestartSourceIds();
    platform::Clock::SetCurrent(nullptr);
    platform::services::AnalyticsSink::RestoreFileSink();
    platform::services::LeaderboardService::RestoreLocal();
    platform::services::RemoteConfigService::RestoreLocal();
    platform::services::MessagingService::RestoreLocal();
    platform::services::RewardedVideoService::RestoreLocal();
    platform::savefile::ForgetReportedFailure();
    platform::Preferences::Close();
    platform::DataFolder::Clear();
    platform::Resources::SetRoot({});
    // Assigns through the returned reference: the shared object stays where it is and only its
    // state is replaced.
    platform::Random::Shared() = platform::Random{};
    platform::document::ClearTemplateCache();
    platform::AnimatorController::ClearCache();
}

void ResetGame() {
    playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
    // The listener lists are static, not part of the profile object, so the assignment above
    // leaves them filled and they need their own clearing.
    playerProfile::PlayerProfile::SavedListeners().Clear();
    playerProfile::Inventory::CounterListeners().Clear();
    // The missions forget their coin subscription, then it goes with the listeners (reaching the missions
    // may subscribe them first); the next Instance() makes it again.
    GameFeatures::DailyMissionSystem::Instance() = GameFeatures::DailyMissionSystem{};
    playerProfile::Inventory::CoinSpendListeners().Clear();
    GameFeatures::RouletteSystem::Instance() = GameFeatures::RouletteSystem{};
    GameFeatures::RewardPathSystem::Instance() = GameFeatures::RewardPathSystem{};
    RouleteMenu::RestartSeedCount();
    TutorialManager::ResetSingleton();
    // The fresh object has an empty pack list, so a test that grants a pack must load a catalogue
    // first.
    ShopMng::Instance() = ShopMng{};
    GameFeatures::AnalyticsMng::Instance() = GameFeatures::AnalyticsMng{};
    GameFeatures::SocialManager::GetInstance() = GameFeatures::SocialManager{};
}

}  // namespace

// The engine goes first, so game objects are replaced with the platform defaults already in place.
void ResetForTests() {
    ResetEngine();
    ResetGame();
}
