// The infinite mode's roster: base troop choice, rolls and their price, placement, reinforcements.
#include "infinite/PlayerTroopMng.h"

#include <algorithm>

#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "infinite/InfiniteScreens.h"
#include "infinite/InfinitiGameMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/io/Log.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"

using platform::ChildAt;
using platform::GameObject;
using platform::SetShown;
using platform::Vector3;

namespace {

// Keeps the player's side of an infinite run: which troops are chosen, rolled, offered and put on
// the field. Rolling fills the mRandomTroop fields and raises mIsGeneratedRandomTroop; StartBattle
// does nothing without that flag and lowers it after placing the group. Base troops join only at
// the first placement of a run, guarded by mIsGeneratedBasetroop until RestartInfinitiBattle
// clears it. Reinforcements keep their own fields, filled when the offer is shown and spent after
// its video. SpawnTroop does the placing in all these cases, and ResetRandomTroop gives the free
// rolls back.
void SetSprite(GameObject* object, const std::string& sprite) {
    if (auto* image = object ? object->GetComponent<platform::ui::Image>() : nullptr) image->mSprite = sprite;
}

// An id without a configuration gives an empty path, so callers need no null check.
std::string IconOf(int troopId) {
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    return troop ? troop->GetSpritePath() : std::string();
}

}  // namespace

// Scene settings and references only: the level, the roll counter and the rolled group are left
// out, since they are run state set by code.
void PlayerTroopMng::Describe(platform::FieldSet<PlayerTroopMng>& f) {
    f.Field("mPlayerBaseTroops", &PlayerTroopMng::mPlayerBaseTroops)
        .Field("mListTroopBtn", &PlayerTroopMng::mListTroopBtn)
        .Field("mBaseTroopTxt", &PlayerTroopMng::mBaseTroopTxt)
        .Field("mBaseTroopPanel", &PlayerTroopMng::mBaseTroopPanel)
        .Field("mRandomTroopPanel", &PlayerTroopMng::mRandomTroopPanel)
        .Field("mRandomTroopObj", &PlayerTroopMng::mRandomTroopObj)
        .Field("mRandomTroopLvlObj", &PlayerTroopMng::mRandomTroopLvlObj)
        .Field("mRandomTroopNumObj", &PlayerTroopMng::mRandomTroopNumObj)
        .Field("mUnknowSpriteTroop", &PlayerTroopMng::mUnknowSpriteTroop)
        .Field("mRollBtn", &PlayerTroopMng::mRollBtn)
        .Field("mRollVFX", &PlayerTroopMng::mRollVFX)
        .Field("LIMIT_ROLL", &PlayerTroopMng::LIMIT_ROLL)
        .Field("mReinforObj", &PlayerTroopMng::mReinforObj)
        .Field("mReinForeImg", &PlayerTroopMng::mReinForeImg)
        .Field("mReinforLvl", &PlayerTroopMng::mReinforLvl)
        .Field("mReinforNum", &PlayerTroopMng::mReinforNum)
        .Field("mBattleBtn", &PlayerTroopMng::mBattleBtn)
        .Field("mPlayerCommander", &PlayerTroopMng::mPlayerCommander)
        .Field("mSpawnTroopPos", &PlayerTroopMng::mSpawnTroopPos)
        .Field("mProfileInve", &PlayerTroopMng::mProfileInve)
        .Field("mInfinitiGameMng", &PlayerTroopMng::mInfinitiGameMng);
}

void PlayerTroopMng::Start() {
    mCurrentLvl = 1;
    mTotalBaseTroop = mPlayerBaseTroops;
    infiniteScreens::SetText(mBaseTroopTxt.Get(), CHOOSE_TEXT);
    BindButtons();
    ResetRandomTroop();
    // Selects button 0 and darkens the others, so a run can start without the player choosing a
    // base troop.
    PlayerChooseBaseTroop(0);
}

void PlayerTroopMng::BindButtons() {
    for (std::size_t i = 0; i < mListTroopBtn.size(); ++i) {
        // Copied for each button: the handler runs long after the loop, when the loop variable no
        // longer exists. The button's position in the list is the troop id.
        const int troopId = static_cast<int>(i);
        infiniteScreens::OnClick(mListTroopBtn[i].Get(), [this, troopId] { PlayerChooseBaseTroop(troopId); });
    }
    infiniteScreens::OnClick(mRollBtn.Get(), [this] { GenerateRandomTroop(); });
    infiniteScreens::OnClick(platform::FindChild(mReinforObj.Get(), "WatchBtn"),
                             [this] { OnPlayReinforAds(); });
}

platform::ui::Text* PlayerTroopMng::TextOf(const platform::Ref<GameObject>& object) const {
    return infiniteScreens::TextOn(object.Get());
}

// ---- The base troop --------------------------------------------------------------------------------

void PlayerTroopMng::PlayerChooseBaseTroop(int troopId) {
    // An id without a button is ignored and the earlier choice stays.
    if (troopId < 0 || troopId >= static_cast<int>(mListTroopBtn.size())) return;
    mPlayerBaseTroopId = troopId;
    for (std::size_t i = 0; i < mListTroopBtn.size(); ++i) {
        GameObject* button = mListTroopBtn[i].Get();
        auto* image = button ? button->GetComponent<platform::ui::Image>() : nullptr;
        if (!image) continue;
        // The chosen button keeps its full colour; the others are dimmed to 80/255, about 0.31 on
        // each channel, with alpha left at 1.
        const float shade = static_cast<int>(i) == troopId ? 1.0f : 80.0f / 255.0f;
        image->mColor = platform::Color{shade, shade, shade, 1.0f};
    }
}

// ---- Rolls -----------------------------------------------------------------------------------------

void PlayerTroopMng::GenerateRandomTroop() {
    playerProfile::Inventory& inventory = playerProfile::PlayerProfile::Instance().GetInventoryProfile();
    // Decided before the counter goes up. With LIMIT_ROLL at 2, the rolls made at counts 0 and 1
    // are free, and the one at count 2 costs 10 cash.
    const bool paid = mNumOfRoll >= LIMIT_ROLL;
    // The button is disabled below the price; a roll asked for another way is refused the same.
    if (paid && inventory.GetQuantityById(playerProfile::ITEM_CASH) < ROLL_CASH) {
        infiniteScreens::ShowConfirm(GetWorld(), "You don't have enough cash.");
        return;
    }
    const infiniteRules::TroopGroup roll = infiniteRules::RollTroop(platform::Random::Shared(), mCurrentLvl);
    // Overwrites the earlier roll, so only the latest group can be placed. These fields, not the
    // texts on screen, are what StartBattle reads.
    mNumOfRandomTroop = roll.count;
    mLvlOfRandomTroop = roll.level;
    mRandomTroopID = roll.troopId;
    ShowRoll(roll);
    mIsGeneratedRandomTroop = true;
    if (GameObject* vfx = mRollVFX.Get()) {
        if (auto* effect = vfx->GetComponent<platform::ParticleEffect>()) effect->Play();
    }
    if (paid) {
        inventory.AddItem(playerProfile::ITEM_CASH, -ROLL_CASH);
        infiniteScreens::CountUp(infiniteScreens::Counters(GetWorld(), mProfileInve),
                                 playerProfile::ITEM_CASH, -ROLL_CASH);
    }
    ++mNumOfRoll;
    // Tested after the increment, so the price tag appears as soon as the last free roll is used,
    // before the player presses again.
    if (mNumOfRoll >= LIMIT_ROLL) {
        ShowRollButton(true);
        // Read after the payment, and true from 10 cash upwards. With 19 cash, a paid roll leaves
        // 9 and the button goes dead; with 20 it leaves 10 and stays live.
        infiniteScreens::SetInteractable(mRollBtn.Get(),
                                         inventory.GetQuantityById(playerProfile::ITEM_CASH) > ROLL_CASH - 1);
    }
}

void PlayerTroopMng::ShowRoll(const infiniteRules::TroopGroup& roll) {
    SetShown(mRandomTroopLvlObj, true);
    SetShown(mRandomTroopNumObj, true);
    SetSprite(mRandomTroopObj.Get(), IconOf(roll.troopId));
    infiniteScreens::SetText(TextOf(mRandomTroopLvlObj), "Lvl " + std::to_string(roll.level));
    infiniteScreens::SetText(TextOf(mRandomTroopNumObj), std::to_string(roll.count));
}

// Children are found by position: the label must stay child 0 and the price tag child 1. The tag
// shows only while rolls cost cash.
void PlayerTroopMng::ShowRollButton(bool reRoll) {
    GameObject* button = mRollBtn.Get();
    infiniteScreens::SetText(infiniteScreens::TextOn(ChildAt(button, 0)), reRoll ? "Re-Roll" : "Roll");
    if (GameObject* price = ChildAt(button, 1)) price->SetActive(reRoll);
}

// The old group's id, level and count stay in their fields; lowering the flag is what stops them
// from being placed again. The button is enabled again because a paid roll may have left it
// disabled for lack of cash.
void PlayerTroopMng::ResetRandomTroop() {
    SetSprite(mRandomTroopObj.Get(), mUnknowSpriteTroop);
    SetShown(mRandomTroopLvlObj, false);
    SetShown(mRandomTroopNumObj, false);
    mIsGeneratedRandomTroop = false;
    ShowRollButton(false);
    infiniteScreens::SetInteractable(mRollBtn.Get(), true);
    mNumOfRoll = 0;
}

void PlayerTroopMng::RestartInfinitiBattle() {
    mCurrentLvl = 1;
    // Lets the next StartBattle place base troops again; without it the new run would start with
    // the rolled group alone.
    mIsGeneratedBasetroop = false;
    SetShown(mBaseTroopPanel, true);
    SetShown(mRandomTroopPanel, true);
    SetShown(mBattleBtn, true);
    SetShown(mReinforObj, false);
    ResetRandomTroop();
}

// ---- Placing the army ------------------------------------------------------------------------------

void PlayerTroopMng::StartBattle() {
    // Cleared before the early return, so GetLastPlaced reports 0 when no roll was ready, not the
    // count of an earlier battle.
    mLastPlaced = 0;
    if (!mIsGeneratedRandomTroop) return;
    SetShown(mReinforObj, false);
    SetShown(mBaseTroopPanel, false);
    SetShown(mRandomTroopPanel, false);
    SetShown(mBattleBtn, false);
    mLastPlaced += SpawnTroop(mRandomTroopID, mLvlOfRandomTroop, mNumOfRandomTroop);
    // Base troops are placed once per run, at level 1 whatever the run's level. A rolled group of
    // 4 and 10 base troops make mLastPlaced 14 if all are created.
    if (!mIsGeneratedBasetroop) {
        mTotalBaseTroop = infiniteRules::BaseTroopCount(mPlayerBaseTroopId, mTotalBaseTroop);
        mLastPlaced += SpawnTroop(mPlayerBaseTroopId, 1, mTotalBaseTroop);
        mIsGeneratedBasetroop = true;
    }
    // The reference itself is captured and resolved when the delay ends, so the call is skipped if
    // the manager can no longer be found.
    platform::Ref<InfinitiGameMng> mode = mInfinitiGameMng;
    Invoke(
        [mode] {
            if (InfinitiGameMng* m = mode.Get()) m->PlayerActiveDefend(0);
        },
        FORM_UP_DELAY);
    // The roll is used up: the next battle needs a new one.
    mIsGeneratedRandomTroop = false;
}

// Returns how many units were really set up, which may be fewer than asked: one that cannot be
// created, or lacks CharactorBehavior, is skipped. A count of zero or less places none.
int PlayerTroopMng::SpawnTroop(int troopId, int level, int count) {
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(level) : nullptr;
    GameObject* spawn = mSpawnTroopPos.Get();
    // A missing troop, a level without attributes or an absent spawn point all end here, before
    // anything is created; after this check troop is known to be non-null too.
    if (!stats || !spawn) {
        platform::log::Warn("infinite: cannot place troop " + std::to_string(troopId) + " at level " +
                            std::to_string(level));
        return 0;
    }
    const Vector3 at = spawn->GetTransform().Position();
    TheCommanderCtrl* commander = mPlayerCommander.Get();
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        // Only x is random; y and z come from the spawn point, so the units spread along one line.
        // Two units may draw the same x.
        const int x = infiniteRules::Between(platform::Random::Shared(), InfinitiGameMng::SPAWN_X_MIN,
                                             InfinitiGameMng::SPAWN_X_MAX);
        GameObject* object = platform::Resources::Instantiate(troop->GetUnitTemplatePath(),
                                                              {static_cast<float>(x), at.y, at.z},
                                                              spawn->GetTransform().Rotation());
        CharactorBehavior* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
        if (!unit) continue;
        unit->SetUpAttribute(*stats);
        unit->SetTroopID(troopId);
        unit->SetCommander(commander);
        unit->mIsNeedUpdateUI = true;
        if (commander) commander->AddTroop(object);
        unit->SetAtkType(AtkTypeForRange(stats->mAtkRange));
        unit->SetupLevel(level);
        object->GetTransform().SetParent(nullptr, true);
        ++placed;
    }
    return placed;
}

// ---- Reinforcements --------------------------------------------------------------------------------

bool PlayerTroopMng::IsReinforcementOffered() const {
    // The panel's own active flag is the state of the offer, so hiding the panel also withdraws
    // the offer.
    const GameObject* offer = mReinforObj.Get();
    return offer && offer->ActiveSelf();
}

void PlayerTroopMng::ShowRienforement() {
    const infiniteRules::TroopGroup group =
        infiniteRules::DrawReinforcement(platform::Random::Shared(), mCurrentLvl);
    // Kept until the video ends, so the troops that arrive are the ones the panel showed, even if
    // the run's level has changed since.
    mRITroopId = group.troopId;
    mRITroopCount = group.count;
    mRITroopLvl = group.level;
    SetSprite(mReinForeImg.Get(), IconOf(group.troopId));
    infiniteScreens::SetText(mReinforLvl.Get(), "Lvl " + std::to_string(group.level));
    infiniteScreens::SetText(mReinforNum.Get(), std::to_string(group.count));
    mReinforWatching = false;
    GameObject* offer = mReinforObj.Get();
    if (!offer) return;
    offer->SetActive(true);
    // Set before the tween so that growth starts from 0.2 each time, not from the size left by the
    // last showing. OutBack swells slightly past 0.85 and then settles.
    offer->GetTransform().SetLocalScale({OFFER_SCALE_FROM, OFFER_SCALE_FROM, OFFER_SCALE_FROM});
    platform::Tween::ScaleTo(*offer, {OFFER_SCALE_TO, OFFER_SCALE_TO, OFFER_SCALE_TO}, OFFER_SHOW_SECONDS,
                             platform::Ease::OutBack);
}

void PlayerTroopMng::OnPlayReinforAds() {
    // Refuses a press when nothing is on offer or while a video is already playing. A video that
    // earns nothing clears the flag and leaves the panel up, so the player can try again.
    if (!IsReinforcementOffered() || mReinforWatching) return;
    mReinforWatching = infiniteScreens::PlayRewardedVideo(*this, [this](bool earned) {
        mReinforWatching = false;
        if (earned) Invoke(&PlayerTroopMng::OnReinforcementWatched, REINFORCE_ARRIVAL);
    });
}

void PlayerTroopMng::OnReinforcementWatched() {
    // A video watched to the end pays its troops even when the level started meanwhile.
    GameFeatures::AnalyticsMng::Instance().LogEvent(GameFeatures::analyticsEvent::INFINITY_REINFORCE,
                                                    GameFeatures::analyticsEvent::PARAM_TROOP_COUNT,
                                                    mRITroopCount);
    SetShown(mReinforObj, false);
    SpawnTroop(mRITroopId, mRITroopLvl, mRITroopCount);
    // Comes after SpawnTroop, which has by then added the new units to this commander.
    if (TheCommanderCtrl* commander = mPlayerCommander.Get()) commander->ActiveFrom(0);
}
