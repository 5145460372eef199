// A sandbox for profile, mission and service tests: a temporary data folder, the shipped assets, a fixed
// clock and recording stand-ins; every singleton they touch is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "features/DailyMission.h"
#include "features/RewardPath.h"
#include "features/Roulette.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "platform/io/TempFolder.h"
#include "platform/services/Analytics.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/RemoteConfig.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileCodec.h"
#include "services/SocialManager.h"

namespace profiletest {

/// 10 March 2026, noon UTC: day 69 of the year.
inline platform::DateTime TestNow() {
    return platform::DateTime::FromParts(2026, 3, 10, 12);
}

class ProfileTest : public testing::Test {
  protected:
    void SetUp() override {
        mOldDataFolder = platform::DataFolder::Get();
        mOldAssets = platform::Resources::Root();
        ASSERT_TRUE(platform::DataFolder::Set(mFolder.Path()));
        platform::Resources::SetRoot(platform::SourceAssetsDir());
        platform::Clock::SetCurrent(&mClock);
        platform::services::AnalyticsSink::SetCurrent(&mEvents);
        platform::services::LeaderboardService::SetCurrent(&mBoard);
        platform::services::RemoteConfigService::SetCurrent(&mRemote);
        platform::services::MessagingService::SetCurrent(&mMessaging);
        platform::Preferences::Open(mFolder / "prefs.json");
        ResetSingletons();
    }

    void TearDown() override {
        ResetSingletons();
        platform::Preferences::Close();
        platform::services::MessagingService::SetCurrent(nullptr);
        platform::services::RemoteConfigService::SetCurrent(nullptr);
        platform::services::LeaderboardService::SetCurrent(nullptr);
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        platform::Clock::SetCurrent(nullptr);
        platform::Resources::SetRoot(mOldAssets);
        if (!mOldDataFolder.empty()) platform::DataFolder::Set(mOldDataFolder);
    }

    static void ResetSingletons() {
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        playerProfile::Inventory::CounterListeners().Clear();
        playerProfile::PlayerProfile::SavedListeners().Clear();
        GameFeatures::DailyMissionSystem::Instance().mMissionConfig.reset();
        GameFeatures::RouletteSystem::Instance().mSpinConfig.reset();
        GameFeatures::RewardPathSystem::Instance().mSessionConfig.reset();
        GameFeatures::SocialManager::GetInstance().mLogedIn = false;
    }

    /// Loads the profile the way the game starts: from "p.abx" when there is one, else the default.
    static playerProfile::PlayerProfile& Load() {
        playerProfile::PlayerProfile::Instance() = playerProfile::PlayerProfile{};
        playerProfile::PlayerProfile::Instance().LoadData();
        return playerProfile::PlayerProfile::Instance();
    }

    std::filesystem::path SavePath() const { return mFolder / "p.abx"; }
    std::filesystem::path MissionPath() const { return mFolder / "dm.abx"; }

    /// The record stored in a save file, or null when it does not decode.
    static playerProfile::Json Stored(const std::filesystem::path& file) {
        const auto text = platform::savefile::ReadText(file);
        const auto record = text ? platform::savefile::DecodeRecord(*text) : std::nullopt;
        return record ? *record : playerProfile::Json();
    }

    /// Files in the data folder whose name contains the text.
    int CountFiles(const std::string& part) const {
        int count = 0;
        for (const std::string& name : mFolder.Names()) count += name.find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    iotest::TempFolder mFolder;
    platform::ManualClock mClock{TestNow()};
    platform::services::RecordingAnalyticsSink mEvents;
    platform::services::LocalLeaderboard mBoard;
    platform::services::LocalRemoteConfig mRemote;
    platform::services::LocalMessaging mMessaging;

  private:
    std::filesystem::path mOldDataFolder;
    std::filesystem::path mOldAssets;
};

}  // namespace profiletest
