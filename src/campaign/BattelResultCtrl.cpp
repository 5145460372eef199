// The victory popup: statistics, stars, the chest's opening task, the reward entries and the claims.
#include "campaign/BattelResultCtrl.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "campaign/BattlefieldMng.h"
#include "campaign/GamePlay.h"
#include "catalogue/ArmyConfig.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/BattleReward.h"
#include "profile/CampaignProgress.h"
#include "profile/GlobalDefine.h"
#include "profile/PlayerProfile.h"
#include "services/AdsServiceMng.h"
#include "widgets/MenuNavigation.h"

namespace {

using platform::ChildAt;
using platform::ComponentOn;
using platform::FindDescendant;
using platform::SetShown;

using platform::GameObject;

// Carries a won battle from its result to the paid reward. SetDetailInfor, InitReward and SetStar
// take in the figures, OnEnter resets the popup, and a chain of tweens reveals the lines, the
// stars and the reward section. Opening the chest starts a coroutine that lists items, cash and
// freshly drawn cards before it shows the claim layer. The claims pay through GrantReward from the
// stored reward, the drawn cards and mRewardMultiplier, not from the texts on screen. InitReward
// must therefore come before the chest is opened, and the chest before a claim, or the cards are
// missing.
constexpr platform::Color STAR_EARNED{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Color STAR_MISSED{0.2549f, 0.2549f, 0.2549f, 1.0f};  ///< 65/255 grey
constexpr platform::Vector3 HALF_SIZE{0.5f, 0.5f, 1.0f};
constexpr platform::Vector3 FULL_SIZE{1.0f, 1.0f, 1.0f};
/// Tells the main menu to start the troop-unlock tutorial once the second battle is reached.
constexpr const char* UNLOCK_TUTORIAL_KEY = "UnlockLevel1";
constexpr int UNLOCK_TUTORIAL_BATTLE = 2;

/// The star's shine is its first child.
void SetStarLook(platform::ui::Image* star, bool earned) {
    if (!star) return;
    // A missed star stays visible in dark grey; only its shine is switched off.
    star->mColor = earned ? STAR_EARNED : STAR_MISSED;
    if (GameObject* shine = ChildAt(star->GetGameObject(), 0)) shine->SetActive(earned);
}

// Returns a reference, so the fallback for an unknown troop is a static string that outlives the
// call.
const std::string& SpriteOfTroop(int troopId) {
    static const std::string none;
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    return troop ? troop->GetSpritePath() : none;
}

}  // namespace

// Lists the scene references and settings only. The reward, the cash bonus, the star count and the
// multiplier are set while the game runs.
void BattelResultCtrl::Describe(platform::FieldSet<BattelResultCtrl>& f) {
    f.Field("m1star", &BattelResultCtrl::m1star)
        .Field("m2star", &BattelResultCtrl::m2star)
        .Field("m3star", &BattelResultCtrl::m3star)
        .Field("mBossKillTxt", &BattelResultCtrl::mBossKillTxt)
        .Field("mEneyKillTxt", &BattelResultCtrl::mEneyKillTxt)
        .Field("mTroopDieTxt", &BattelResultCtrl::mTroopDieTxt)
        .Field("mRewardContent", &BattelResultCtrl::mRewardContent)
        .Field("mItemRewardTemplate", &BattelResultCtrl::mItemRewardTemplate)
        .Field("mCardRewardPref", &BattelResultCtrl::mCardRewardPref)
        .Field("mStarsObj", &BattelResultCtrl::mStarsObj)
        .Field("mDetailLayer", &BattelResultCtrl::mDetailLayer)
        .Field("mButtonLayer", &BattelResultCtrl::mButtonLayer)
        .Field("mRewardLayer", &BattelResultCtrl::mRewardLayer)
        .Field("listCardConfig", &BattelResultCtrl::listCardConfig)
        .Field("timeDelayDisplayR", &BattelResultCtrl::timeDelayDisplayR)
        .Field("chestAnim", &BattelResultCtrl::chestAnim)
        .Field("chestLayer", &BattelResultCtrl::chestLayer)
        .Field("rewardsLayer", &BattelResultCtrl::rewardsLayer)
        .Field("chectOpenVFX", &BattelResultCtrl::chectOpenVFX)
        .Field("OpenBtn", &BattelResultCtrl::OpenBtn)
        .Field("claimBtnLayer", &BattelResultCtrl::claimBtnLayer)
        .Field("listChestSprite", &BattelResultCtrl::listChestSprite)
        .Field("commonFrame", &BattelResultCtrl::commonFrame)
        .Field("RareFrame", &BattelResultCtrl::RareFrame)
        .Field("epicFrame", &BattelResultCtrl::epicFrame)
        .Field("legendFrame", &BattelResultCtrl::legendFrame);
}

void BattelResultCtrl::Start() {
    // This may leave the reference empty; PlayRewardAds then asks for the service again.
    mAdsService.Reset(GameFeatures::AdsServiceMng::Instance());
    BindButton(OPEN_BUTTON, &BattelResultCtrl::OnclickOpen);
    BindButton(CLAIM_BUTTON, &BattelResultCtrl::ClaimReward);
    BindButton(NEXT_BUTTON, &BattelResultCtrl::NextLevel);
    BindButton(VIDEO_BUTTON, &BattelResultCtrl::PlayRewardAds);
    BindButton(CLAIM_DOUBLE_BUTTON, &BattelResultCtrl::UpdateRewardValue);
}

// Ties a named button below this popup to a method. A button missing from the layout is skipped,
// so layouts may leave some out.
void BattelResultCtrl::BindButton(const char* name, void (BattelResultCtrl::*action)()) {
    if (auto* button = ComponentOn<platform::ui::Button>(FindDescendant(GetGameObject(), name))) {
        button->AddListener([this, action] { (this->*action)(); });
    }
}

// ---- What the end of the battle hands over ---------------------------------------------------------

void BattelResultCtrl::SetDetailInfor(int bosskill, int enemykill, int troopkill) {
    if (auto* text = mBossKillTxt.Get()) text->mText = "Bosses Killed: " + std::to_string(bosskill);
    if (auto* text = mEneyKillTxt.Get()) text->mText = "Enemies Killed: " + std::to_string(enemykill);
    if (auto* text = mTroopDieTxt.Get()) text->mText = "Troops Die: " + std::to_string(troopkill);
}

void BattelResultCtrl::InitReward(const battleConfig::RewardConfig& reward, int cashReward) {
    // Kept for two later readers: OpenChest lists it and GrantReward pays it.
    rewardConfig = reward;
    cashBonus = cashReward;
    // Cards drawn for an earlier battle must go, or a claim made before the new chest is opened
    // would pay them again.
    cardsReward.clear();
    const int type = reward.mChestType;
    // A type without a picture, such as -1 for no chest, leaves the old sprite. The reward and the
    // bonus are already stored by then.
    if (type < 0 || static_cast<std::size_t>(type) >= listChestSprite.size()) return;
    if (auto* picture =
            chestAnim ? chestAnim->GetGameObject().GetComponent<platform::ui::Image>() : nullptr) {
        picture->mSprite = listChestSprite[static_cast<std::size_t>(type)];
    }
}

void BattelResultCtrl::SetStar(int num) {
    // A victory is worth at least one star: 0 becomes 1 and 5 becomes 3. FlyStarsIn relies on this
    // range when it indexes its three places.
    mStarCount = std::clamp(num, 1, 3);
    SetStarLook(m1star.Get(), true);
    SetStarLook(m2star.Get(), num >= 2);
    SetStarLook(m3star.Get(), num >= 3);
}

// ---- Entering and the reveal -----------------------------------------------------------------------

void BattelResultCtrl::OnEnter() {
    // A popup hidden while its chest opened left the task stopped half-way.
    if (mOpening != 0) StopCoroutine(mOpening);
    // A stopped task never reaches its own reset of this handle, and OnclickOpen would refuse to
    // open the chest while it is not 0.
    mOpening = 0;
    GetGameObject().SetActive(true);
    MenuNavigator::PlayMenuTrasition(&GetGameObject(), E_ANIM_VERTICAL_RTL, E_JUMP_IN,
                                     [this] { OnStartAnim(); });
    // What is hidden here comes back in stages: OnStartAnim shows the lines, the stars and the
    // reward layer, OpenChest shows the reward list and the claim layer, and DoubleShownValues
    // shows mButtonLayer.
    SetShown(mStarsObj, false);
    SetShown(mRewardLayer, false);
    SetShown(mButtonLayer, false);
    SetShown(mBossKillTxt, false);
    SetShown(mEneyKillTxt, false);
    SetShown(mTroopDieTxt, false);
    SetShown(OpenBtn, true);
    SetShown(chestLayer, true);
    SetShown(rewardsLayer, false);
    SetShown(claimBtnLayer, false);
    if (auto* video = ComponentOn<platform::ui::Button>(FindDescendant(GetGameObject(), VIDEO_BUTTON))) {
        // DoubleShownValues hides this button after a video, so each new result has to offer it
        // again.
        video->GetGameObject().SetActive(true);
    }
    if (platform::Animator* anim = chestAnim.Get()) anim->SetBool("opened", false);
    // The popup object is used again, so a doubling earned last time must not apply to this
    // reward.
    mRewardMultiplier = 1;
    ClearUI();
    ShowCampaignEnd();
}

// Sets the title and the label of the next button for this battle, and restores the ordinary texts
// when the special ones do not apply.
void BattelResultCtrl::ShowCampaignEnd() {
    auto* title = ComponentOn<platform::ui::Text>(FindDescendant(GetGameObject(), TITLE_TEXT));
    GameObject* nextButton = FindDescendant(GetGameObject(), NEXT_BUTTON);
    auto* next =
        nextButton ? ComponentOn<platform::ui::Text>(FindDescendant(*nextButton, LABEL_TEXT)) : nullptr;
    // The layout's own title and size are saved once, before the first overwrite. A font size of 0
    // means they have not been saved yet.
    if (title && mVictoryFont == 0) {
        mVictoryTitle = title->mText;
        mVictoryFont = title->mFontSize;
    }
    if (next && mNextLabel.empty()) mNextLabel = next->mText;
    const bool complete = playerProfile::IsCampaignComplete(playerProfile::PlayerProfile::Instance());
    const auto* battle = BattlefieldComponent::BattlefieldMng::Instance();
    // The title needs more than a finished campaign: the battle just won must be the last one.
    // Replaying battle 3 after the end shows the normal title, but the button still says "Replay".
    const bool lastWon = complete && battle && battle->mCurentLevelId == playerProfile::LastCampaignBattle();
    if (title) {
        title->mText = lastWon ? "Campaign complete!" : mVictoryTitle;
        title->mFontSize = lastWon ? CAMPAIGN_COMPLETE_FONT : mVictoryFont;
    }
    if (next) next->mText = complete ? "Replay" : mNextLabel;
}

// Shows an object at half size and lets it grow to full size, then runs the next step.
void BattelResultCtrl::GrowIn(GameObject* object, float seconds, std::function<void()> next) {
    if (!object) {
        // A part missing from the layout must not stop the reveal, so the next step runs at once.
        if (next) next();
        return;
    }
    object->SetActive(true);
    object->GetTransform().SetLocalScale(HALF_SIZE);
    platform::Tween::ScaleTo(*object, FULL_SIZE, seconds, platform::Ease::OutBack)
        .OnComplete(std::move(next));
}

void BattelResultCtrl::OnStartAnim() {
    // Turns a reference to a component into its object, or null, which GrowIn accepts.
    const auto objectOf = [](const auto& ref) -> GameObject* {
        return ref ? &ref->GetGameObject() : nullptr;
    };
    GameObject* boss = objectOf(mBossKillTxt);
    GameObject* enemies = objectOf(mEneyKillTxt);
    GameObject* troops = objectOf(mTroopDieTxt);
    // Each step starts in the completion of the one before, so the order is bosses, enemies,
    // troops, then stars and reward layer.
    GrowIn(boss, REVEAL_LINE_SECONDS, [this, enemies, troops] {
        GrowIn(enemies, REVEAL_LINE_SECONDS, [this, troops] {
            GrowIn(troops, REVEAL_LINE_SECONDS, [this] {
                // The flying stars are children of the stars' holder, so they grow along with it
                // while they set off.
                FlyStarsIn();
                GrowIn(mStarsObj.Get(), REVEAL_SECTION_SECONDS,
                       [this] { GrowIn(mRewardLayer.Get(), REVEAL_SECTION_SECONDS, nullptr); });
            });
        });
    });
}

// ---- The stars' flight -----------------------------------------------------------------------------

void BattelResultCtrl::FlyStarsIn() {
    GameObject* holder = mStarsObj.Get();
    if (!holder) return;
    for (GameObject* flying : holder->GetTransform().Children()) {
        if (flying->Name() == FLYING_STAR) GetWorld().Destroy(*flying);
    }
    const std::array<platform::ui::Image*, 3> places{m1star.Get(), m2star.Get(), m3star.Get()};
    for (int i = 0; i < mStarCount; ++i) {
        platform::ui::Image* place = places[static_cast<std::size_t>(i)];
        if (!place) continue;
        // SetStar has already lit the earned places. They are darkened again so that each lights
        // up only when its star lands; the places beyond mStarCount keep their missed look.
        SetStarLook(place, false);
        // The stars leave one after another: with three of them the delays are 0, one and two
        // times STAR_FLIGHT_GAP.
        FlyStar(i, *place, static_cast<float>(i) * STAR_FLIGHT_GAP);
    }
}

void BattelResultCtrl::FlyStar(int index, platform::ui::Image& place, float delay) {
    auto* placeRect = place.GetGameObject().GetComponent<platform::ui::RectTransform>();
    GameObject* holder = mStarsObj.Get();
    // Without a rectangle or a holder there is no path to fly, so the star lights up at once and
    // the delay is dropped.
    if (!placeRect || !holder) {
        LandStar(index);
        return;
    }
    GameObject& star = GetWorld().CreateObject(FLYING_STAR, holder);
    auto& rect = star.AddComponent<platform::ui::RectTransform>();
    // The copy takes over the anchors and the pivot of its place, so the place's anchored position
    // can serve directly as the end of the flight.
    rect.mAnchorMin = placeRect->mAnchorMin;
    rect.mAnchorMax = placeRect->mAnchorMax;
    rect.mPivot = placeRect->mPivot;
    rect.mSizeDelta = placeRect->mSizeDelta;
    // They set off spread a little wider than their places, so the three paths converge.
    const platform::Vector2 to = placeRect->mAnchoredPosition;
    // Places at x -100, 0 and 100 give starting points at -160, 0 and 160, each raised by
    // STAR_FLIGHT_RISE.
    const platform::Vector3 from{to.x * 1.6f, to.y + STAR_FLIGHT_RISE, 0.0f};
    rect.mAnchoredPosition = {from.x, from.y};
    auto& image = star.AddComponent<platform::ui::Image>();
    image.mSprite = place.mSprite;
    image.mPreserveAspect = place.mPreserveAspect;
    image.mColor = STAR_EARNED;
    // The star is only decoration and must not catch taps meant for the buttons.
    image.mRaycastTarget = false;
    star.GetTransform().SetLocalScale({STAR_FLIGHT_SCALE, STAR_FLIGHT_SCALE, 1.0f});

    // The star can be destroyed in mid-flight, for instance when FlyStarsIn clears leftovers, so
    // the callbacks hold references they can test instead of raw pointers.
    const platform::Ref<platform::ui::RectTransform> rectRef(&rect);
    const platform::Ref<GameObject> starRef(&star);
    // Scaling and moving share the same delay, duration and easing, so the star reaches its size
    // just as it reaches its place.
    platform::Tween::ScaleTo(star, FULL_SIZE, STAR_FLIGHT_SECONDS, platform::Ease::InQuad).SetDelay(delay);
    platform::Tween::Value(
        from, platform::Vector3{to.x, to.y, 0.0f}, STAR_FLIGHT_SECONDS,
        [rectRef](platform::Vector3 p) {
            if (platform::ui::RectTransform* r = rectRef.Get()) r->mAnchoredPosition = {p.x, p.y};
        },
        platform::Ease::InQuad)
        .SetDelay(delay)
        .SetTarget(star)
        .OnComplete([this, index, starRef] {
            // The copy is removed before the place lights up, so that two stars do not lie on top
            // of each other.
            if (GameObject* landed = starRef.Get()) GetWorld().Destroy(*landed);
            LandStar(index);
        });
}

void BattelResultCtrl::LandStar(int index) {
    const std::array<platform::ui::Image*, 3> places{m1star.Get(), m2star.Get(), m3star.Get()};
    // The clamp keeps the access inside the three places for any index.
    platform::ui::Image* place = places[static_cast<std::size_t>(std::clamp(index, 0, 2))];
    if (!place) return;
    SetStarLook(place, true);
    GameObject& object = place->GetGameObject();
    // The place jumps to the punch size and springs back to full size, which marks the landing.
    object.GetTransform().SetLocalScale({STAR_LAND_PUNCH, STAR_LAND_PUNCH, 1.0f});
    platform::Tween::ScaleTo(object, FULL_SIZE, REVEAL_SECTION_SECONDS, platform::Ease::OutBack);
    // The star sounds must be numbered in a row from SOUND_STAR_1: the third star, index 2, plays
    // SOUND_STAR_1 + 2.
    PlaySound(BattleSoundPlayer::SOUND_STAR_1 + std::clamp(index, 0, 2));
}

void BattelResultCtrl::PlaySound(int sound) const {
    // The search includes inactive objects. Without a player or its component the popup just stays
    // silent.
    GameObject* player = GetWorld().FindIncludingInactive("SoundPlayer");
    if (auto* sounds = player ? player->GetComponent<BattleSoundPlayer>() : nullptr) sounds->PlaySound(sound);
}

// ---- Opening the chest -----------------------------------------------------------------------------

void BattelResultCtrl::OnclickOpen() {
    // A handle other than 0 means that the chest is opening, so a second tap starts no second task
    // and no entry is listed twice.
    if (mOpening != 0) return;
    mOpening = StartCoroutine(OpenChest());
}

// Runs in steps with pauses between them. OnEnter may stop it at any of these pauses, which is why
// OnEnter sets up every layer again instead of relying on the end of this task.
platform::Routine BattelResultCtrl::OpenChest() {
    if (platform::Animator* anim = chestAnim.Get()) anim->SetBool("opened", true);
    SetShown(OpenBtn, false);
    co_await platform::Delay{CHEST_OPEN_MS};

    if (platform::ParticleEffect* burst = chectOpenVFX.Get()) {
        burst->GetGameObject().SetActive(true);
        burst->Play();
    }
    co_await platform::Delay{CHEST_BURST_MS};

    SetShown(chestLayer, false);
    SetShown(rewardsLayer, true);
    co_await platform::Delay{timeDelayDisplayR};

    // The loop pauses between entries while it walks rewardConfig, so InitReward must not replace
    // the reward until the chest has finished opening.
    for (const auto& [itemId, amount] : rewardConfig.mRewards) {
        // GrantReward puts the amount through the same function, so the number shown is the number
        // paid before any doubling.
        AddItemEntry(itemId, playerProfile::BattleRewardAmount(itemId, amount), false);
        co_await platform::Delay{timeDelayDisplayR};
    }
    co_await platform::Delay{timeDelayDisplayR};
    if (cashBonus != 0) AddItemEntry(playerProfile::ITEM_CASH, cashBonus, true);

    // A chest type of -1 means no chest, and cardsReward stays as InitReward left it, empty.
    if (rewardConfig.mChestType != -1) {
        const int battle = playerProfile::PlayerProfile::Instance().mCurrentBattleID;
        // The random draw happens once and its result is stored. GrantReward pays these same
        // cards; drawing again there would give others than those shown.
        cardsReward = cardDraw::CountCards(cardDraw::BattleChestCards(
            rewardConfig.mChestType, battle, listCardConfig, platform::Random::Shared()));
        for (const auto& [troopId, count] : cardsReward) {
            AddCardEntry(troopId, count);
            co_await platform::Delay{timeDelayDisplayR};
        }
    }
    // The claim layer appears only after the last entry, when cardsReward is complete.
    SetShown(claimBtnLayer, true);
    mOpening = 0;
}

GameObject* BattelResultCtrl::AddItemEntry(int itemId, int amount, bool bonus) {
    // The copy is placed directly in the reward list, where ClearUI and DoubleShownValues find it
    // later. If it cannot be made, the entry is left out and the amount is still paid.
    GameObject* entry = platform::Resources::Instantiate(mItemRewardTemplate, mRewardContent.Get());
    if (!entry) return nullptr;
    entry->SetActive(true);
    if (auto* icon = ComponentOn<platform::ui::Image>(FindDescendant(*entry, "Icon"))) {
        icon->mSprite = std::string(globalDefine::GlobalDefine::GetIconPathByID(itemId));
    }
    if (auto* value = ComponentOn<platform::ui::Text>(FindDescendant(*entry, "Text_Value"))) {
        // Must stay a plain number: DoubleShownValues reads this text back and skips anything with
        // other characters in it.
        value->mText = std::to_string(amount);
    }
    if (GameObject* mark = FindDescendant(*entry, "Bonus")) mark->SetActive(bonus);
    return entry;
}

void BattelResultCtrl::AddCardEntry(int troopId, int count) {
    GameObject* entry = platform::Resources::Instantiate(mCardRewardPref, mRewardContent.Get());
    if (!entry) return;
    entry->SetActive(true);
    // The frame sits on the entry itself, while the picture and the count are its first and second
    // child. Reordering the children of the prefab would break the two lookups below.
    SetCardFrame(troopId, *entry);
    if (auto* picture = ComponentOn<platform::ui::Image>(ChildAt(*entry, 0)))
        picture->mSprite = SpriteOfTroop(troopId);
    if (auto* number = ComponentOn<platform::ui::Text>(ChildAt(*entry, 1)))
        number->mText = std::to_string(count);
}

void BattelResultCtrl::SetCardFrame(int troopId, GameObject& entry) const {
    const std::string* frame = cardDraw::FrameOf(troopId, commonFrame, RareFrame, epicFrame, legendFrame);
    // The frame of the prefab stays when FrameOf returns null or the entry has no image.
    if (auto* image = entry.GetComponent<platform::ui::Image>(); image && frame) image->mSprite = *frame;
}

void BattelResultCtrl::ClearUI() {
    GameObject* content = mRewardContent.Get();
    if (!content) return;
    // Copied first: destroying detaches children from the list being walked.
    const std::vector<GameObject*> entries = content->GetTransform().Children();
    for (GameObject* entry : entries) {
        // Hidden before it is destroyed, so the old entry is out of sight whenever the removal
        // takes effect.
        entry->SetActive(false);
        GetWorld().Destroy(*entry);
    }
}

// ---- Claims ----------------------------------------------------------------------------------------

GamePlay* BattelResultCtrl::FindGamePlay() const {
    return ComponentOn<GamePlay>(GetWorld().FindIncludingInactive("GamePlay"));
}

// Adds everything to the profile and saves it. It keeps no record of having paid, so it is to be
// called once for each result.
void BattelResultCtrl::GrantReward() {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    playerProfile::Inventory& inventory = profile.GetInventoryProfile();
    // After the video the list shows doubled amounts, and whichever claim the player taps pays them.
    for (const auto& [itemId, amount] : rewardConfig.mRewards)
        inventory.AddItem(itemId, mRewardMultiplier * playerProfile::BattleRewardAmount(itemId, amount));
    // Cards are paid as counted; the multiplier applies to items and cash only.
    for (const auto& [troopId, count] : cardsReward) profile.GetArmyProfile().AddCard(troopId, count);
    if (cashBonus > 0) inventory.AddItem(playerProfile::ITEM_CASH, mRewardMultiplier * cashBonus);
    // The stored key is written only while it is still 0, so a value set later by other code is
    // not overwritten when this battle is won again.
    if (profile.mCurrentBattleID == UNLOCK_TUTORIAL_BATTLE &&
        platform::Preferences::GetInt(UNLOCK_TUTORIAL_KEY) == 0) {
        platform::Preferences::SetInt(UNLOCK_TUTORIAL_KEY, 1);
    }
    // One save after all the additions puts items, cards and cash on record together, before the
    // claims leave the popup.
    profile.SaveProfile();
}

void BattelResultCtrl::ClaimReward() {
    // Paid before the scene is left, and paid even when no GamePlay object is found.
    GrantReward();
    if (GamePlay* play = FindGamePlay()) play->BackToHome();
}

void BattelResultCtrl::NextLevel() {
    // The same payment as ClaimReward; only the way out differs.
    GrantReward();
    if (GamePlay* play = FindGamePlay()) play->NextBattle();
}

void BattelResultCtrl::PlayRewardAds() {
    GameFeatures::AdsServiceMng* ads = mAdsService.Get();
    // Start may have run before the service existed, so it is looked up again here.
    if (!ads) ads = GameFeatures::AdsServiceMng::Instance();
    if (!ads) {
        platform::log::Debug("result: no advertising manager for the doubling video");
        return;
    }
    // The multiplier does not change when the video starts, only when the callback reports it as
    // earned. A video broken off just brings the music back and leaves the reward single.
    ads->ShowRewardVideoForReward(*this, DOUBLE_DELAY_SECONDS, [this](bool earned) {
        platform::log::Debug("result: rewarded video ended (earned " + std::to_string(earned) + ")");
        if (earned) {
            DoubleShownValues();
        } else if (auto* music =
                       ComponentOn<BattleMusicPlayer>(GetWorld().FindIncludingInactive("BgMusicPlayer"))) {
            music->ResumseSound();
        }
    });
}

// Doubles the numbers on screen and the multiplier used for paying; nothing is added to the
// profile yet.
void BattelResultCtrl::DoubleShownValues() {
    // Doubled once: a second answer (a service that let two shows through) changes nothing.
    if (mRewardMultiplier != 1) return;
    // Must agree with the literal 2 used for the texts below, so change both together: a shown 50
    // becomes 100, and GrantReward has to pay 2 times 50.
    mRewardMultiplier = REWARD_MULTIPLIER_AFTER_VIDEO;
    if (GameObject* content = mRewardContent.Get()) {
        for (GameObject* entry : content->GetTransform().Children()) {
            auto* value = ComponentOn<platform::ui::Text>(FindDescendant(*entry, "Text_Value"));
            if (!value) continue;
            int shown = 0;
            const std::string& text = value->mText;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
            // The text is replaced only if all of it was read as a number: "50" becomes "100",
            // while "50x" or an empty text stays.
            if (error == std::errc() && end == text.data() + text.size())
                value->mText = std::to_string(shown * 2);
        }
    }
    if (GamePlay* play = FindGamePlay()) play->X_RewardValue = REWARD_MULTIPLIER_AFTER_VIDEO;
    if (auto* music = ComponentOn<BattleMusicPlayer>(GetWorld().FindIncludingInactive("BgMusicPlayer")))
        music->ResumseSound();
    if (auto* video = ComponentOn<platform::ui::Button>(FindDescendant(GetGameObject(), VIDEO_BUTTON))) {
        // The offer is used up for this result; OnEnter brings the button back for the next.
        video->GetGameObject().SetActive(false);
    }
    SetShown(mButtonLayer, true);
}

// Bound to CLAIM_DOUBLE_BUTTON. It changes no amounts itself, because DoubleShownValues has
// already raised the multiplier that GrantReward applies.
void BattelResultCtrl::UpdateRewardValue() {
    // The doubled claim pays the same list as the others, the chest's cards included.
    GrantReward();
    if (GamePlay* play = FindGamePlay()) {
        // Set back to 1 before leaving, so the value raised by DoubleShownValues does not outlast
        // this claim.
        play->X_RewardValue = 1;
        play->BackToHome();
    }
}
