// A whole campaign battle run headless with the autopilot, and its outcome as JSON.
#include "campaign/BattleSimulation.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/BattleStateHash.h"
#include "battle/BattleUnitSystem.h"
#include "battle/CharSpawner.h"
#include "battle/TheCommanderCtrl.h"
#include "campaign/BattelResultCtrl.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/GamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/StateHash.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "platform/time/FrameTimes.h"
#include "services/AdsServiceMng.h"

namespace campaignSim {
namespace {

using BattlefieldComponent::BattlefieldMng;
using platform::FindComponentOn;
using platform::GameObject;

/// Real seconds the main menu would have given the advertising service to load its first video.
constexpr float ADS_WARM_UP = 2.0f;
/// Game seconds the autopilot may take to choose a booster and press the battle button.
constexpr float START_LIMIT = 60.0f;
/// Game seconds the result popup may take to reveal, open its chest and offer the claim.
constexpr float CLAIM_LIMIT = 30.0f;

double Rounded(double value, double step) {
    return std::round(value / step) / (1.0 / step);
}

/// What the main scene holds when a battle is entered: the advertising wrapper, warmed up, and the
/// battle manager with the level to fight.
void PrepareMainScene(platform::World& world, int battle) {
    world.CreateObject(GameFeatures::AdsServiceMng::OBJECT_NAME).AddComponent<GameFeatures::AdsServiceMng>();
    world.CreateObject("BattlefieldMng").AddComponent<BattlefieldMng>().SetLevelID(battle);
    world.StepUntil(
        [] {
            GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
            return ads && ads->IsRewardAdsReady();
        },
        ADS_WARM_UP);
}

void ReadOutcome(platform::World& world, const BattlefieldMng& battle, SimResult& result) {
    auto* own = FindComponentOn<TheCommanderCtrl>(world, "TheCommander");
    auto* enemy = FindComponentOn<TheCommanderCtrl>(world, "EnemyCommander");
    result.mPlayerLosses = own ? own->GetDeadTroop() : 0;
    result.mEnemyKills = enemy ? enemy->GetDeadTroop() : 0;
    result.mWon = !result.mTimeout && battle.GetBattleStep() == BattlefieldMng::eBattleStep::ENDED &&
                  battle.mIsPlayerWin;
    auto* gamePlay = FindComponentOn<GamePlay>(world, "GamePlay");
    result.mStars = result.mWon && gamePlay ? gamePlay->mCurrentBtlStar : 0;
    for (const platform::Ref<CharSpawner>& portal : battle.mListSPlayerSpawners) {
        if (!portal || !portal->IsUnlocked()) continue;
        const battleConfig::CharSpawnerAttribute& sent = portal->mAttribute;
        result.mPortals.push_back({sent.CHAR_ID, sent.CHAR_LEVEL, sent.mSpeedSpawn});
    }
}

/// Keeps the battle's state hash of every `every`-th frame since `firstFrame`; true when it took one.
bool RecordHash(platform::World& world, long long firstFrame, int every, SimResult& result) {
    if (every <= 0) return false;
    const long long frame = world.GetTime().FrameCount() - firstFrame;
    if (frame % every != 0) return false;
    result.mHashes.push_back({frame, HashBattleState(world)});
    return true;
}

}  // namespace

SimResult RunBattle(const SimOptions& options) {
    const platform::Stopwatch wall;
    SimResult result;
    result.mBattle = options.mBattle;
    platform::Random::Shared().Seed(options.mSeed);
    platform::World world;
    // Headless: nothing draws the units' bars.
    world.System<BattleUnitSystem>().SetWidgetsDrawn(false);
    PrepareMainScene(world, options.mBattle);
    std::string error;
    const long long firstFrame = world.GetTime().FrameCount();
    if (!world.Scenes().LoadSceneNow(BATTLE_SCENE, &error)) {
        result.mError = "cannot load the battle scene: " + error;
        return result;
    }
    // The battle is built when the scene's objects start, in its first frame.
    world.Step();
    RecordHash(world, firstFrame, options.mHashEvery, result);
    BattlefieldMng* battle = BattlefieldMng::Instance();
    if (!battle || !battle->GetBattleConfig() || battle->GetBattleConfig()->mId != options.mBattle) {
        result.mError = "the catalogue has no battle " + std::to_string(options.mBattle);
        return result;
    }
    auto& pilot = world.CreateObject("BattleAutopilot").AddComponent<BattleAutopilot>();
    pilot.mPolicy = options.mPolicy;
    pilot.mBooster = options.mBooster;

    double startedAt = -1.0;
    platform::FrameTimes frameTimes;
    // Processor time: on a busy machine the wall clock also counts the time other programs ran.
    // One lap per frame: what runs between two steps is a few checks, counted with the next frame, and
    // the time of a state hash is left out.
    platform::CpuStopwatch frameWatch;
    while (battle->GetBattleStep() != BattlefieldMng::eBattleStep::ENDED) {
        world.Step();
        frameTimes.Add(frameWatch.Lap());
        if (RecordHash(world, firstFrame, options.mHashEvery, result)) frameWatch.Restart();
        const double now = world.GetTime().Now();
        if (startedAt < 0.0 && pilot.BattleStarted()) startedAt = now;
        if (startedAt < 0.0 && now > START_LIMIT) {
            result.mError = "the autopilot could not start the battle";
            return result;
        }
        if (startedAt >= 0.0 && now - startedAt > options.mMaxGameSeconds) {
            result.mTimeout = true;
            break;
        }
    }
    result.mGameSeconds = Rounded(world.GetTime().Now() - startedAt, 1e-3);
    result.mFrames = world.GetTime().FrameCount() - firstFrame;
    ReadOutcome(world, *battle, result);
    result.mFormation = pilot.FormationToTake();
    if (options.mClaimRewards && result.mWon && !ClaimVictoryRewards(world, CLAIM_LIMIT)) {
        result.mError = "the victory popup never offered its rewards";
    }
    result.mMaxFrameMilliseconds = frameTimes.MaxMilliseconds();
    result.mP99FrameMilliseconds = frameTimes.PercentileMilliseconds(99.0);
    result.mWallSeconds = wall.ElapsedSeconds();
    return result;
}

bool ClaimVictoryRewards(platform::World& world, float maxGameSeconds) {
    const auto popup = [&world]() -> BattelResultCtrl* {
        for (BattelResultCtrl* ctrl : world.FindObjectsOfType<BattelResultCtrl>(true)) {
            if (ctrl->GetGameObject().ActiveInHierarchy()) return ctrl;
        }
        return nullptr;
    };
    if (!world.StepUntil([&] { return popup() != nullptr; }, maxGameSeconds)) return false;
    BattelResultCtrl* result = popup();
    result->OnclickOpen();
    const auto claimOffered = [&] {
        BattelResultCtrl* shown = popup();
        return shown && !shown->IsOpening() && shown->claimBtnLayer &&
               shown->claimBtnLayer->ActiveInHierarchy();
    };
    if (!world.StepUntil(claimOffered, maxGameSeconds)) return false;
    popup()->ClaimReward();
    return true;
}

nlohmann::ordered_json ToJson(const SimResult& result) {
    nlohmann::ordered_json j;
    j["battle"] = result.mBattle;
    j["won"] = result.mWon;
    j["stars"] = result.mStars;
    j["player_losses"] = result.mPlayerLosses;
    j["enemy_kills"] = result.mEnemyKills;
    j["game_seconds"] = result.mGameSeconds;
    j["frames"] = result.mFrames;
    j["wall_seconds"] = Rounded(result.mWallSeconds, 1e-3);
    j["max_frame_ms"] = Rounded(result.mMaxFrameMilliseconds, 1e-3);
    j["p99_frame_ms"] = Rounded(result.mP99FrameMilliseconds, 1e-3);
    j["timeout"] = result.mTimeout;
    return j;
}

nlohmann::ordered_json ToJson(int battle, const FrameHash& hash) {
    nlohmann::ordered_json j;
    j["battle"] = battle;
    j["frame"] = hash.mFrame;
    j["hash"] = platform::HashText(hash.mHash);
    return j;
}

}  // namespace campaignSim
