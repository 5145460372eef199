// The enemy commander's strategy: the wave plan, its reactions, and the boss's release.
#include "battle/EnemyCommanderAI.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "platform/core/Document.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/nav/NavigationSystem.h"

using battleConfig::EnemyBattleWay;
using platform::GameObject;

namespace {

/// World units across the ground within which the boss's entry is put on the navigation mesh.
constexpr float BOSS_LANDING_REACH = 10.0f;
constexpr int BOSS_COUNT = 12;  ///< boss ids 0..11 of the battle catalogue

int CountUnitsWithTag(const platform::World& world, const char* tag) {
    int count = 0;
    world.ForEachWithTag(tag, [&count](GameObject& object) {
        if (object.GetComponent<CharactorBehavior>()) ++count;
    });
    return count;
}

}  // namespace

// The default list, with paths ending in _0 to _11. The number in a path is not what picks a boss:
// ReleaseBoss compares the mID stored inside each template.
EnemyCommanderAI::EnemyCommanderAI() {
    for (int id = 0; id < BOSS_COUNT; ++id)
        mListBossTemplate.push_back("Templates/Bosses/Boss_" + std::to_string(id));
}

void EnemyCommanderAI::Describe(platform::FieldSet<EnemyCommanderAI>& f) {
    f.Field("mEnemyCommander", &EnemyCommanderAI::mEnemyCommander)
        .Field("mListBossTemplate", &EnemyCommanderAI::mListBossTemplate);
}

void EnemyCommanderAI::Start() {
    if (!mEnemyCommander) mEnemyCommander = GetGameObject().GetComponent<TheCommanderCtrl>();
    if (GameObject* manager = GetWorld().Find("BattlefieldMng")) {
        // SpawnerListener is an interface while the reference holds a Component, so the pointer is
        // cast across here and cast back in Battle().
        mBattleMng = dynamic_cast<platform::Component*>(manager->GetComponent<SpawnerListener>());
    }
}

// Looks the manager up again while the reference is empty. The result can still be null, so each
// caller tests it before use.
SpawnerListener* EnemyCommanderAI::Battle() {
    // The manager outlives scene loads and may come up after this strategy started.
    if (!mBattleMng) {
        if (GameObject* manager = GetWorld().Find("BattlefieldMng")) {
            mBattleMng = dynamic_cast<platform::Component*>(manager->GetComponent<SpawnerListener>());
        }
    }
    return dynamic_cast<SpawnerListener*>(mBattleMng.Get());
}

TheCommanderCtrl* EnemyCommanderAI::GetCommander() const {
    if (TheCommanderCtrl* commander = mEnemyCommander.Get()) return commander;
    return GetGameObject().GetComponent<TheCommanderCtrl>();
}

// ---- the plan -------------------------------------------------------------------------------------

std::vector<EnemyBattleWay> EnemyCommanderAI::MakeWaves(int battleId) {
    // Battle 10 gives 10 / 50 = 0.2, so the first wave's 4.5 becomes 0.9. Battles up to 7 stay at
    // the floor of 0.14 and those from 50 on get 1. Only the second number of each wave scales.
    const float x = std::clamp(static_cast<float>(battleId) / BATTLES_TO_FULL_STRENGTH, MIN_STRENGTH, 1.0f);
    return {
        EnemyBattleWay(5.0f, 4.5f * x, -1, 10.0f),  EnemyBattleWay(15.0f, 9.2f * x, 0, 10.0f),
        EnemyBattleWay(30.0f, 17.5f * x, 0, 9.5f),  EnemyBattleWay(20.0f, 23.0f * x, 0, 10.0f),
        EnemyBattleWay(15.0f, 32.5f * x, 0, 10.0f), EnemyBattleWay(15.0f, 35.5f * x, 0, 10.0f),
    };
}

// A limit of 0 makes WavesAreOver() true from the start, so in battles 1 and 2 ApplyStrategy goes
// straight to closing the portals.
int EnemyCommanderAI::WaveLimitOf(int battleId) {
    if (battleId >= 1 && battleId <= 2) return 0;
    if (battleId >= 3 && battleId <= 4) return 1;
    if (battleId >= 5 && battleId <= 7) return 2;
    if (battleId >= 8 && battleId <= 14) return 3;
    if (battleId >= 16 && battleId <= 32) return 4;
    if (battleId >= 33 && battleId <= 59) return 5;
    // Battle 15, the battles from 60 on and numbers below 1 play every wave.
    return 6;
}

void EnemyCommanderAI::InitStrategy(int battleId) {
    mListWay = MakeWaves(battleId);
}

// The plan and its limit must be in place before ApplyStrategy, which reads both. The wave index
// is not touched here: OnBattelRestart is what puts it back to 0.
void EnemyCommanderAI::OnBattleStart(int battleId) {
    mIsSpeedupSpawn = false;
    InitStrategy(battleId);
    mLimitWay = WaveLimitOf(battleId);
    mIsBattleStart = true;
    mIsReadyToReleaseBoss = 0;
    ApplyStrategy();
}

void EnemyCommanderAI::SetTotalSpawner(int total) {
    mTotalSpawner = total;
    mTotalAliveSpawner = total;
}

void EnemyCommanderAI::SetBossInfor(int bossId, int bossLevel) {
    mBossId = bossId;
    mBossLevel = bossLevel;
}

void EnemyCommanderAI::OnBattleEnded() {
    CancelInvoke();
}

// Clears the progress of the last run and drops its pending steps. The plan, the limit and the
// boss's release state are left for OnBattleStart to set.
void EnemyCommanderAI::OnBattelRestart() {
    mIsAllSpawnerDead = false;
    mNumOfTroopInFormDie = 0;
    mIsAlltroopDef = false;
    mCurrentWay = 0;
    CancelInvoke();
}

bool EnemyCommanderAI::WavesAreOver() const {
    // The size test protects the indexing of mListWay even when SetLimitWay asks for more waves
    // than the plan holds.
    return mCurrentWay >= static_cast<int>(mListWay.size()) || mCurrentWay >= mLimitWay;
}

// One turn of the wave cycle: wait, ActiveDefForm, WayWarmupTimeEnd, then back here with the next
// index until the waves are over.
void EnemyCommanderAI::ApplyStrategy() {
    if (WavesAreOver()) {
        // Out of waves: the portals close, and the battle is won once the last enemy troop falls.
        if (SpawnerListener* battle = Battle()) battle->EnemyReduceSpeed();
        mIsAllSpawnerDead = true;
        return;
    }
    Invoke(&EnemyCommanderAI::ActiveDefForm, mListWay[static_cast<std::size_t>(mCurrentWay)].mWaitTime);
}

void EnemyCommanderAI::ActiveDefForm() {
    if (WavesAreOver()) return;
    // With 6 enemy units against 4 of the player's the share is 0.6, so the wave is put off and
    // asks again every 2 seconds until the share drops.
    if (CaculateWinRate() >= STRONG_WIN_RATE) {
        Invoke(&EnemyCommanderAI::ActiveDefForm, RETRY_TIME);
        return;
    }
    const EnemyBattleWay& way = mListWay[static_cast<std::size_t>(mCurrentWay)];
    // A wave with form id -1 skips the formation, but its boost and its timers run all the same.
    if (way.mFormId >= 0 && way.mFormId <= 3) {
        mIsAlltroopDef = true;
        if (TheCommanderCtrl* commander = GetCommander()) commander->ActiveFrom(way.mFormId);
    }
    // Boosts are asked for before the wave's end is scheduled: at the last wave's end the portals are
    // free of their boost when the closing request comes, so they close.
    if (SpawnerListener* battle = Battle()) battle->EnemyActiveSpawnSpd(way.mBootSpawnSpd, way.mDefTime);
    mIsSpeedupSpawn = true;
    Invoke(&EnemyCommanderAI::WayWarmupTimeEnd, way.mDefTime);
    // With a limit of 3 this holds from index 2, the last wave. A mDefTime of 10 brings the boss
    // after 6.2 seconds. Setting the state to 1 at once keeps OnSpawnerDie from releasing it a
    // second time.
    if (mCurrentWay >= mLimitWay - 1 && mIsReadyToReleaseBoss == 0) {
        Invoke(&EnemyCommanderAI::ReleaseBoss, way.mDefTime - BOSS_LEAD_TIME);
        mIsReadyToReleaseBoss = 1;
    }
}

void EnemyCommanderAI::WayWarmupTimeEnd() {
    if (TheCommanderCtrl* commander = GetCommander()) commander->CommandAtk();
    mIsSpeedupSpawn = false;
    mNumOfTroopInFormDie = 0;
    // The index must move on before ApplyStrategy, which schedules whichever wave it points at.
    ++mCurrentWay;
    ApplyStrategy();
}

float EnemyCommanderAI::CaculateWinRate() const {
    const platform::World& world = GetWorld();
    const int player = CountUnitsWithTag(world, CELL_TAG);
    const int enemy = CountUnitsWithTag(world, VIRUS_TAG);
    // An empty field would divide zero by zero; the 0 returned counts as a weak enemy, so a due
    // wave is not put off.
    if (player + enemy == 0) return 0.0f;
    return static_cast<float>(enemy) / static_cast<float>(player + enemy);
}

// ---- reports from the enemy commander -------------------------------------------------------------

void EnemyCommanderAI::OnTroopDie() {
    // 3 enemy units against 7 give 0.3, which is below the limit. The pending wait or retry is
    // cancelled first, or two wave cycles would run side by side. During a defensive phase this
    // must not happen, since the cancel would also drop WayWarmupTimeEnd and the wave would never
    // end.
    if (CaculateWinRate() < WEAK_WIN_RATE && !mIsSpeedupSpawn) {
        // Losing badly: the next defensive phase comes at once.
        CancelInvoke();
        ActiveDefForm();
    }
    const TheCommanderCtrl* commander = GetCommander();
    if (mIsAllSpawnerDead && commander && commander->GetTotalEnemy() == 0) {
        if (SpawnerListener* battle = Battle()) battle->OnSpawnerDie(nullptr);
    }
}

void EnemyCommanderAI::OnTroopInformDie() {
    ++mNumOfTroopInFormDie;
    // The fourth loss triggers the attack, not the third. mIsAlltroopDef stays set from the first
    // formation until OnBattelRestart.
    if (mNumOfTroopInFormDie > FORM_LOSSES_TO_ATTACK && mIsAlltroopDef) {
        if (TheCommanderCtrl* commander = GetCommander()) commander->CommandAtk();
        mNumOfTroopInFormDie = 0;
    }
}

void EnemyCommanderAI::OnSpawnerDie() {
    --mTotalAliveSpawner;
    // With three portals, the fall of the second leaves one and brings the boss, unless the last
    // wave has already scheduled it.
    if (mTotalAliveSpawner <= 1 && mIsReadyToReleaseBoss == 0) {
        mIsReadyToReleaseBoss = 1;
        ReleaseBoss();
    }
}

// ---- the boss -------------------------------------------------------------------------------------

int EnemyCommanderAI::BossIdOfTemplate(const std::string& templatePath) {
    // Reads the id from the template's document, so no boss has to be created to learn it. A
    // BossBehavior without an integer mID counts as id 0; a template without that component gives
    // -1.
    const nlohmann::json* document = platform::document::LoadTemplate(templatePath);
    if (!document || !document->contains("components") || !(*document)["components"].is_array()) return -1;
    for (const nlohmann::json& component : (*document)["components"]) {
        if (component.value("type", "") != "BossBehavior") continue;
        const auto id = component.find("mID");
        return id != component.end() && id->is_number_integer() ? id->get<int>() : 0;
    }
    return -1;
}

void EnemyCommanderAI::ReleaseBoss() {
    // Only state 1 passes, and it becomes 2 right away, so a repeated call does nothing. A battle
    // without a boss stays at 1.
    if (mIsReadyToReleaseBoss != 1 || mBossId == -1) return;
    mIsReadyToReleaseBoss = 2;
    platform::Vector3 entry = BOSS_ENTRY;
    // Without a navigation system, or with no ground in reach, the boss enters at the raw
    // BOSS_ENTRY point.
    if (const auto* navigation = GetWorld().FindSystem<platform::NavigationSystem>()) {
        if (const std::optional<platform::Vector3> ground =
                navigation->SamplePosition(entry, BOSS_LANDING_REACH)) {
            entry = *ground;
        }
    }
    for (const std::string& path : mListBossTemplate) {
        if (BossIdOfTemplate(path) != mBossId) continue;
        GameObject* object = InstantiateTemplateAt(path, entry);
        auto* boss = object ? object->GetComponent<BossBehavior>() : nullptr;
        if (!boss) continue;
        boss->SetLevel(mBossLevel);
        platform::log::Info("boss " + std::to_string(mBossId) + " released at level " +
                            std::to_string(mBossLevel));
    }
}
