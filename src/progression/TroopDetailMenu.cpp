// The troop detail screen.
#include "progression/TroopDetailMenu.h"

#include <functional>
#include <optional>

#include "catalogue/ArmyConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "profile/ArmyRules.h"
#include "profile/PlayerProfile.h"
#include "progression/ProgressionRules.h"
#include "progression/ScreenSupport.h"
#include "progression/TroopDetail3DCtrl.h"
#include "progression/TroopsMenu.h"
#include "progression/TutorialPointer.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsMng.h"

namespace {

using platform::ui::SetText;

using platform::FindChild;
using platform::GameObject;
using platform::SetShown;
using playerProfile::PlayerProfile;

/// Shows a "+" text with the gain, or hides it when there is none.
void ShowGain(const platform::Ref<platform::ui::Text>& text, bool higher, const std::string& gain) {
    // Without a gain the old text stays in place but unseen, so the caller may pass a meaningless
    // or negative difference.
    SetShown(text, higher);
    if (higher) SetText(text, "+" + gain);
}

// The panel is whatever object holds the caption; null when the caption is unset or has no parent.
GameObject* TroopCaptionPanel(const platform::Ref<platform::ui::Text>& caption) {
    platform::ui::Text* text = caption.Get();
    platform::Transform* parent = text ? text->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

}  // namespace

void TroopDetailMenu::Describe(platform::FieldSet<TroopDetailMenu>& f) {
    f.Field("mName", &TroopDetailMenu::mName)
        .Field("mDescTxt", &TroopDetailMenu::mDescTxt)
        .Field("mLevelTxt", &TroopDetailMenu::mLevelTxt)
        .Field("CardTxt", &TroopDetailMenu::CardTxt)
        .Field("mHP", &TroopDetailMenu::mHP)
        .Field("mAtk", &TroopDetailMenu::mAtk)
        .Field("mDef", &TroopDetailMenu::mDef)
        .Field("mAtkSpd", &TroopDetailMenu::mAtkSpd)
        .Field("mAtkRange", &TroopDetailMenu::mAtkRange)
        .Field("mMoveSpd", &TroopDetailMenu::mMoveSpd)
        .Field("mHPUp", &TroopDetailMenu::mHPUp)
        .Field("mAtkUp", &TroopDetailMenu::mAtkUp)
        .Field("mDefUp", &TroopDetailMenu::mDefUp)
        .Field("mAtkSpdUp", &TroopDetailMenu::mAtkSpdUp)
        .Field("mAtkRangeUp", &TroopDetailMenu::mAtkRangeUp)
        .Field("mMoveSpdUp", &TroopDetailMenu::mMoveSpdUp)
        .Field("mUpdateBtn", &TroopDetailMenu::mUpdateBtn)
        .Field("mUpdateTxt", &TroopDetailMenu::mUpdateTxt)
        .Field("mInvenIcon", &TroopDetailMenu::mInvenIcon)
        .Field("mCoinSprite", &TroopDetailMenu::mCoinSprite)
        .Field("mTroopImage", &TroopDetailMenu::mTroopImage)
        .Field("m3dTexture", &TroopDetailMenu::m3dTexture)
        .Field("mLeftBtn", &TroopDetailMenu::mLeftBtn)
        .Field("mRightBtn", &TroopDetailMenu::mRightBtn)
        .Field("mWindow_FX", &TroopDetailMenu::mWindow_FX)
        .Field("mTut_UnlockTroop", &TroopDetailMenu::mTut_UnlockTroop);
}

void TroopDetailMenu::Start() {
    BindButtons();
}

void TroopDetailMenu::OnDisable() {
    // A screen hidden half way through the unlock shows the troop's new look when it opens again.
    if (mUnlocking != 0) StopCoroutine(mUnlocking);
    // The stopped routine can no longer clear this itself, and OnUpgradeTroop ignores presses
    // while it is not 0. The unlock is not lost, because the profile was saved before the routine
    // began.
    mUnlocking = 0;
    SetShown(mWindow_FX, false);
}

// Runs from Start and from OnEnter, whichever comes first; mBound stops a second set of listeners,
// with which one arrow press would step two troops. OnEnter calls it before InitTroopByID because
// mReadyColor has to be read before SetButtonReady paints over the button's colour.
void TroopDetailMenu::BindButtons() {
    if (mBound) return;
    mBound = true;
    if (platform::ui::Button* button = mUpdateBtn.Get()) {
        button->AddListener([this] { OnUpgradeTroop(); });
        // A possible step shows the button in its own colour; a blocked one darkens it.
        if (auto* image = button->GetGameObject().GetComponent<platform::ui::Image>())
            mReadyColor = image->mColor;
    }
    if (platform::ui::Button* left = mLeftBtn.Get()) left->AddListener([this] { ShowTroop(-1); });
    if (platform::ui::Button* right = mRightBtn.Get()) right->AddListener([this] { ShowTroop(1); });
    if (auto* back =
            platform::ComponentOn<platform::ui::Button>(FindChild(&GetGameObject(), "Header/BackBtn"))) {
        back->AddListener([this] { OnExit(); });
    }
}

void TroopDetailMenu::OnEnter(int troopId) {
    BindButtons();
    // The view is looked up and switched on before InitTroopByID, which reaches it through
    // mTroop3D to show the model.
    if (!mTroop3D) {
        mTroop3D.Reset(platform::FindComponentOn<TroopDetail3DCtrl>(GetWorld(), "TroopDetail3D"));
    }
    if (TroopDetail3DCtrl* view = mTroop3D.Get()) view->GetGameObject().SetActive(true);
    progression::ShowScreen(*this, true);
    InitTroopByID(troopId);
    progression::AdvancePointer(mTut_UnlockTroop);
}

int TroopDetailMenu::SteppedTroopId(int troopId, int continuosValue) {
    const int next = troopId + continuosValue;
    // The ids have a gap between 7 and 50, so the first value past each end is mapped: 7 + 1 = 8
    // becomes 50, 50 - 1 = 49 becomes 7, 51 + 1 = 52 becomes 0 and 0 - 1 = -1 becomes 51. This
    // holds for steps of one; a larger step can land on an id that no case catches.
    switch (next) {
        case 52:
            return 0;
        case 49:
            return 7;
        case 8:
            return 50;
        case -1:
            return 51;
        default:
            return next;
    }
}

// The arrows do not reach the wrap-around, since InitTroopByID hides the left one at troop 0 and
// the right one at 51.
void TroopDetailMenu::ShowTroop(int continuosValue) {
    mTroopId = SteppedTroopId(mTroopId, continuosValue);
    InitTroopByID(mTroopId);
}

void TroopDetailMenu::ShowStats(int level) {
    const armyConfig::TroopConfig* config = armyConfig::ArmyConfig::Instance().GetTroopConfigById(mTroopId);
    const armyConfig::TroopAttribute* stats = config ? config->GetConfigBylevel(level) : nullptr;
    // A troop or level without a catalogue row shows the default attributes instead of keeping the
    // numbers of the troop shown before.
    const armyConfig::TroopAttribute none;
    const armyConfig::TroopAttribute& s = stats ? *stats : none;
    SetText(mHP, std::to_string(s.mHp));
    SetText(mAtk, std::to_string(s.mAtk));
    SetText(mDef, std::to_string(s.mDef));
    SetText(mAtkSpd, progression::OneDecimal(s.mAtkSpd));
    SetText(mAtkRange, progression::OneDecimal(s.mAtkRange));
    SetText(mMoveSpd, progression::ShortestDecimal(s.mMoveSpd));
}

void TroopDetailMenu::ShowGains(int level) {
    const armyConfig::TroopConfig* config = armyConfig::ArmyConfig::Instance().GetTroopConfigById(mTroopId);
    const armyConfig::TroopAttribute* now = config ? config->GetConfigBylevel(level) : nullptr;
    const armyConfig::TroopAttribute* next = config ? config->GetConfigBylevel(level + 1) : nullptr;
    // Without a row for both levels there is nothing to compare, and the gain texts stay hidden as
    // InitTroopByID left them.
    if (!now || !next) return;
    // Each gain is the plain difference of two rows: hit points of 100 now and 120 at the next
    // level show "+20", while an equal or lower value hides the text.
    ShowGain(mHPUp, next->mHp > now->mHp, std::to_string(next->mHp - now->mHp));
    ShowGain(mAtkUp, next->mAtk > now->mAtk, std::to_string(next->mAtk - now->mAtk));
    ShowGain(mDefUp, next->mDef > now->mDef, std::to_string(next->mDef - now->mDef));
    ShowGain(mAtkSpdUp, next->mAtkSpd > now->mAtkSpd, progression::OneDecimal(next->mAtkSpd - now->mAtkSpd));
    ShowGain(mAtkRangeUp, next->mAtkRange > now->mAtkRange,
             progression::OneDecimal(next->mAtkRange - now->mAtkRange));
    ShowGain(mMoveSpdUp, next->mMoveSpd > now->mMoveSpd,
             progression::ShortestDecimal(next->mMoveSpd - now->mMoveSpd));
}

// Changes only whether the button reacts and its colour; whether it is visible at all is decided
// in InitTroopByID.
void TroopDetailMenu::SetButtonReady(bool ready) {
    platform::ui::Button* button = mUpdateBtn.Get();
    if (!button) return;
    button->mInteractable = ready;
    if (auto* image = button->GetGameObject().GetComponent<platform::ui::Image>()) {
        image->mColor = ready ? mReadyColor : BLOCKED_COLOR;
    }
}

void TroopDetailMenu::ShowModel() {
    // Uses mTroopId, which must be set first. Refreshing the same troop is harmless: ShowChar
    // returns early and the strike timer runs on.
    if (TroopDetail3DCtrl* view = mTroop3D.Get()) view->ShowChar(mTroopId);
}

// Redraws the whole screen from the profile and the catalogue without changing either, so it can
// be called again after any step. It ends in one of four states: highest level, ready to upgrade,
// upgrade blocked, or locked. The first three return early, so whatever they share has to be set
// above the branches.
void TroopDetailMenu::InitTroopByID(int id) {
    mTroopId = id;
    SetShown(mLeftBtn, id != 0);
    SetShown(mRightBtn, id != 51);
    const armyConfig::TroopConfig* config = armyConfig::ArmyConfig::Instance().GetTroopConfigById(id);
    SetText(mName, config ? config->GetName() : "");
    SetText(mDescTxt, config ? config->GetDescription() : "");

    PlayerProfile& profile = PlayerProfile::Instance();
    const playerProfile::ArmyDefine* entry = profile.GetArmyProfile().GetArmyDefineById(id);
    // Having cards is not enough: an entry still at level 0 is locked, just like a missing entry.
    // Level 1 then stands in, so that the stats have a row to show.
    const bool unlocked = entry && entry->ArmyLevel > 0;
    const int level = unlocked ? entry->ArmyLevel : 1;
    const int cards = entry ? entry->_card : 0;
    SetText(mLevelTxt, unlocked ? "Level " + std::to_string(level) : "Locked");
    // A locked troop counts towards a single card, so with none it reads "Card: 0/1"; an unlocked
    // one counts towards the cards its current level asks for.
    SetText(CardTxt, "Card: " + std::to_string(cards) + "/" +
                         std::to_string(unlocked ? playerProfile::TroopLevelUpCards(level) : 1));
    ShowStats(level);
    // Hidden up front because only the ready state calls ShowGains; in the others the gains of the
    // troop shown before would remain.
    for (const auto* gain : {&mHPUp, &mAtkUp, &mDefUp, &mAtkSpdUp, &mAtkRangeUp, &mMoveSpdUp}) {
        SetShown(*gain, false);
    }
    GameObject* buttonObject = mUpdateBtn ? &mUpdateBtn->GetGameObject() : nullptr;
    GameObject* price = FindChild(buttonObject, "Text_Gold");
    SetShown(FindChild(buttonObject, "Icon_Gold"), true);
    if (platform::ui::Image* icon = mInvenIcon.Get()) icon->mSprite = mCoinSprite;
    platform::ui::Image* picture = mTroopImage.Get();

    if (unlocked) {
        if (picture) {
            picture->mSprite = m3dTexture;
            // Without a picture of its own the window lets the live troop behind it show through.
            picture->mColor = {1.0f, 1.0f, 1.0f, m3dTexture.empty() ? 0.0f : 1.0f};
        }
        SetShown(mWindow_FX, false);
        const std::optional<int> cost = playerProfile::TroopLevelUpCoins(id, level);
        // No price means there is no further level, so the button and its caption go away
        // entirely.
        if (!cost) {
            SetShown(buttonObject, false);
            SetShown(mUpdateTxt, false);
            SetButtonReady(false);
            ShowModel();
            return;
        }
        SetText(price, std::to_string(*cost));
        SetShown(buttonObject, true);
        if (playerProfile::CanLevelUpTroop(profile.GetArmyProfile(), profile.GetInventoryProfile(), id)) {
            // Both the panel and the text are switched on, because the highest-level state hides
            // the text itself while the blocked state hides its panel.
            SetShown(TroopCaptionPanel(mUpdateTxt), true);
            SetShown(mUpdateTxt, true);
            SetText(mUpdateTxt, "Lvl " + std::to_string(level + 1) + " Upgrade");
            SetButtonReady(true);
            ShowGains(level);
            ShowModel();
            return;
        }
        // A blocked upgrade keeps the button and its price in view, darkened, and drops only the
        // caption.
        SetShown(TroopCaptionPanel(mUpdateTxt), false);
        SetButtonReady(false);
        ShowModel();
        return;
    }

    if (picture) {
        // The large silhouette has the suffix "_shadow_2", unlike the tiles' "_shadow". Without a
        // catalogue entry the picture is made fully transparent, since there is no sprite to draw.
        picture->mSprite = config ? config->GetSpritePath() + "_shadow_2" : "";
        picture->mColor = {1.0f, 1.0f, 1.0f, config ? 1.0f : 0.0f};
    }
    SetText(price, "Unlock");
    SetShown(buttonObject, true);
    SetShown(TroopCaptionPanel(mUpdateTxt), true);
    SetShown(mUpdateTxt, true);
    SetText(mUpdateTxt, "Unlock");
    // A troop the catalogue does not know stays locked: there is nothing to fight with.
    SetButtonReady(config && playerProfile::CanUnlockTroop(profile.GetArmyProfile(), id));
    // ShowModel comes before the hiding below because ShowChar clears every model, while HideChar
    // reaches only the one in mCurentId. On a first opening with a locked troop, HideChar alone
    // would leave a model that the scene has active.
    ShowModel();
    // The silhouette stands for the locked troop; its live figure behind the window would show through.
    if (TroopDetail3DCtrl* view = mTroop3D.Get()) view->HideChar();
}

void TroopDetailMenu::OnUpgradeTroop() {
    // The button may be pressed twice before the screen refreshes: every step checks its rule again.
    if (mUnlocking != 0) return;
    progression::AdvancePointer(mTut_UnlockTroop);
    PlayerProfile& profile = PlayerProfile::Instance();
    GameFeatures::AnalyticsMng& analytics = GameFeatures::AnalyticsMng::Instance();
    if (progression::IsTroopUnlocked(profile.GetArmyProfile(), mTroopId)) {
        // A refused step ends here, with nothing logged, saved or redrawn.
        if (!progression::LevelUpTroop(profile, mTroopId)) return;
        // Read after the step, so the event carries the new level: going from 3 to 4 logs 4. The
        // pointer is used unchecked, which relies on a troop that was just levelled having a
        // profile entry.
        const int level = profile.GetArmyProfile().GetArmyDefineById(mTroopId)->ArmyLevel;
        analytics.LogEvent(GameFeatures::analyticsEvent::TROOP_UPDATE,
                           std::string(GameFeatures::analyticsEvent::PARAM_TROOP) + std::to_string(mTroopId),
                           level);
        profile.SaveProfile();
        InitTroopByID(mTroopId);
        if (TroopDetail3DCtrl* view = mTroop3D.Get()) view->OnTroopUpgrade();
        return;
    }
    // Repeats the catalogue condition that InitTroopByID applies to the button, so a direct call
    // cannot unlock an unknown troop either.
    if (!armyConfig::ArmyConfig::Instance().GetTroopConfigById(mTroopId)) return;
    if (!progression::UnlockTroop(profile, mTroopId)) return;
    analytics.LogUserUnlockTroop(mTroopId);
    // Saved before the effect starts, so leaving the screen during it keeps the unlock.
    profile.SaveProfile();
    // The screen keeps its locked look until the routine redraws it, so the button is blocked by
    // hand meanwhile. After that redraw mUnlocking still holds off presses until the routine ends,
    // 1.2 + 1.0 = 2.2 seconds in all.
    SetButtonReady(false);
    mUnlocking = StartCoroutine(UnlockRoutine());
    progression::PlayUnlockSound(GetWorld());
}

platform::Routine TroopDetailMenu::UnlockRoutine() {
    SetShown(mWindow_FX, true);
    if (GameObject* fx = mWindow_FX.Get()) {
        if (auto* effect = fx->GetComponentInChildren<platform::ParticleEffect>()) effect->Play();
    }
    co_await platform::WaitForSeconds{UNLOCK_REVEAL_SECONDS};
    // The profile already holds the unlock, so this redraw takes the unlocked branch. The id is
    // read after the wait, so if the arrows were used meanwhile, the troop now on screen is
    // redrawn.
    InitTroopByID(mTroopId);
    if (TroopDetail3DCtrl* view = mTroop3D.Get()) view->OnTroopUpgrade();
    co_await platform::WaitForSeconds{UNLOCK_EFFECT_SECONDS};
    SetShown(mWindow_FX, false);
    mUnlocking = 0;
}

void TroopDetailMenu::OnExit() {
    // OnEnter refreshes the tiles, so a level or unlock gained here shows in the list at once.
    if (auto* troops = progression::ScreenOnCanvas<TroopsMenu>(GetWorld(), "TroopMenu")) troops->OnEnter();
    progression::ShowScreen(*this, false);
    // The live troop is an object of its own, found by name, so it is switched off separately from
    // the screen.
    if (TroopDetail3DCtrl* view = mTroop3D.Get()) view->GetGameObject().SetActive(false);
}
