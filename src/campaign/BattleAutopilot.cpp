// The autopilot's policies: booster, start, formation and attack orders, boosts and skills.
#include "campaign/BattleAutopilot.h"

#include <optional>

#include "battle/BoosterItemCtrl.h"
#include "battle/CharactorBehavior.h"
#include "battle/FieldFront.h"
#include "battle/TheCommanderCtrl.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/BoosterSystemCtrl.h"
#include "campaign/CountDownBtnCtrl.h"
#include "campaign/GamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"

namespace {

using BattlefieldComponent::BattlefieldMng;
using platform::FindComponentOn;
using platform::GameObject;

/// Game seconds a high booster's video may take before the autopilot settles for the free one.
constexpr float VIDEO_GIVE_UP = 12.0f;
/// Game seconds in formation without being outnumbered after which it attacks anyway.
constexpr float FORMATION_PATIENCE = 25.0f;

// The object must be active in the hierarchy, so a button hidden by a switched-off parent counts
// as not ready even when its cooldown has run out.
bool Ready(const platform::Ref<CountDownBtnCtrl>& button) {
    return button && button->IsReady() && button->GetGameObject().ActiveInHierarchy();
}

/// The cooldown button of a skill group the player can see, when it is ready.
bool GroupReady(const platform::Ref<GameObject>& group) {
    GameObject* g = group.Get();
    // The child count is tested here because the cooldown button is taken from child 0 below.
    if (!g || !g->ActiveInHierarchy() || g->GetTransform().ChildCount() == 0) return false;
    platform::Transform* lock = g->GetTransform().Find("LockPanel");
    // A visible LockPanel means the skill cannot be used yet. A group without such a child counts
    // as unlocked.
    if (lock && lock->GetGameObject().ActiveSelf()) return false;
    auto* button = g->GetTransform().GetChild(0)->GetGameObject().GetComponent<CountDownBtnCtrl>();
    return button && button->IsReady();
}

/// Presses the offered booster of that level; false when there is none or it cannot be pressed.
bool PressBooster(platform::World& world, int level) {
    auto* boosters = FindComponentOn<BoosterSystemCtrl>(world, "BoosterSystem");
    if (!boosters) return false;
    for (BoosterItemCtrl* item : boosters->OfferedBoosters()) {
        if (item->mBoostLevel != level) continue;
        auto* button = item->GetGameObject().GetComponent<platform::ui::Button>();
        // The first booster of the wanted level settles the answer; a later one of the same level
        // is not tried.
        return button && button->Click();
    }
    return false;
}

}  // namespace

// An unknown name leaves `out` untouched, so the caller keeps whatever policy it had set before.
bool BattleAutopilot::ParsePolicy(std::string_view name, ePolicy& out) {
    if (name == "commander" || name == "default") {
        out = ePolicy::COMMANDER;
    } else if (name == "rush") {
        out = ePolicy::RUSH;
    } else if (name == "idle") {
        out = ePolicy::IDLE;
    } else {
        return false;
    }
    return true;
}

bool BattleAutopilot::ParseBooster(std::string_view name, eBoosterChoice& out) {
    if (name == "none") {
        out = eBoosterChoice::NONE;
    } else if (name == "low") {
        out = eBoosterChoice::LOW;
    } else if (name == "high") {
        out = eBoosterChoice::HIGH;
    } else {
        return false;
    }
    return true;
}

GamePlay* BattleAutopilot::FindGamePlay() {
    // The lookup is repeated on each call until it succeeds; after that the stored reference
    // answers.
    if (!mGamePlay) mGamePlay.Reset(FindComponentOn<GamePlay>(GetWorld(), "GamePlay"));
    return mGamePlay.Get();
}

void BattleAutopilot::Update() {
    GamePlay* gamePlay = FindGamePlay();
    if (!gamePlay || !gamePlay->Started()) return;
    // Runs every frame, before the start as well as during the battle, and is not held back by
    // DECISION_STEP.
    CloseSkillPopup();
    if (!mStarted) {
        BeforeBattle(*gamePlay);
        return;
    }
    mSinceDecision += GetWorld().GetTime().DeltaTime();
    if (mSinceDecision < DECISION_STEP) return;
    // The overshoot is dropped, so looks are at least DECISION_STEP apart: with frames of 0.2 s
    // they come every 0.6 s.
    mSinceDecision = 0.0f;
    Decide(*gamePlay);
}

// Called each frame until the battle runs. The booster has to be settled first, and mBoosterDone
// keeps that choice from being made again while the start is retried.
void BattleAutopilot::BeforeBattle(GamePlay& gamePlay) {
    if (!mBoosterDone) mBoosterDone = ChooseBooster();
    if (!mBoosterDone) return;
    BattlefieldMng* battle = BattlefieldMng::Instance();
    if (!battle) return;
    gamePlay.StartBattle();
    // The battlefield's own step decides whether the start took effect. If it is not RUNNING, the
    // next frame tries again.
    mStarted = battle->GetBattleStep() == BattlefieldMng::eBattleStep::RUNNING;
    if (mStarted && mPolicy == ePolicy::RUSH) gamePlay.ActiveAtack();
}

// Returns true once the battle may start: no booster is wanted, or GamePlay already holds one.
// Otherwise it is called again next frame, and mWaited adds up the time between.
bool BattleAutopilot::ChooseBooster() {
    GamePlay* gamePlay = FindGamePlay();
    if (mBooster == eBoosterChoice::NONE || !gamePlay) return true;
    if (gamePlay->GetBooster()) return true;
    platform::World& world = GetWorld();
    mWaited += world.GetTime().DeltaTime();
    if (mBooster == eBoosterChoice::HIGH) {
        // Pressed once; the video then runs and its answer applies the booster. No video, or one that
        // never pays, and the free booster will do.
        if (!mHighPressed && PressBooster(world, BOOST_LEVEL_HIGH)) {
            mHighPressed = true;
            // The clock restarts at the press, so the video gets its full time: pressed after 2 s,
            // it is given up 12 s later, not 10.
            mWaited = 0.0f;
        } else if (mWaited >= (mHighPressed ? VIDEO_GIVE_UP : VIDEO_WAIT)) {
            // From the next frame on the LOW branch runs. A high booster that has arrived by then
            // still wins, since GetBooster is asked first.
            mBooster = eBoosterChoice::LOW;
        }
        return false;
    }
    PressBooster(world, BOOST_LEVEL_LOW);
    // The click's result is ignored; only a booster actually held by GamePlay ends the wait.
    return gamePlay->GetBooster() != nullptr;
}

void BattleAutopilot::CloseSkillPopup() {
    GameObject* popup = GetWorld().FindIncludingInactive("MainUI/SkillUnlock");
    // Testing ActiveSelf means the battlefield is told once per opening, not on every frame.
    if (!popup || !popup->ActiveSelf()) return;
    popup->SetActive(false);
    if (BattlefieldMng* battle = BattlefieldMng::Instance()) battle->OnNewSkillPopupClosed();
}

void BattleAutopilot::Decide(GamePlay& gamePlay) {
    BattlefieldMng* battle = BattlefieldMng::Instance();
    if (!battle || battle->GetBattleStep() != BattlefieldMng::eBattleStep::RUNNING ||
        mPolicy == ePolicy::IDLE)
        return;
    // Without an own commander, or under RUSH, the formation orders are skipped but boosts and
    // skills are still used.
    if (auto* own = FindComponentOn<TheCommanderCtrl>(GetWorld(), "TheCommander");
        own && mPolicy == ePolicy::COMMANDER) {
        Command(gamePlay, *own);
    }
    UseBoosts(gamePlay);
    UseSkills(gamePlay);
}

// Switches between formation and open attack. The thresholds lie apart so the army does not flip
// back and forth: it leaves formation at 1.3 times the enemy's number and returns only below 1.0.
// With 11 against 10 it stays in whichever state it is in.
void BattleAutopilot::Command(GamePlay& gamePlay, TheCommanderCtrl& own) {
    auto* enemy = FindComponentOn<TheCommanderCtrl>(GetWorld(), "EnemyCommander");
    const float mine = static_cast<float>(own.GetTotalAliveTroop());
    // A missing enemy commander counts as zero troops, which releases the formation below.
    const float theirs = enemy ? static_cast<float>(enemy->GetTotalAliveTroop()) : 0.0f;
    platform::Vector3 front;
    const bool anyEnemy = EnemyFront(&front);
    const bool enemyAttacks = enemy && !enemy->mIsActiveForm && theirs > 0.0f;
    // The formation is where the army gathers; the fight itself is fought in the open, all at once.
    if (own.mIsActiveForm) {
        // Command runs once per decision, so a whole step is added; 25 s of patience are reached
        // at the 50th look.
        mInFormation += DECISION_STEP;
        const bool outnumber = mine > 0.0f && mine >= theirs * ATTACK_ADVANTAGE;
        const bool atTheLine = anyEnemy && front.z < ENGAGE_Z;
        const bool waitedEnough = mInFormation >= FORMATION_PATIENCE && !enemyAttacks;
        // Any one reason is enough. Against 10 enemies, 14 troops attack (14 is over 13) while 12
        // hold, unless the enemy front has come below z 18 or patience ran out with the enemy not
        // attacking.
        if (outnumber || theirs == 0.0f || atTheLine || waitedEnough) gamePlay.ActiveAtack();
        return;
    }
    // Cleared in the open, so each new stay in formation starts its patience from zero.
    mInFormation = 0.0f;
    const playerProfile::ArmyProfile& army = playerProfile::PlayerProfile::Instance().GetArmyProfile();
    const int form = FormationToTake();
    const bool owned = army.GetFormDefineById(form) != nullptr;
    // The enemy front must be beyond z 28 (18 + 10), otherwise it would reach the line before the
    // army has gathered.
    const bool stillFar = anyEnemy && front.z > ENGAGE_Z + GATHER_MARGIN;
    if (enemyAttacks && owned && stillFar && mine < theirs * DEFEND_DISADVANTAGE) gamePlay.ActiveDefend(form);
}

int BattleAutopilot::FormationToTake() const {
    // Zero is a valid explicit id; only negative values fall back to the player's choice.
    if (mFormId >= 0) return mFormId;
    return playerProfile::PlayerProfile::Instance().GetArmyProfile().GetSelectedFormId();
}

void BattleAutopilot::UseBoosts(GamePlay& gamePlay) const {
    if (Ready(gamePlay.mRightPanelBtn_01)) gamePlay.ActiveSpawnSpd();
    platform::Vector3 front;
    // EnemyFront must come before the z test, because it fills `front`. The attack speed boost is
    // held until the enemy is near, while the spawn boost above is used as soon as it is ready.
    if (!gamePlay.mIsActiveAtkSpd && GroupReady(gamePlay.mTroopSpdSkill) && EnemyFront(&front) &&
        front.z < ENEMY_NEAR_Z) {
        gamePlay.ActiveATKSPDBoot();
    }
}

void BattleAutopilot::UseSkills(GamePlay& gamePlay) const {
    platform::Vector3 front;
    const bool fighting = EnemyFront(&front) && front.z < ENEMY_NEAR_Z;
    // The first knight skill does not wait for an enemy to be near; the second one and the mage
    // skills do.
    if (GroupReady(gamePlay.mKnightSkill_01)) gamePlay.OnUseKnightSkill(1);
    if (fighting && GroupReady(gamePlay.mKnightSkill_02)) gamePlay.OnUseKnightSkill(2);
    if (!fighting) return;
    for (int id : {1, 2}) {
        if (!GroupReady(id == 1 ? gamePlay.mMageSkillLighning : gamePlay.mMageSkillFrozen)) continue;
        gamePlay.OnChooseMageSkill(id);
        // Choosing may not take effect, so the skill is cast only if GamePlay now reports this id
        // as chosen. Both skills aim at the front measured at the top of this call.
        if (gamePlay.mMageSkillChoosen == id) {
            gamePlay.OnUseMageSkill(front.x, front.y + GamePlay::MAGE_TARGET_LIFT, front.z);
        }
    }
}

bool BattleAutopilot::EnemyFront(platform::Vector3* centre) const {
    const std::optional<platform::Vector3> front = FrontOfSide(GetWorld(), VIRUS);
    // `centre` is written only when there is an enemy, so callers must check the result before
    // reading it.
    if (front) *centre = *front;
    return front.has_value();
}
