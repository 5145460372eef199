// A game killed in the middle of saving: "p.abx" on disk is always a whole profile, the old or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "profile/ProfileFixture.h"

namespace profiletest {
namespace {

using playerProfile::Json;
using playerProfile::PlayerProfile;

/// Kill rounds; each costs a fork and a few saves.
constexpr int ROUNDS = 300;
/// The kill lands within this many saves after the child starts, so it can fall anywhere in one.
constexpr int SAVES_PER_WINDOW = 3;

/// Two clearly different profiles, so a mix of the two would show.
PlayerProfile Variant(int which) {
    PlayerProfile profile = PlayerProfile::Instance();
    profile.mCurrentBattleID = which == 0 ? 11 : 222;
    profile.GetInventoryProfile().AdjustNumOfItem(playerProfile::ITEM_COIND, which == 0 ? 5 : 123456);
    for (int i = 0; i < (which == 0 ? 3 : 40); ++i) profile.WinBattle(i + 1, 1 + i % 3);
    return profile;
}

/// The child: saves the two profiles in turn until it is killed, saying so once its first save is whole.
/// It never returns into the test.
[[noreturn]] void SaveForever(int ready, const PlayerProfile& first, const PlayerProfile& second) {
    for (int i = 0; i < 1'000'000; ++i) {
        PlayerProfile::Instance() = (i % 2 == 0) ? first : second;
        PlayerProfile::Instance().SaveProfile();
        // Counted from a finished save, the kill falls within the saves after it however slowly a child of
        // a large process (copying its pages as it writes them) starts.
        const char saved = 1;
        if (i == 0 && ::write(ready, &saved, 1) != 1) ::_exit(1);
    }
    ::_exit(0);
}

/// Microseconds one save takes on this machine (sanitizers slow it a lot), so the kills can be spread
/// over a few saves whatever the build.
int MicrosecondsPerSave() {
    constexpr int SAMPLES = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < SAMPLES; ++i) PlayerProfile::Instance().SaveProfile();
    const auto spent =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    return std::max(20, static_cast<int>(spent.count() / SAMPLES));
}

using SaveKillTest = ProfileTest;

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldOrTheNewProfile) {
    Load();
    const PlayerProfile a = Variant(0);
    const PlayerProfile b = Variant(1);
    const Json jsonA = playerProfile::ProfileToJson(a);
    const Json jsonB = playerProfile::ProfileToJson(b);
    mEvents.mEvents.clear();
    PlayerProfile::Instance() = a;
    ASSERT_TRUE(PlayerProfile::Instance().SaveProfile());

    std::mt19937 random(20260310);
    std::uniform_int_distribution<int> wait(0, SAVES_PER_WINDOW * MicrosecondsPerSave());
    int sawA = 0;
    int sawB = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) SaveForever(ready[1], round % 2 == 0 ? b : a, round % 2 == 0 ? a : b);
        // The write end closed here first, so a child that died early ends the read instead of hanging it.
        ::close(ready[1]);
        char saved = 0;
        const bool started = ::read(ready[0], &saved, 1) == 1;
        ::close(ready[0]);
        if (started) ::usleep(static_cast<useconds_t>(wait(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const Json onDisk = Stored(SavePath());
        const bool isA = onDisk == jsonA;
        const bool isB = onDisk == jsonB;
        ASSERT_TRUE(isA || isB) << "round " << round << ": p.abx holds " << onDisk.dump().substr(0, 200);
        sawA += isA ? 1 : 0;
        sawB += isB ? 1 : 0;
    }
    // Both outcomes turn up, so the kills really did land at different points of the saving.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}

}  // namespace
}  // namespace profiletest
