// A headless run of the infinite mode with the autopilot, and each level's outcome as JSON.
#include "infinite/InfiniteSimulation.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "battle/BattleUnitSystem.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "infinite/InfinitePower.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Random.h"
#include "platform/time/FrameTimes.h"
#include "profile/PlayerProfile.h"
#include "services/AdsServiceMng.h"

namespace infiniteSim {
namespace {

using State = InfinitiGameMng::eRunState;

/// Real seconds the main menu would have given the advertising service to load its first video.
constexpr float ADS_WARM_UP = 2.0f;
/// Game seconds the autopilot may take to start a level.
constexpr float START_LIMIT = 120.0f;

// Divides by the reciprocal of the step instead of multiplying by the step, which keeps decimals
// short. For 0.3 and step 0.1 the quotient rounds to 3, and 3 / 10 gives 0.3, while 3 * 0.1 would
// print as 0.30000000000000004.
double Rounded(double value, double step) {
    return std::round(value / step) / (1.0 / step);
}

// Objects that carry the tag but no CharactorBehavior are left out. There is no check for being
// alive, so a fallen unit counts for as long as the world still lists it under the tag.
int CountSide(const platform::World& world, const char* tag) {
    int count = 0;
    world.ForEachWithTag(tag, [&count](platform::GameObject& object) {
        if (object.GetComponent<CharactorBehavior>()) ++count;
    });
    return count;
}

int UnitsOnField(const platform::World& world) {
    return CountSide(world, CELL_TAG) + CountSide(world, VIRUS_TAG);
}

/// One level from its start button to its end, measured frame by frame.
class LevelWatch {
  public:
    // One watch serves the whole run, so every running value must be reset here or it would leak
    // into the next level. The army is measured now, while it is still as it was when the fight
    // began.
    void Begin(int level, double now, const platform::World& world) {
        mResult = LevelResult{};
        mResult.mLevel = level;
        world.ForEachWithTag(CELL_TAG, [this](platform::GameObject& object) {
            const auto* unit = object.GetComponent<CharactorBehavior>();
            if (unit && unit->IsAlive()) ++mResult.mArmySize;
        });
        mResult.mArmyPower = Rounded(infinitePower::SidePower(world, CELL), 0.1);
        mSeenEnemies.clear();
        mEnemyPower = 0.0;
        mStartedAt = now;
        mFrames = 0;
        mTotalMs = 0.0;
        mTimes = platform::FrameTimes{};
    }
    void Frame(double ms, int units, const platform::World& world) {
        // Each enemy counts once, with the power it took the field with.
        world.ForEachWithTag(VIRUS_TAG, [this](platform::GameObject& object) {
            const auto* unit = object.GetComponent<CharactorBehavior>();
            // The insert comes last on purpose: a unit that is not alive yet is not recorded and
            // can still count in a later frame. The insert reports true only for a new id, so an
            // enemy adds its power once, as it stood when first seen alive.
            if (!unit || !unit->IsAlive() || !mSeenEnemies.insert(object.Id()).second) return;
            mEnemyPower += infinitePower::UnitPower(unit->mHP, unit->mDame, unit->mAtkSpd);
        });
        ++mFrames;
        mTotalMs += ms;
        mTimes.Add(ms);
        mResult.mSlowestFrameMs = std::max(mResult.mSlowestFrameMs, ms);
        mResult.mPeakUnits = std::max(mResult.mPeakUnits, units);
    }
    // Reads the level number, enemy count, coins and survivors from the live mode, so it has to
    // run in the same frame the level ends, before another step moves the mode on. A timeout is
    // never a win, whatever the state says, and so pays no coins or gems.
    LevelResult End(const InfinitiGameMng& mode, double now, bool timeout) {
        mResult.mWon = !timeout && mode.GetRunState() == State::WON;
        mResult.mTimeout = timeout;
        mResult.mEnemies = mode.GetEnemiesPlaced();
        const TheCommanderCtrl* own = mode.mPlayerCommander.Get();
        mResult.mSurvivors = own ? own->GetTotalAliveTroop() : 0;
        // A won level pays what it earned when its last enemy fell; a chest may still delay the screen.
        mResult.mCoins = mResult.mWon ? mode.mCoinReward : 0;
        mResult.mGems = mResult.mWon ? infiniteRules::LevelGems(
                                           mode.GetLevel(),
                                           playerProfile::PlayerProfile::Instance().GetTotalBattleSaveStar())
                                     : 0;
        // The sum is kept unrounded during the level and rounded once here, so rounding errors of
        // single units do not add up.
        mResult.mEnemyPower = Rounded(mEnemyPower, 0.1);
        mResult.mGameSeconds = Rounded(now - mStartedAt, 1e-3);
        mResult.mSlowestFrameMs = Rounded(mResult.mSlowestFrameMs, 1e-3);
        // The guard avoids dividing by zero when no frame was recorded.
        mResult.mMeanFrameMs = mFrames > 0 ? Rounded(mTotalMs / static_cast<double>(mFrames), 1e-3) : 0.0;
        mResult.mMaxFrameMs = Rounded(mTimes.MaxMilliseconds(), 1e-3);
        mResult.mP99FrameMs = Rounded(mTimes.PercentileMilliseconds(99.0), 1e-3);
        return mResult;
    }

  private:
    LevelResult mResult;
    double mStartedAt = 0.0;
    long long mFrames = 0;
    double mTotalMs = 0.0;
    platform::FrameTimes mTimes;  ///< the level's fighting frames, for its worst and 99th-percentile one
    std::unordered_set<unsigned long long> mSeenEnemies;  ///< object ids of the level's enemies so far
    double mEnemyPower = 0.0;
};

}  // namespace

// Steps the world until enough levels are recorded, a level is lost or times out, the mode
// disappears, or the autopilot fails to start a level. A failed setup or start sets mError; a lost
// level does not, it is simply the last entry of mLevels.
SimResult RunInfinite(const SimOptions& options, const std::function<void(const LevelResult&)>& onLevel) {
    SimResult result;
    // Seeded before the world exists, so draws made from the shared source while the scene loads
    // also follow from the seed.
    platform::Random::Shared().Seed(options.mSeed);
    platform::World world;
    // Headless: nothing draws the units' bars.
    world.System<BattleUnitSystem>().SetWidgetsDrawn(false);
    world.CreateObject(GameFeatures::AdsServiceMng::OBJECT_NAME).AddComponent<GameFeatures::AdsServiceMng>();
    // The outcome of the wait is not checked: without a ready video the run goes on, and requests
    // for one are then refused by PlayRewardedVideo.
    world.StepUntil(
        [] {
            GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
            return ads && ads->IsRewardAdsReady();
        },
        ADS_WARM_UP);
    std::string error;
    if (!world.Scenes().LoadSceneNow(InfinitiGameMng::SCENE_NAME, &error)) {
        result.mError = "cannot load the infinite scene: " + error;
        return result;
    }
    world.Step();
    auto* mode = platform::FindComponentOn<InfinitiGameMng>(world, "GamePlayObjs/InfinitiGameMng");
    if (!mode) {
        result.mError = "the infinite scene has no InfinitiGameMng under GamePlayObjs";
        return result;
    }
    if (options.mStartLevel > 1) mode->StartRunAt(options.mStartLevel);
    // The raw `mode` pointer is used in the loop only after this reference confirms that the
    // object still exists.
    platform::Ref<InfinitiGameMng> alive(mode);
    auto& pilot = world.CreateObject("InfiniteAutopilot").AddComponent<InfiniteAutopilot>();
    pilot.mPolicy = options.mPolicy;

    LevelWatch watch;
    State last = mode->GetRunState();
    double choosingSince = world.GetTime().Now();
    while (alive && static_cast<int>(result.mLevels.size()) < options.mLevels) {
        // Processor time: on a busy machine the wall clock also counts the time other programs ran.
        const platform::CpuStopwatch frameWatch;
        world.Step();
        const double ms = frameWatch.ElapsedMilliseconds();
        // The step just made may have destroyed the mode, so the loop condition alone is not
        // enough before `mode` is read again.
        if (!alive) break;
        const double now = world.GetTime().Now();
        const State state = mode->GetRunState();
        // Begin comes before Frame in the same pass, so the first fighting frame and the enemies
        // already on the field are measured after the reset, not wiped by it.
        if (state == State::FIGHTING && last != State::FIGHTING) watch.Begin(mode->GetLevel(), now, world);
        if (state == State::FIGHTING) watch.Frame(ms, UnitsOnField(world), world);
        const bool timeout = state == State::FIGHTING && now - choosingSince > options.mMaxLevelSeconds;
        // A level is closed once, either on the first frame that is no longer FIGHTING or on the
        // frame that passes the cap. With the default cap of 900 a fight at 900.5 seconds is
        // recorded as a timeout while its state is still FIGHTING.
        if ((last == State::FIGHTING && state != State::FIGHTING) || timeout) {
            const LevelResult level = watch.End(*mode, now, timeout);
            result.mLevels.push_back(level);
            if (level.mWon) result.mHighestLevel = std::max(result.mHighestLevel, level.mLevel);
            if (onLevel) onLevel(level);
            // Leaving here after a loss or a timeout keeps one watch result per level, since a
            // timed-out level would still be FIGHTING in the next pass.
            if (!level.mWon) break;
        }
        if (state == State::CHOOSING && last != State::CHOOSING) choosingSince = now;
        // Keeps the run from stepping forever when the autopilot never presses start: after more
        // than 120 game seconds of choosing, the run ends with an error and no entry for that
        // level.
        if (state == State::CHOOSING && now - choosingSince > START_LIMIT) {
            result.mError = "the autopilot could not start level " + std::to_string(mode->GetLevel());
            break;
        }
        // The same variable clocks both phases. From the next frame on it holds the moment the
        // fight began, and the timeout check measures from there instead of from the start of
        // choosing.
        if (state == State::FIGHTING && last != State::FIGHTING) choosingSince = now;
        last = state;
    }
    return result;
}

// The ordered JSON type keeps the keys as inserted, so the order of these lines is the order of
// the output; plain nlohmann::json would sort them by name.
nlohmann::ordered_json ToJson(const LevelResult& result) {
    nlohmann::ordered_json j;
    j["level"] = result.mLevel;
    j["won"] = result.mWon;
    j["enemies"] = result.mEnemies;
    j["peak_units"] = result.mPeakUnits;
    j["survivors"] = result.mSurvivors;
    j["army"] = result.mArmySize;
    j["army_power"] = result.mArmyPower;
    j["enemy_power"] = result.mEnemyPower;
    j["coins"] = result.mCoins;
    j["gems"] = result.mGems;
    j["game_seconds"] = result.mGameSeconds;
    j["slowest_frame_ms"] = result.mSlowestFrameMs;
    j["mean_frame_ms"] = result.mMeanFrameMs;
    j["max_frame_ms"] = result.mMaxFrameMs;
    j["p99_frame_ms"] = result.mP99FrameMs;
    j["timeout"] = result.mTimeout;
    return j;
}

}  // namespace infiniteSim
