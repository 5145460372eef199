// The infinite mode's autopilot: the choice before each level, the fight, and the screens after it.
#include "infinite/InfiniteAutopilot.h"

#include <limits>
#include <optional>

#include "battle/CharactorBehavior.h"
#include "battle/FieldFront.h"
#include "battle/TheCommanderCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "infinite/InfinitePower.h"
#include "infinite/InfinitiBattleChestMenu.h"
#include "infinite/InfinitiGameMng.h"
#include "infinite/InfinitiVictoryMenu.h"
#include "infinite/PlayerTroopMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "profile/PlayerProfile.h"
#include "services/AdsServiceMng.h"

namespace {

using platform::GameObject;

/// Game seconds it waits after a level is offered, so that a reinforcement offer can appear.
constexpr float OFFER_WAIT = InfinitiGameMng::REINFORCE_DELAY + 0.5f;
/// World z of the player's formation line.
constexpr float LINE_Z = 8.0f;

bool VideoReady() {
    GameFeatures::AdsServiceMng* ads = GameFeatures::AdsServiceMng::Instance();
    return ads && ads->IsRewardAdsReady();
}

// An empty reference counts as hidden, and so does an active object under an inactive parent.
bool Shown(const platform::Ref<GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

// On an unknown name out keeps its former value, so a caller can preset a default.
bool InfiniteAutopilot::ParsePolicy(std::string_view name, ePolicy& out) {
    if (name == "commander" || name == "default") {
        out = ePolicy::COMMANDER;
    } else if (name == "steady") {
        out = ePolicy::STEADY;
    } else if (name == "rush") {
        out = ePolicy::RUSH;
    } else if (name == "idle") {
        out = ePolicy::IDLE;
    } else {
        return false;
    }
    return true;
}

// Looks the mode up by its scene path once and keeps the reference; while it is empty the search
// is repeated on the next call. Callers must handle nullptr.
InfinitiGameMng* InfiniteAutopilot::Mode() {
    if (!mMode)
        mMode.Reset(platform::FindComponentOn<InfinitiGameMng>(GetWorld(), "GamePlayObjs/InfinitiGameMng"));
    return mMode.Get();
}

// The mode's run state picks the handler for this frame. Progress between frames lives in the
// timers and in mAttacked, and a lost run is left as it stands.
void InfiniteAutopilot::Update() {
    InfinitiGameMng* mode = Mode();
    if (!mode || !mode->Started()) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    switch (mode->GetRunState()) {
        case InfinitiGameMng::eRunState::CHOOSING:
            // Advances only while choosing, so here it measures the time since the level was
            // offered.
            mSinceFight += dt;
            Choose(*mode);
            break;
        case InfinitiGameMng::eRunState::FIGHTING:
            Fight(*mode, dt);
            break;
        case InfinitiGameMng::eRunState::WON:
            AfterVictory();
            break;
        case InfinitiGameMng::eRunState::LOST:
            break;
    }
}

// Takes at most one roster step per frame after the level's setup: each branch returns and the
// next Update looks at the roster afresh. The order is wait, reinforcements, rolls, start.
void InfiniteAutopilot::Choose(InfinitiGameMng& mode) {
    PlayerTroopMng* roster = mode.mPlayerTroopMng.Get();
    if (!roster) return;
    // Runs once when the level number changes. It clears the last fight's attack flag, without
    // which no attack would be ordered again, and picks the formation anew from the profile as it
    // now stands.
    if (mLevelSeen != mode.GetLevel()) {
        mLevelSeen = mode.GetLevel();
        mSinceFight = 0.0f;
        mAttacked = false;
        mHoldForm =
            mPolicy == ePolicy::STEADY ? FormationToHold(playerProfile::PlayerProfile::Instance()) : -1;
        if (!roster->mIsGeneratedBasetroop)
            roster->PlayerChooseBaseTroop(mPolicy == ePolicy::STEADY ? StrongestBaseTroop(*roster)
                                                                     : mBaseTroopId);
    }
    if (mSinceFight < OFFER_WAIT) return;
    // While the reinforcement video plays, neither a roll nor the start may cut in.
    if (roster->IsWatchingReinforcement()) return;
    // An offer that cannot be taken, by policy or for lack of a video, does not block: control
    // falls through to the rolls.
    if (roster->IsReinforcementOffered() && UseVideos() && VideoReady()) {
        roster->OnPlayReinforAds();
        return;
    }
    // A roster that is not ready gets a roll under any policy, IDLE included; WantsAnotherRoll
    // only judges a roster that could already fight.
    if (!roster->IsReadyForBattle() || WantsAnotherRoll(*roster)) {
        roster->GenerateRandomTroop();
        return;
    }
    mode.StarGame();
    mSinceFight = 0.0f;
    mSinceDecision = 0.0f;
    mSinceTap = 0.0f;
}

// The button's index serves as the troop id. Only a strictly greater power replaces the best, so
// the lowest id wins a tie, and an empty list gives 0.
int InfiniteAutopilot::StrongestBaseTroop(const PlayerTroopMng& roster) {
    int best = 0;
    float bestPower = -1.0f;
    for (int id = 0; id < static_cast<int>(roster.mListTroopBtn.size()); ++id) {
        const int count = infiniteRules::BaseTroopCount(id, roster.mPlayerBaseTroops);
        const float power = infinitePower::GroupPower({id, 1, count});
        if (power > bestPower) {
            bestPower = power;
            best = id;
        }
    }
    return best;
}

bool InfiniteAutopilot::WantsAnotherRoll(const PlayerTroopMng& roster) const {
    if (mPolicy == ePolicy::IDLE) return false;
    const bool free = roster.mNumOfRoll < roster.LIMIT_ROLL;
    if (mPolicy != ePolicy::STEADY) return free && roster.mNumOfRandomTroop < GOOD_ROLL;
    const infiniteRules::TroopGroup roll{roster.mRandomTroopID, roster.mLvlOfRandomTroop,
                                         roster.mNumOfRandomTroop};
    // The bar is the average roll of this level. It is drawn from a fixed seed, so it stays the
    // same from one roll to the next.
    if (infinitePower::GroupPower(roll) >= infinitePower::ExpectedRollPower(roster.GetLevel())) return false;
    if (free) return true;
    const int cash = playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(
        playerProfile::ITEM_CASH);
    // Counts the rolls beyond the free ones: differences of 0, 1 and 2 allow another, 3 stops. The
    // cash test leaves at least ROLL_CASH_RESERVE after paying.
    return roster.mNumOfRoll - roster.LIMIT_ROLL < MAX_PAID_ROLLS &&
           cash >= PlayerTroopMng::ROLL_CASH + ROLL_CASH_RESERVE;
}

void InfiniteAutopilot::Fight(InfinitiGameMng& mode, float dt) {
    if (mPolicy == ePolicy::IDLE) return;
    mSinceTap += dt;
    // Tapping comes before the mAttacked test, so it goes on after the attack order. The timer
    // restarts from zero, which gives at most one tap per frame however long the frame was.
    if (mSinceTap >= TAP_STEP) {
        mSinceTap = 0.0f;
        mode.TapSpeed();
    }
    mSinceDecision += dt;
    if (mSinceDecision < DECISION_STEP || mAttacked) return;
    mSinceDecision = 0.0f;
    if (mPolicy == ePolicy::STEADY) {
        FightSteadily(mode);
        return;
    }
    TheCommanderCtrl* own = mode.mPlayerCommander.Get();
    TheCommanderCtrl* enemy = mode.mEnemyCommander.Get();
    if (!own || !enemy) return;
    const int mine = own->GetTotalAliveTroop();
    const int theirs = enemy->GetTotalAliveTroop();
    bool attack = false;
    // RUSH needs only one enemy on the field, while the commander waits for the whole wave, since
    // a count taken earlier would make the enemy look too weak.
    if (mPolicy == ePolicy::RUSH) {
        attack = mode.GetEnemiesPlaced() > 0;
    } else {
        // The limit is z 22 (8 + 14). Failing that, numbers decide: against 10 enemies 14 own
        // troops attack and 12 hold.
        const bool close = NearestEnemyAhead() < LINE_Z + ENGAGE_DISTANCE;
        const bool outnumbering =
            mode.IsWavePlaced() && mine >= ATTACK_ADVANTAGE * static_cast<float>(theirs);
        attack = mode.IsWavePlaced() && (close || outnumbering);
    }
    if (!attack) return;
    mode.ActiveAtack();
    mAttacked = true;
}

int InfiniteAutopilot::FormationToHold(const playerProfile::PlayerProfile& player) {
    const playerProfile::ArmyProfile& army = player.GetArmyProfile();
    int best = -1;
    int bestLevel = 0;
    for (const playerProfile::FormDefine& owned : army.mListForm) {
        const armyConfig::FormConfig* form =
            armyConfig::ArmyConfig::Instance().GetFormConfigById(owned.FormId);
        const armyConfig::FormAttribute* bonus = form ? form->GetAttributeByLevel(owned.FormLevel) : nullptr;
        if (!bonus || bonus->mAtkRangeBonus < HOLD_REACH) continue;
        // A higher level wins outright. Among equals the selected formation replaces any other,
        // and the last clause keeps a lower id from replacing it: with ids 3, 1, 2, 0 at one level
        // and 2 selected, best goes 3, 1, 2 and stays 2.
        const bool better =
            owned.FormLevel > bestLevel ||
            (owned.FormLevel == bestLevel && owned.FormId == army.GetSelectedFormId()) ||
            (owned.FormLevel == bestLevel && best != army.GetSelectedFormId() && owned.FormId < best);
        if (!better) continue;
        best = owned.FormId;
        bestLevel = owned.FormLevel;
    }
    return best;
}

void InfiniteAutopilot::FightSteadily(InfinitiGameMng& mode) {
    if (mHoldForm >= 0) {
        HoldSteadily(mode);
        return;
    }
    // The wave walks in as a column, one troop every tenth of a second: met well ahead of the line, its
    // head meets the whole army a few troops at a time.
    if (mode.GetEnemiesPlaced() == 0 || NearestEnemyAhead() >= LINE_Z + MEET_DISTANCE) return;
    // Reached once an enemy stands nearer than z 36 (8 + 28), even if the rest of the wave is
    // still to be placed.
    mode.ActiveAtack();
    mAttacked = true;
}

void InfiniteAutopilot::HoldSteadily(InfinitiGameMng& mode) {
    const TheCommanderCtrl* own = mode.mPlayerCommander.Get();
    if (!own) return;
    // The roster forms the landed troops up in the first formation; the player then calls its own.
    if (!own->mIsActiveForm || own->mFormActiveId != mHoldForm) {
        // Repeated at each look until the commander reports this formation as active; only then is
        // the wave judged.
        mode.PlayerActiveDefend(mHoldForm);
        return;
    }
    // Melee troops walk onto the line and are fought there; archers and casters stop out of its reach
    // and shoot, so once they are most of what is left the army goes out to them.
    if (!mode.IsWavePlaced()) return;
    int melee = 0;
    int ranged = 0;
    GetWorld().ForEachWithTag(VIRUS_TAG, [&melee, &ranged](GameObject& object) {
        const auto* unit = object.GetComponent<CharactorBehavior>();
        if (!unit || !unit->IsAlive()) return;
        ++(unit->GetAtkType() == TROOP_ATK_RANGE ? ranged : melee);
    });
    // Ranged troops must outnumber melee: 5 against 5 holds, 6 against 5 charges. A wave of melee
    // troops alone is fought on the line to its end.
    if (ranged == 0 || ranged <= melee) return;
    mode.ActiveAtack();
    mAttacked = true;
}

// With no enemy front the distance is infinite, so every "near enough" test fails without a case
// of its own.
float InfiniteAutopilot::NearestEnemyAhead() const {
    const std::optional<platform::Vector3> front = FrontOfSide(GetWorld(), VIRUS);
    return front ? front->z : std::numeric_limits<float>::infinity();
}

// Called every frame while the level is won, and does at most one thing each time. The chest comes
// first: the victory menu is not touched while the chest menu is active.
void InfiniteAutopilot::AfterVictory() {
    InfinitiGameMng* mode = Mode();
    if (!mode) return;
    GameObject* chestObject = mode->mChestMenu.Get();
    auto* chest = chestObject && chestObject->ActiveSelf()
                      ? chestObject->GetComponent<InfinitiBattleChestMenu>()
                      : nullptr;
    if (chest) {
        if (chest->IsOpen()) {
            // An open chest is claimed only when its button shows; until then the frame passes
            // without action.
            if (Shown(chest->mClaimBtn)) chest->OnClaim();
        } else if (chest->IsWatching()) {
            return;
        } else if (UseVideos() && VideoReady()) {
            chest->OnOpen();
        } else {
            chest->OnSkip();
        }
        return;
    }
    GameObject* victoryObject = mode->mVictoryMenu.Get();
    auto* victory = victoryObject && victoryObject->ActiveSelf()
                        ? victoryObject->GetComponent<InfinitiVictoryMenu>()
                        : nullptr;
    if (!victory) return;
    // Claiming and moving on fall in different frames, so the next level is asked for only after
    // the menu reports the reward as claimed.
    if (victory->IsClaimed()) {
        mode->SetNextLvl();
    } else if (Shown(victory->mClaimBtn)) {
        victory->OnClaim();
    }
}
