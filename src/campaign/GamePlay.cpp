// The player's battle controller: scene start, the battle button, formation and attack orders, the end of a
// battle with stars and reward, restart, next battle and the way home.
#include "campaign/GamePlay.h"

#include <algorithm>
#include <utility>

#include "battle/BattleCleanup.h"
#include "battle/BoosterItemCtrl.h"
#include "battle/BossBehavior.h"
#include "battle/CharSpawner.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/BoosterSystemCtrl.h"
#include "campaign/CampaignLinks.h"
#include "campaign/CommandBar.h"
#include "campaign/CountDownBtnCtrl.h"
#include "campaign/ITroop.h"
#include "catalogue/ArmyConfig.h"
#include "features/DailyMission.h"
#include "platform/core/Document.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/ui/ButtonActions.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/ArmyRules.h"
#include "profile/BattleReward.h"
#include "profile/CampaignProgress.h"
#include "profile/PlayerProfile.h"
#include "services/AnalyticsMng.h"
#include "widgets/MenuNavigation.h"

namespace {

using platform::ChildAt;
using platform::FindChild;
using platform::FindComponentOn;
using platform::SetShown;

using BattlefieldComponent::BattlefieldMng;
using platform::GameObject;
using platform::Ref;

constexpr float REFERENCE_WIDTH = 1080.0f;  ///< canvas units across the screen

/// First starts of these battles are reported once per installation.
struct FirstReach {
    int battle;
    const char* event;
    const char* parameter;
};
// Each battle number appears once, which lets LogFirstReach stop at its first match. Battles
// missing from the table, such as 5 or 7, report nothing.
constexpr FirstReach FIRST_REACHES[] = {
    {2, "UserReachPoint_2", "Lvl"},     {3, "UserReachPoint_3", "Lvl"},
    {4, "UserReachPoint_4", "Lvl10"},   {6, "UserReachPoint_6", "Lvl10"},
    {8, "UserReachPoint_8", "Lvl10"},   {10, "UserReachPoint_10", "Lvl10"},
    {15, "UserReachPoint_15", "Lvl10"}, {20, "UserReachPoint_20", "Lvl10"},
    {30, "UserReachPoint_30", "Lvl10"}, {50, "UserReachPoint_50", "Lvl10"},
};

using platform::ui::OnClick;

// Collects the five bonus texts as plain pointers, fetched afresh on each call and not kept. The
// list is positional, so its order has to follow the one BonusTexts expects; two swapped entries
// would still compile and show a bonus in the wrong place.
commandBar::BonusTexts BonusPanelOf(const GamePlay& play) {
    return {play.mHPBonus.Get(), play.mAtkBonus.Get(), play.mDefBonus.Get(), play.mAtkSpdBonus.Get(),
            play.mAtkRangeBonus.Get()};
}

}  // namespace

// Ties each member to the name it is registered under. The string is separate from the member, so
// renaming one leaves the other as it was. mBattleMng, mSoundMng and mBattleBoost are absent:
// Start and SetBooster fill those at run time.
void GamePlay::Describe(platform::FieldSet<GamePlay>& f) {
    f.Field("mBattleBtn", &GamePlay::mBattleBtn)
        .Field("mGameplayUI", &GamePlay::mGameplayUI)
        .Field("mMainUI", &GamePlay::mMainUI)
        .Field("mBottomLayer", &GamePlay::mBottomLayer)
        .Field("mDefendFormMenu", &GamePlay::mDefendFormMenu)
        .Field("mHPBonus", &GamePlay::mHPBonus)
        .Field("mAtkBonus", &GamePlay::mAtkBonus)
        .Field("mDefBonus", &GamePlay::mDefBonus)
        .Field("mAtkSpdBonus", &GamePlay::mAtkSpdBonus)
        .Field("mAtkRangeBonus", &GamePlay::mAtkRangeBonus)
        .Field("mCmdAtk", &GamePlay::mCmdAtk)
        .Field("mCmdAssemble", &GamePlay::mCmdAssemble)
        .Field("mLevelTxt", &GamePlay::mLevelTxt)
        .Field("mFpsTxt", &GamePlay::mFpsTxt)
        .Field("mListObstacles", &GamePlay::mListObstacles)
        .Field("mBattleResultPopup", &GamePlay::mBattleResultPopup)
        .Field("mGPUICtrl", &GamePlay::mGPUICtrl)
        .Field("mLoadingScreen", &GamePlay::mLoadingScreen)
        .Field("mLoadingSlider", &GamePlay::mLoadingSlider)
        .Field("mLoadingText", &GamePlay::mLoadingText)
        .Field("TutorialStep1", &GamePlay::TutorialStep1)
        .Field("TutorialStep2", &GamePlay::TutorialStep2)
        .Field("mRightPanelBtn_01", &GamePlay::mRightPanelBtn_01)
        .Field("mRightPanelBtn_02", &GamePlay::mRightPanelBtn_02)
        .Field("mKnightSkill_01", &GamePlay::mKnightSkill_01)
        .Field("mKnightSkill_02", &GamePlay::mKnightSkill_02)
        .Field("mMageSkillLighning", &GamePlay::mMageSkillLighning)
        .Field("mMageSkillFrozen", &GamePlay::mMageSkillFrozen)
        .Field("mTroopSpdSkill", &GamePlay::mTroopSpdSkill)
        .Field("mSkillTargetObj", &GamePlay::mSkillTargetObj)
        .Field("mMageLightningVFX", &GamePlay::mMageLightningVFX)
        .Field("mMageFrozenVFX", &GamePlay::mMageFrozenVFX)
        .Field("mGroundLayer", &GamePlay::mGroundLayer)
        .Field("mEnemyLayer", &GamePlay::mEnemyLayer)
        .Field("listInitialTroop", &GamePlay::listInitialTroop)
        .Field("InitialTroopLayer", &GamePlay::InitialTroopLayer)
        .Field("CurrentInitialTroopImg", &GamePlay::CurrentInitialTroopImg)
        .Field("newTroopWarning", &GamePlay::newTroopWarning);
}

// ---- Scene start -----------------------------------------------------------------------------------

void GamePlay::Start() {
    platform::World& world = GetWorld();
    SetShown(InitialTroopLayer, true);
    // Factor from screen pixels to canvas units across the width: a screen 540 pixels wide gives
    // 2.0, one of 1440 gives 0.75. The cast keeps the division in floating point.
    mScaleWidth = REFERENCE_WIDTH / static_cast<float>(platform::Screen::Width());
    if (GameObject* sound = world.FindIncludingInactive("SoundPlayer")) {
        // Any component on the object will do here. The reference serves to reach the object
        // itself, and PlaySound looks up the BattleSoundPlayer on it each time.
        mSoundMng.Reset(sound->GetComponent<platform::Component>());
    }
    // The shared instance comes first and a search of the scene is the fallback. This has to
    // precede the spawner, obstacle and battle number steps below, which all read mBattleMng.
    mBattleMng.Reset(BattlefieldMng::Instance());
    if (!mBattleMng) mBattleMng.Reset(FindComponentOn<BattlefieldMng>(world, "BattlefieldMng"));
    BindButtons();
    if (BattlefieldMng* battle = mBattleMng.Get()) battle->InitEnemySpawner();
    PlayerDeactiveFormTexts();
    SetShown(mGameplayUI, false);
    // The daily mission counts a battle when the scene opens, not when the battle button is
    // pressed. NextBattle counts another one, while a plain restart adds nothing.
    GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(GameFeatures::MISSION_BATTLE, 1);
    ShowSkillsOfHero();
    // The skill opens once the profile's current battle is 5 or later; at 4 it is still locked.
    if (playerProfile::PlayerProfile::Instance().mCurrentBattleID > 4) UnlockTroopSpdSkill();
    TurnOnObstacle();
    InitInitialTroop();
    SetShown(newTroopWarning, IsNewTroopAvailable());
    ShowBattleNumber();
}

void GamePlay::ShowBattleNumber() {
    // The number comes from the battle manager's level, so it can be shown before any battle has
    // been started. StartBattle later writes the same text from the id in the battle's
    // configuration.
    const BattlefieldMng* battle = mBattleMng.Get();
    platform::ui::Text* level = mLevelTxt.Get();
    if (!battle || !level) return;
    level->mText = "Lvl " + std::to_string(battle->GetLevelID());
}

void GamePlay::PlayerDeactiveFormTexts() {
    commandBar::ShowNoBonus(BonusPanelOf(*this));
}

void GamePlay::BindButtons() {
    GameObject* ui = mMainUI.Get();
    OnClick(mBattleBtn.Get(), [this] { StartBattle(); });
    // Child 0 of the bar is the attack order and child i is formation i - 1, so the third child
    // (index 2) orders formation 1. ActiveDefend adds the 1 back when it lights the button; the
    // two offsets must change together.
    if (GameObject* bar = mBottomLayer.Get()) {
        OnClick(ChildAt(bar, 0), [this] { ActiveAtack(); });
        for (int i = 1; i < bar->GetTransform().ChildCount(); ++i) {
            OnClick(ChildAt(bar, i), [this, i] { ActiveDefend(i - 1); });
        }
    }
    OnClick(FindChild(ui, "Button_Pause"), [this] { PauseGame(); });
    OnClick(FindChild(ui, "BattlePausePopup/Panel/ResumeBtn"), [this] { ResumeGame(); });
    OnClick(FindChild(ui, "BattlePausePopup/Panel/RestartBtn"), [this] { RestartBattle(); });
    OnClick(FindChild(ui, "BattlePausePopup/Panel/HomeBtn"), [this] { BackToHome(); });
    // The battle's own settings screen opens over the pause popup and closes back to it.
    OnClick(FindChild(ui, "BattlePausePopup/Panel/SettingsBtn"), [ui] {
        GameObject* settings = FindChild(ui, "SettingMenu");
        if (auto* screen = settings ? settings->GetComponent<MenuScreen>() : nullptr) screen->OnEnter();
    });
    OnClick(FindChild(ui, "BattleDefeatPopup/Panel/RetryBtn"), [this] { RestartBattle(); });
    OnClick(FindChild(ui, "BattleDefeatPopup/Panel/HomeBtn"), [this] { BackToHome(); });
    OnClick(FindChild(ui, "GameplayUI/LeftUI/FormMenuBtn"), [this] { ShowDefendForm(); });
    // The result popup's own controller binds its buttons; without one, claiming goes home.
    if (GameObject* result = mBattleResultPopup.Get(); result && !result->GetComponent<BattleResultView>()) {
        OnClick(FindChild(result, "Panel/ClaimBtn"), [this] { OnPlayerClaimReward(); });
    }
    if (CountDownBtnCtrl* spawn = mRightPanelBtn_01.Get())
        OnClick(&spawn->GetGameObject(), [this] { ActiveSpawnSpd(); });
    if (CountDownBtnCtrl* speed = mRightPanelBtn_02.Get())
        OnClick(&speed->GetGameObject(), [this] { ActiveATKSPDBoot(); });
    OnClick(ChildAt(mKnightSkill_01.Get(), 0), [this] { OnUseKnightSkill(1); });
    OnClick(ChildAt(mKnightSkill_02.Get(), 0), [this] { OnUseKnightSkill(2); });
    // A mage skill is a press and drag: pressing its button picks the skill up, Update moves the
    // aim while it is held, and letting go casts or cancels it. Buttons without a DragListener are
    // left unbound.
    const auto aimOnPress = [this](GameObject* button, int id) {
        if (auto* press = button ? button->GetComponent<platform::ui::DragListener>() : nullptr) {
            press->onPointerDown.Subscribe(
                [this, id](const platform::ui::PointerEventData&) { OnChooseMageSkill(id); });
            // Let go where the finger is, in the same input step as every other tap, so a recorded
            // battle replays the strike in the same place of its frame.
            press->onPointerUp.Subscribe([this, id](const platform::ui::PointerEventData& up) {
                // The release counts just when this button's skill is still the one being aimed.
                // If the aim was taken back or the other skill was picked up in the meantime,
                // letting go here does nothing.
                if (mMageSkillChoosen == id) ReleaseMageSkill(up.position);
            });
        }
    };
    // The ids 1 and 2 are the values mMageSkillChoosen takes for lightning and frost. 0 is
    // reserved for no aim, so it cannot serve as a skill id.
    aimOnPress(ChildAt(mMageSkillLighning.Get(), 0), 1);
    aimOnPress(ChildAt(mMageSkillFrozen.Get(), 0), 2);
}

void GamePlay::ShowSkillsOfHero() {
    // Each branch touches just the groups it names; the other skill groups keep the state they
    // already had. A hero value other than 1, 0 or -1 changes nothing.
    const int hero = playerProfile::PlayerProfile::Instance().mCurrentHero;
    if (hero == 1) {
        SetShown(mMageSkillLighning, true);
        SetShown(mMageSkillFrozen, true);
    } else if (hero == 0) {
        SetShown(mKnightSkill_01, true);
        SetShown(mKnightSkill_02, true);
    } else if (hero == -1) {
        SetShown(mKnightSkill_01, false);
        SetShown(mKnightSkill_02, false);
    }
}

void GamePlay::TurnOnObstacle() {
    // The last digit of the level picks the obstacle set: level 13 shows child 3 and level 20
    // shows child 0. Levels below 3, or a missing battle manager, leave the sets as they are. If
    // the digit is beyond the last child, the loop hides them all.
    const int level = mBattleMng ? mBattleMng->mCurentLevelId : 0;
    GameObject* sets = mListObstacles.Get();
    if (level < 3 || !sets) return;
    const int shown = level % 10;
    const int count = sets->GetTransform().ChildCount();
    for (int i = 0; i < count; ++i) ChildAt(sets, i)->SetActive(i == shown);
}

bool GamePlay::IsNewTroopAvailable() const {
    return playerProfile::HasTroopReadyToUnlock(playerProfile::PlayerProfile::Instance().GetArmyProfile());
}

// ---- The initial troops ---------------------------------------------------------------------------

void GamePlay::InitInitialTroop() {
    // Builds the choice from the fixed list of initial troop ids, in that order, skipping ids the
    // catalogue does not know. If the profile's chosen id is not among them, current stays a
    // default ITroop, and that is what the picture and the list receive.
    const armyConfig::ArmyConfig& catalogue = armyConfig::ArmyConfig::Instance();
    const int currentId = playerProfile::PlayerProfile::Instance().mCurrentInitiTroopId;
    std::vector<ITroop> troops;
    ITroop current;
    for (int id : playerProfile::INITIAL_TROOP_IDS) {
        const armyConfig::TroopConfig* config = catalogue.GetTroopConfigById(id);
        if (!config) continue;
        troops.emplace_back(*config);
        if (id == currentId) current = troops.back();
    }
    // The picture is set before the list is looked up, so it is right even in a scene without a
    // list.
    ShowInitialTroopPicture(current.GetSpritePath());
    InitialTroopList* list = listInitialTroop.Get();
    if (!list) return;
    // Subscribing before Bind means that a selection raised while the list is being filled would
    // already be heard.
    ListenToInitialTroops(true);
    list->Bind(current, troops);
}

void GamePlay::ListenToInitialTroops(bool listen) {
    InitialTroopList* list = listInitialTroop.Get();
    if (!list) return;
    if (!listen) {
        list->UnSubribe(this);
        return;
    }
    // The callback holds a Ref rather than a bare this, and checks it on each call, so a selection
    // that arrives after this component is gone is ignored. The subscription itself is keyed by
    // this, which is how the branch above removes it.
    Ref<GamePlay> self(this);
    list->Subcribe(this, [self](const ITroop& troop) {
        if (GamePlay* gamePlay = self.Get()) gamePlay->OnInitialTroopSelected(troop);
    });
}

void GamePlay::OnInitialTroopSelected(const ITroop& troop) {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    // The profile is written just when the choice really changes. Selecting the current troop
    // again merely refreshes the picture and costs no save.
    if (troop.GetId() != profile.mCurrentInitiTroopId) {
        profile.mCurrentInitiTroopId = troop.GetId();
        profile.SaveProfile();
    }
    ShowInitialTroopPicture(troop.GetSpritePath());
}

void GamePlay::ShowInitialTroopPicture(const std::string& spritePath) {
    GameObject* picture = CurrentInitialTroopImg.Get();
    if (auto* image = picture ? picture->GetComponent<platform::ui::Image>() : nullptr)
        image->mSprite = spritePath;
}

// ---- Starting the battle ---------------------------------------------------------------------------

void GamePlay::StartBattle() {
    BattlefieldMng* battle = mBattleMng.Get();
    // This check comes before any change to the screen, so when there is no configuration the
    // preparation view stays complete and the battle button can be pressed again.
    if (!battle || !battle->GetBattleConfig()) {
        platform::log::Warn("battle: there is no battle to start");
        return;
    }
    SetShown(InitialTroopLayer, false);
    SetShown(newTroopWarning, false);
    // From here on a selection in the list no longer reaches the profile or the picture.
    // RestartBattle subscribes again when the preparation view returns.
    ListenToInitialTroops(false);
    const int id = battle->GetBattleConfig()->mId;
    LogFirstReach(id);
    if (GameObject* hud = mGPUICtrl.Get()) {
        if (auto* slide = hud->GetComponent<BattleHudAnimator>()) slide->OnBattleStart();
    }
    battle->StarBattle();
    SetShown(mBattleBtn, false);
    SetShown(mGameplayUI, true);
    if (platform::ui::Text* level = mLevelTxt.Get()) level->mText = "Lvl " + std::to_string(id);
    if (auto* music = FindComponentOn<BattleMusicPlayer>(GetWorld(), "BgMusicPlayer"))
        music->PlayBattleSound(true);
    ShowFormationBar();
}

void GamePlay::LogFirstReach(int battleId) {
    for (const FirstReach& reach : FIRST_REACHES) {
        if (reach.battle != battleId) continue;
        // The key marks the battle as reported on this installation. Its spelling is part of the
        // stored data: with another spelling, battles already reported would be sent once more.
        // For battle 4 the key is FirsLvl_4, and the event UserReachPoint_4 goes out with Lvl10
        // set to 1.
        const std::string key = "FirsLvl_" + std::to_string(battleId);
        if (platform::Preferences::GetInt(key) != 0) return;
        platform::Preferences::SetInt(key, 1);
        GameFeatures::AnalyticsMng::Instance().LogEvent(reach.event, reach.parameter, 1);
        return;
    }
}

void GamePlay::ShowFormationBar() {
    commandBar::LockUnownedFormations(mBottomLayer.Get());
}

// ---- Orders ----------------------------------------------------------------------------------------

void GamePlay::ActiveDefend(int formId) {
    // The commander receives the order if the scene has one. The bonus texts, the horn and the lit
    // button follow in either case.
    if (auto* commander = FindComponentOn<TheCommanderCtrl>(GetWorld(), "TheCommander"))
        commander->ActiveFrom(formId);
    PlayerActiveForm(formId);
    PlaySound(BattleSoundPlayer::SOUND_DEF_HORN);
    HighlightBar(formId + 1);
}

void GamePlay::PlayerActiveForm(int formId) {
    // When commandBar reports that no bonus was shown for this formation, the floating text is
    // left out too.
    if (!commandBar::ShowFormationBonus(BonusPanelOf(*this), formId)) return;
    ShowCommandText(mCmdAssemble, "");
}

void GamePlay::ActiveAtack() {
    // The attack order itself does not touch the formation bonuses. Clearing them and showing the
    // floating attack text is the work of PlayerDeactiveForm, the PlayerFormListener callback.
    PlaySound(BattleSoundPlayer::SOUND_ATK_HORN);
    if (auto* commander = FindComponentOn<TheCommanderCtrl>(GetWorld(), "TheCommander"))
        commander->CommandAtk();
    HighlightBar(0);
}

void GamePlay::PlayerDeactiveForm() {
    PlayerDeactiveFormTexts();
    ShowCommandText(mCmdAtk, "");
}

void GamePlay::HighlightBar(int child) {
    commandBar::Highlight(mBottomLayer.Get(), child);
}

void GamePlay::SetBonusText(platform::ui::Text* text, float value, bool percent) {
    commandBar::SetBonusText(text, value, percent);
}

void GamePlay::ShowCommandText(const Ref<GameObject>& templ, const std::string& text) {
    GameObject* source = templ.Get();
    GameObject* parent = mMainUI.Get();
    if (!source || !parent) return;
    // The template stays untouched and its copy is switched on explicitly, so the template may be
    // kept inactive in the scene. An empty text keeps the wording the template carries.
    GameObject* copy = platform::document::Clone(*source, parent);
    if (!copy) return;
    copy->SetActive(true);
    if (!text.empty()) {
        if (auto* label = copy->GetComponentInChildren<platform::ui::Text>(true)) label->mText = text;
    }
    // Entries are not removed when their text disappears, so the list is pruned here, before a
    // slot is chosen. Texts already being destroyed count as gone; otherwise their rows would stay
    // taken.
    std::erase_if(mCommandTexts, [](const CommandText& shown) {
        const GameObject* o = shown.object.Get();
        return !o || o->IsDestroying();
    });
    // Takes the lowest free row. With rows 0 and 2 taken the new text gets row 1. The search ends
    // because n texts can block at most n rows.
    int slot = 0;
    while (
        std::ranges::any_of(mCommandTexts, [slot](const CommandText& shown) { return shown.slot == slot; }))
        ++slot;
    if (auto* rect = copy->GetComponent<platform::ui::RectTransform>()) {
        // Each row is the text's height plus the gap: at a height of 40, row 2 lies 2 * (40 + 12)
        // = 104 units below the template's place.
        rect->mAnchoredPosition.y -= static_cast<float>(slot) * (rect->mSizeDelta.y + COMMAND_TEXT_GAP);
    }
    mCommandTexts.push_back({Ref<GameObject>(copy), slot});
    // The destruction is delayed, so the object lives on after this call and the entry just added
    // can hold its row until then.
    GetWorld().Destroy(*copy, COMMAND_TEXT_SECONDS);
}

void GamePlay::ShowDefendForm() {
    if (GameObject* menu = mDefendFormMenu.Get()) menu->SetActive(!menu->ActiveSelf());
}

void GamePlay::HidenDefendForm() {
    SetShown(mDefendFormMenu, false);
}

void GamePlay::PauseGame() {
    if (BattlefieldMng* battle = mBattleMng.Get()) battle->PauseGame();
}

void GamePlay::ResumeGame() {
    if (BattlefieldMng* battle = mBattleMng.Get()) battle->ResumeGame();
}

void GamePlay::SetBooster(BoosterItemCtrl* booster) {
    mBattleBoost.Reset(booster);
}

BoosterItemCtrl* GamePlay::GetBooster() const {
    return mBattleBoost.Get();
}

void GamePlay::SetupFunctionForTut(CharSpawner* portal) {
    // Both listeners share a Ref that is checked on each press, so the tutorial buttons do nothing
    // once the portal is gone. Earlier listeners are removed first; calling this again for another
    // portal replaces the target instead of adding a second one.
    Ref<CharSpawner> target(portal);
    if (platform::ui::Button* step1 = TutorialStep1.Get()) {
        step1->RemoveAllListeners();
        step1->AddListener([target] {
            if (CharSpawner* p = target.Get()) p->TroopSelectedStatusChange();
        });
    }
    if (platform::ui::Button* step2 = TutorialStep2.Get()) {
        step2->RemoveAllListeners();
        step2->AddListener([target] {
            if (CharSpawner* p = target.Get()) p->OnPlayerTroopChange(0);
        });
    }
}

void GamePlay::OnSoundSettingChange(float volume) {
    // Reaches the units of both sides that the scene holds at this moment, and passes over tagged
    // objects without a CharactorBehavior. A unit that appears later is not covered by this call.
    for (const char* tag : {CELL_TAG, VIRUS_TAG}) {
        GetWorld().ForEachWithTag(tag, [volume](GameObject& o) {
            if (auto* unit = o.GetComponent<CharactorBehavior>()) unit->SetSoundVolume(volume);
        });
    }
}

void GamePlay::PlaySound(int sound) const {
    GameObject* player = mSoundMng ? &mSoundMng->GetGameObject() : nullptr;
    if (auto* effects = player ? player->GetComponent<BattleSoundPlayer>() : nullptr)
        effects->PlaySound(sound);
}

// ---- The end of a battle ---------------------------------------------------------------------------

int GamePlay::StarsFor(int troopsLost, int enemyKilled) {
    // Without kills there is nothing to divide by, and the victory gets one star. Otherwise losses
    // per kill decide, and both limits are exclusive: against 20 kills, 3 losses (0.15) give three
    // stars, 4 losses (0.2) give two, and 13 losses (0.65) give one.
    if (enemyKilled <= 0) return 1;
    const double ratio = static_cast<double>(troopsLost) / static_cast<double>(enemyKilled);
    if (ratio < 0.2) return 3;
    if (ratio < 0.65) return 2;
    return 1;
}

void GamePlay::OnGameEnded(bool isVictory) {
    BattlefieldMng* battle = mBattleMng.Get();
    // The victory is recorded before the field is cleared, so the result is taken from the battle
    // as it ended. A defeat, or a battle without configuration, skips the record but still clears
    // the units.
    if (isVictory && battle && battle->GetBattleConfig()) RecordVictory(battle->GetBattleConfig()->mId);
    DestroyUnitsAndBoss(GetWorld());
}

void GamePlay::RecordVictory(int battleId) {
    platform::World& world = GetWorld();
    // Relies on the caller having checked that the manager and its configuration exist, as
    // OnGameEnded does. This is a reference, so the chest type chosen below is written into the
    // battle's own configuration, not into a copy.
    battleConfig::BattleConfig& config = *mBattleMng->GetBattleConfig();
    auto* enemy = FindComponentOn<TheCommanderCtrl>(world, "EnemyCommander");
    auto* own = FindComponentOn<TheCommanderCtrl>(world, "TheCommander");
    // A missing commander counts as zero. Without an enemy commander StarsFor therefore sees no
    // kills and gives one star.
    const int enemyKilled = enemy ? enemy->GetDeadTroop() : 0;
    const int troopsLost = own ? own->GetDeadTroop() : 0;
    GameObject* popup = mBattleResultPopup.Get();
    BattleResultView* result = popup ? popup->GetComponent<BattleResultView>() : nullptr;
    if (result) result->SetDetailInfor(config.mBossId != -1 ? 1 : 0, enemyKilled, troopsLost);

    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    int cashBonus = 0;
    // Asked before WinBattle below, so it tells whether the battle had a saved result before this
    // victory. A replay gets chest type -1 and no cash bonus.
    if (profile.GetBattleSaveByID(battleId)) {
        config.mReward.mChestType = -1;
    } else {
        // For first victories, battle 7 gives chest type 0 and 7 cash, battle 5 gives type 1 and 5
        // cash, and battle 10 gives type 1 and a doubled 20 cash.
        config.mReward.mChestType = battleId % 5 == 0 ? 1 : 0;
        cashBonus = battleId % 10 == 0 ? battleId * 2 : battleId;
    }
    // The bonus is just remembered here; OnPlayerClaimReward adds it to the inventory. Assigning
    // it on each victory also overwrites the amount of an earlier battle with 0 on a replay.
    mGameSessionRewardCash = cashBonus;
    if (result) result->InitReward(config.mReward, cashBonus);
    profile.SaveProfile();

    const int stars = StarsFor(troopsLost, enemyKilled);
    if (result) result->SetStar(stars);
    mCurrentBtlStar = stars;
    profile.WinBattle(battleId, stars);
    profile.SaveProfile();
}

void GamePlay::OnPlayerClaimReward() {
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    BattlefieldMng* battle = mBattleMng.Get();
    if (battle && battle->GetBattleConfig()) {
        // The multiplier applies to the amount that BattleRewardAmount returns for the item, not
        // to the configured amount before that conversion.
        for (const auto& [item, amount] : battle->GetBattleConfig()->mReward.mRewards) {
            profile.GetInventoryProfile().AddItem(
                item, X_RewardValue * playerProfile::BattleRewardAmount(item, amount));
        }
    }
    // A first victory in battle 7 with a multiplier of 2 pays 14 cash. After a replay the bonus is
    // 0 and this step is skipped.
    if (mGameSessionRewardCash > 0) {
        profile.GetInventoryProfile().AddItem(playerProfile::ITEM_CASH,
                                              X_RewardValue * mGameSessionRewardCash);
    }
    profile.SaveProfile();
    // Both values last for one claim. The multiplier has to be put back after the two payments
    // above, or a doubled reward would carry over to the next battle of this scene.
    X_RewardValue = 1;
    mGameSessionRewardCash = 0;
    BackToHome();
}

// ---- Afterwards ------------------------------------------------------------------------------------

void GamePlay::RestartBattle() {
    // Returns the same scene to its preparation state instead of loading it again, so whatever a
    // battle changes has to be undone in this method. The manager goes first because the battle
    // number shown next is read from it.
    if (BattlefieldMng* battle = mBattleMng.Get()) battle->RestartBattle();
    ShowBattleNumber();
    // The orders of the battle before are over: no button stays lit, the formation panel is closed.
    HighlightBar(-1);
    HidenDefendForm();
    PlayerDeactiveFormTexts();
    SetShown(mBattleBtn, true);
    SetShown(mGameplayUI, false);
    SetShown(newTroopWarning, IsNewTroopAvailable());
    SetShown(InitialTroopLayer, true);
    ListenToInitialTroops(true);
    for (CountDownBtnCtrl* button :
         {mRightPanelBtn_01.Get(), mRightPanelBtn_02.Get(), SkillButton(mKnightSkill_01),
          SkillButton(mKnightSkill_02), SkillButton(mMageSkillLighning), SkillButton(mMageSkillFrozen)}) {
        // The list mixes the two boost buttons with the skill buttons of both heroes, and any of
        // them may be absent.
        if (button) button->ResetCounter();
    }
    platform::World& world = GetWorld();
    for (const char* name : {"TheCommander", "EnemyCommander"}) {
        if (auto* commander = FindComponentOn<TheCommanderCtrl>(world, name)) commander->RestartBattle();
    }
    if (auto* boosters = FindComponentOn<BoosterSystemCtrl>(world, "BoosterSystem")) boosters->RestartGame();
    // A booster is chosen for one battle, so the choice is dropped after the booster system has
    // been reset.
    mBattleBoost.Reset();
    DestroyUnitsAndBoss(GetWorld());
    // Drops the delayed calls still pending on this component, so that none set up in the old
    // battle fires in the new one. An attack-speed boost that is still running is then ended
    // directly.
    CancelInvoke();
    if (mIsActiveAtkSpd) DeactiveAtkSpd();
}

void GamePlay::NextBattle() {
    BattlefieldMng* battle = mBattleMng.Get();
    if (!battle) return;
    // Past the last battle there is none to go on to: the battle just won is played again.
    const playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    if (!playerProfile::IsCampaignComplete(profile)) battle->mCurentLevelId = profile.mCurrentBattleID;
    // The level must be set before this call, and the spawner made ready before RestartBattle
    // brings back the preparation view. TurnOnObstacle follows for the same level; a plain restart
    // does not need it, because the level stays the same.
    battle->InitEnemySpawner();
    if (auto* boosters = FindComponentOn<BoosterSystemCtrl>(GetWorld(), "BoosterSystem"))
        boosters->GenRandomItem();
    RestartBattle();
    TurnOnObstacle();
    GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(GameFeatures::MISSION_BATTLE, 1);
}

void GamePlay::BackToHome() {
    GameFeatures::DailyMissionSystem::Instance().SaveData();
    // Stays 0 when there is no battle manager, and the listener on GameMng is told that number.
    int battleId = 0;
    if (BattlefieldMng* battle = mBattleMng.Get()) {
        battle->PlayerGiveup();
        battleId = battle->mCurentLevelId;
    }
    SetShown(mLoadingScreen, true);
    if (auto* music = FindComponentOn<BattleMusicPlayer>(GetWorld(), "BgMusicPlayer"))
        music->PlayBattleSound(false);
    // mLoading is nonzero while the way home is loading, so pressing a home button again, or
    // claiming as well, does not start a second load.
    if (mLoading == 0) mLoading = StartCoroutine(LoadMainGame());
    if (auto* root = FindComponentOn<BattleReturnListener>(GetWorld(), "GameMng"))
        root->OnBackFromBattle(battleId);
    // Home can be chosen from the pause popup, so normal speed is restored here and no altered
    // time scale is carried into the main scene.
    GetWorld().GetTime().SetTimeScale(1.0f);
}

platform::Routine GamePlay::LoadMainGame() {
    // Giving up one frame first lets the loading screen, switched on just before, appear before
    // the load begins.
    co_await platform::NextFrame{};
    std::shared_ptr<platform::AsyncOperation> load = GetWorld().Scenes().LoadSceneAsync("MainGame");
    // The loop also ends on an error, since a failed load may never report that it is done. The
    // progress bar is looked up again each frame and may be missing.
    while (!load->isDone && load->error.empty()) {
        if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(load->progress);
        co_await platform::NextFrame{};
    }
    if (!load->error.empty()) platform::log::Warn("battle: cannot go home: " + load->error);
    // Clearing the id lets BackToHome try again after a failed load.
    mLoading = 0;
}

// ---- Every frame -----------------------------------------------------------------------------------

void GamePlay::Update() {
    // Unscaled time keeps the figure true while the game is paused or slowed. A frame of zero
    // length is skipped to avoid dividing by zero; the fraction is cut off, so 0.03 seconds shows
    // 33.
    const float frame = GetWorld().GetTime().UnscaledDeltaTime();
    if (platform::ui::Text* fps = mFpsTxt.Get(); fps && frame > 0.0f) {
        fps->mText = std::to_string(static_cast<int>(1.0f / frame));
    }
    // The aim is followed here, frame by frame, for as long as a skill is picked up; the cast
    // itself comes from the release bound in BindButtons.
    if (mMageSkillChoosen != 0) AimMageSkill();
}
