// A portal: spawning, bursts, boosts and closing, restart, the player's troop menu and the lock.
#include "battle/CharSpawner.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/BoosterItemCtrl.h"
#include "battle/CharSpawnerLinks.h"
#include "battle/CharSpawnerSystem.h"
#include "battle/CharactorBehavior.h"
#include "battle/TheCommanderCtrl.h"
#include "battle/TowerCtrl.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/Document.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/Figure.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"

using platform::GameObject;
using platform::Ref;
using platform::Vector3;

namespace {

using platform::ChildAt;
using platform::SetShown;

/// Units appear up to this many tenths of a unit left or right of the portal (the right end excluded).
constexpr int SPAWN_SPREAD = 15;
/// The campaign battle whose tutorial points at the troop menu.
constexpr int MENU_TUTORIAL_BATTLE = 4;
// Counted from zero, so this is the third entry.
constexpr int TUTORIAL_ENTRY = 2;  ///< the menu entry the tutorial hand points at

// Null in gives null out, so callers can pass the result of a lookup without checking it first.
GameObject* ParentOf(GameObject* object) {
    platform::Transform* parent = object ? object->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

/// The drawing colours of a portal spawning `troopId`: the enemy's army by its troop ids.
const char* PaletteOfTroop(int troopId) {
    // The thresholds must be tested from the highest down: 250 fails the first test and gives
    // "dead", while testing 100 first would call it "orc".
    if (troopId >= 300) return "jungle";
    if (troopId >= 200) return "dead";
    if (troopId >= 100) return "orc";
    return "player";
}

/// The scene object of a side's commander; none for other types.
const char* CommanderNameOf(int spawnType) {
    if (spawnType == 0) return "TheCommander";
    if (spawnType == 1) return "EnemyCommander";
    return nullptr;
}

// Matches the names PaletteOfTroop returns; "player" and any name not listed take the last colour.
// A palette added there needs a line here too.
platform::Color BarColorOfPalette(std::string_view palette) {
    if (palette == "orc") return platform::Color::FromHex(0x4E8F3A);
    if (palette == "dead") return platform::Color::FromHex(0x6B4FA0);
    if (palette == "jungle") return platform::Color::FromHex(0x1F8A80);
    return platform::Color::FromHex(0x2F6FD6);
}

platform::Quaternion TemplateRotation(std::string_view templatePath) {
    const nlohmann::json* document = platform::document::LoadTemplate(templatePath);
    if (!document || !document->contains("rotation")) return platform::Quaternion::Identity();
    const nlohmann::json& e = (*document)["rotation"];
    // The element types are checked up front because get<float>() throws on a value that is not a
    // number. A malformed rotation counts as none.
    if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number()) {
        return platform::Quaternion::Identity();
    }
    return platform::Quaternion::Euler(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
}

}  // namespace

std::string PortalSaveKey(int portalId) {
    // Portal 3 is stored under "PortalSave_3". Start and OnPlayerTroopChange share this key, so
    // changing its form drops the choices players have already saved.
    return "PortalSave_" + std::to_string(portalId);
}

GameObject* InstantiateTemplateAt(std::string_view templatePath, Vector3 position) {
    return platform::Resources::Instantiate(templatePath, position, TemplateRotation(templatePath));
}

void CharSpawner::Describe(platform::FieldSet<CharSpawner>& f) {
    f.Field("mTroopSelectionMenu", &CharSpawner::mTroopSelectionMenu)
        .Field("mHpBar", &CharSpawner::mHpBar)
        .Field("mLoadingBar", &CharSpawner::mLoadingBar)
        .Field("mCurrentTroopImg", &CharSpawner::mCurrentTroopImg)
        .Field("mSpdBoostImg", &CharSpawner::mSpdBoostImg)
        .Field("mVfx", &CharSpawner::mVfx)
        .Field("mCanvas", &CharSpawner::mCanvas)
        .Field("mSpawnTimerBar", &CharSpawner::mSpawnTimerBar)
        .Field("mSpawnType", &CharSpawner::mSpawnType)
        .Field("mListTroopUIContent", &CharSpawner::mListTroopUIContent)
        .Field("SpdBootVFX", &CharSpawner::SpdBootVFX)
        .Field("mTroopImg", &CharSpawner::mTroopImg)
        .Field("mLockImg", &CharSpawner::mLockImg)
        .Field("mPortalId", &CharSpawner::mPortalId);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void CharSpawner::Awake() {
    mTower = GetGameObject().GetComponent<TowerCtrl>();
    const float scale = GetTransform().LocalScale().x;
    if (const auto* figure = GetGameObject().GetComponent<platform::Figure>(); figure && scale > 0.0f) {
        // Remembers how tall the drawing is per unit of scale, so ScalePortal and RestartGame can
        // size it for any scale. A height of 3 at scale 1.5 gives 2, and scale 0.5 then means a
        // height of 1. This must be read before a tween changes either value.
        mFigureHeightPerScale = figure->mHeight / scale;
    }
    BindMenu();
}

void CharSpawner::OnEnable() {
    if (mRegistered) return;
    GetWorld().System<CharSpawnerSystem>().AddSpawner(*this);
    mRegistered = true;
}

void CharSpawner::OnDisable() {
    if (!mRegistered) return;
    // Looks the system up without insisting on it, since it may already be gone when the world is
    // torn down.
    if (auto* system = GetWorld().FindSystem<CharSpawnerSystem>()) system->RemoveSpawner(*this);
    mRegistered = false;
}

void CharSpawner::Start() {
    platform::World& world = GetWorld();
    mTower = GetGameObject().GetComponent<TowerCtrl>();
    mGP.Reset();
    if (GameObject* gamePlay = world.Find("GamePlay")) {
        // The source is found by its interface but kept as a component reference; SpawnChar casts
        // it back. Without one, units still spawn but get no commander registration and no boosts.
        mGP = dynamic_cast<platform::Component*>(gamePlay->GetComponent<BattleBoostSource>());
    }
    mMyCommander.Reset();
    const char* commanderName = CommanderNameOf(mSpawnType);
    if (GameObject* commander = commanderName ? world.Find(commanderName) : nullptr) {
        mMyCommander = commander->GetComponent<TheCommanderCtrl>();
    }
    if (!IsPlayerPortal()) return;
    ShowPlayerTroops();
    // The saved choice takes the same route as a click, so it is checked against the army again.
    // With nothing saved, troop 0 is tried.
    OnPlayerTroopChange(platform::Preferences::GetInt(PortalSaveKey(mPortalId), 0));
}

TheCommanderCtrl* CharSpawner::GetCommander() const {
    return mMyCommander.Get();
}

SpawnerListener* CharSpawner::Battle() const {
    return dynamic_cast<SpawnerListener*>(mBattle.Get());
}

// ---- set-up ---------------------------------------------------------------------------------------

void CharSpawner::SetupAttribute(const battleConfig::CharSpawnerAttribute& attribute) {
    mAttribute = attribute;
    const auto* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(attribute.CHAR_ID);
    // An unknown troop id leaves the old icon in place. The attribute is stored all the same, and
    // SpawnChar then logs a warning and makes no unit.
    if (auto* icon = mCurrentTroopImg.Get(); icon && troop) icon->mSprite = troop->GetSpritePath();
    ShowBars(false);
    PaintSide();
}

void CharSpawner::AsignBattlefield(SpawnerListener* battle) {
    // A listener that is not itself a component is stored as null, and Battle() then returns null.
    mBattle = dynamic_cast<platform::Component*>(battle);
    // The tower is looked up here if Awake or Start has not found it yet, so it receives the
    // battle whichever comes first.
    if (!mTower) mTower = GetGameObject().GetComponent<TowerCtrl>();
    if (TowerCtrl* tower = mTower.Get()) tower->SetBattel(battle);
}

void CharSpawner::SetUnLockStatus(bool isUnlocked, int unlockLevel) {
    mIsUnlocked = isUnlocked;
    if (IsPlayerPortal()) {
        SetShown(mTroopImg, isUnlocked);
        SetShown(mLockImg, !isUnlocked);
        if (GameObject* effect = mVfx.Get()) {
            // An unlock animation still running would go on growing the effect and override the
            // locked scale set below.
            platform::Tween::KillTweensOf(*effect);
            if (isUnlocked) {
                const Vector3 open = Vector3::One() * UNLOCKED_VFX_SCALE;
                platform::Tween::ScaleTo(*effect, open, UNLOCK_VFX_TIME, platform::Ease::OutBack);
            } else {
                effect->GetTransform().SetLocalScale(Vector3::One() * LOCKED_VFX_SCALE);
            }
        }
    }
    // The level counts from zero and is shown from one: 4 reads "Unlock lvl 5". With 0 the label
    // keeps its text. The label is the second child of the lock image.
    if (unlockLevel > 0) {
        if (GameObject* label = ChildAt(mLockImg.Get(), 1)) {
            if (auto* text = label->GetComponent<platform::ui::Text>()) {
                text->mText = "Unlock lvl " + std::to_string(unlockLevel + 1);
            }
        }
    }
    // Runs last because the figure's palette depends on the mIsUnlocked value set above.
    PaintSide();
}

void CharSpawner::PaintSide() {
    const char* palette = PaletteOfTroop(mAttribute.CHAR_ID);
    // A player portal keeps the player's colours whatever its troop id.
    if (IsPlayerPortal()) palette = "player";
    if (auto* figure = GetGameObject().GetComponent<platform::Figure>()) {
        figure->mPalette = mIsUnlocked ? palette : "locked";
    }
    GameObject* bar = mHpBar.Get();
    auto* slider = bar ? bar->GetComponentInChildren<platform::ui::Slider>(true) : nullptr;
    auto* fill = slider && slider->mFillRect
                     ? slider->mFillRect->GetGameObject().GetComponent<platform::ui::Image>()
                     : nullptr;
    // The bar takes the army's colour even while the portal is locked; only the figure switches to
    // "locked".
    if (fill) fill->mColor = BarColorOfPalette(palette);
}

// ---- the troop menu -------------------------------------------------------------------------------

void CharSpawner::BindMenu() {
    // Listeners add up. Binding twice would run the portal button's toggle twice per click,
    // opening the menu and closing it again at once.
    if (mMenuBound) return;
    mMenuBound = true;
    const Ref<CharSpawner> self(this);
    // The clickable button sits on the parent of the troop image, not on the image itself.
    if (GameObject* portalButton =
            ParentOf(mCurrentTroopImg ? &mCurrentTroopImg->GetGameObject() : nullptr)) {
        if (auto* button = portalButton->GetComponent<platform::ui::Button>()) {
            button->AddListener([self] {
                if (CharSpawner* spawner = self.Get()) spawner->TroopSelectedStatusChange();
            });
        }
    }
    GameObject* entries = mListTroopUIContent.Get();
    // An entry's position in the list is its troop id, so reordering the children would make the
    // buttons choose other troops. Children beyond PLAYER_TROOP_TYPES get no listener.
    const int count = entries ? std::min(entries->GetTransform().ChildCount(), PLAYER_TROOP_TYPES) : 0;
    for (int troopId = 0; troopId < count; ++troopId) {
        auto* button = ChildAt(entries, troopId)->GetComponentInChildren<platform::ui::Button>(true);
        if (!button) continue;
        button->AddListener([self, troopId] {
            if (CharSpawner* spawner = self.Get()) spawner->OnPlayerTroopChange(troopId);
        });
    }
}

void CharSpawner::ShowPlayerTroops() {
    GameObject* entries = mListTroopUIContent.Get();
    if (!entries) return;
    const auto& army = playerProfile::PlayerProfile::Instance().GetArmyProfile().GetListArmies();
    for (const playerProfile::ArmyDefine& troop : army) {
        // The id is used as a child index below, so it must be within range; level 0 or less means
        // the troop is still locked.
        if (troop.ArmyId < 0 || troop.ArmyId >= PLAYER_TROOP_TYPES || troop.ArmyLevel <= 0) continue;
        // Entries are only switched on here. Those of locked troops stay as the scene has them.
        if (GameObject* entry = ChildAt(entries, troop.ArmyId)) entry->SetActive(true);
    }
}

void CharSpawner::OnPlayerTroopChange(int troopId) {
    const auto* troop = playerProfile::PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(troopId);
    // Only an unlocked troop of the player's army can be chosen; anything else (a saved choice the army
    // no longer backs, a troop whose cards are held but which is still locked) keeps the portal's troop.
    if (!troop || troop->ArmyLevel <= 0) {
        platform::log::Debug("portal " + std::to_string(mPortalId) + ": troop " + std::to_string(troopId) +
                             " is not an unlocked troop of the army");
        return;
    }
    // Only the troop and its level change; the spawn interval of the current attribute is carried
    // over.
    SetupAttribute(battleConfig::CharSpawnerAttribute(troopId, troop->ArmyLevel, mAttribute.mSpeedSpawn));
    SetShown(mTroopSelectionMenu, false);
    // Reached only after a valid choice, so a rejected one does not overwrite what was saved.
    if (IsPlayerPortal()) platform::Preferences::SetInt(PortalSaveKey(mPortalId), troopId);
}

void CharSpawner::TroopSelectedStatusChange() {
    if (!mIsUnlocked) return;
    GameObject* menu = mTroopSelectionMenu.Get();
    if (!menu) return;
    // Read before the switch below: the menu is about to open exactly when it is inactive now.
    const bool opening = !menu->ActiveSelf();
    const SpawnerListener* battle = Battle();
    if (opening && battle && battle->GetLevelID() == MENU_TUTORIAL_BATTLE) ShowTutorialHand();
    menu->SetActive(opening);
}

void CharSpawner::ShowTutorialHand() {
    GameObject* hand = GetWorld().FindIncludingInactive("MainUI/TutHand");
    GameObject* entry = ChildAt(ChildAt(ChildAt(mTroopSelectionMenu.Get(), 0), 0), TUTORIAL_ENTRY);
    if (!hand || !entry) return;
    // The hand is visible from here on. If one of the later lookups or conversions fails, it stays
    // where it last was.
    hand->SetActive(true);
    const platform::Vector2 screen = platform::Screen::Size();
    const auto* entryRect = entry->GetComponent<platform::ui::RectTransform>();
    auto* handRect = hand->GetComponent<platform::ui::RectTransform>();
    GameObject* handParent = ParentOf(hand);
    if (!entryRect || !handRect || !handParent) return;
    const std::optional<platform::Vector2> point = entryRect->ScreenPivot(screen);
    if (!point) return;
    // The entry and the hand may sit under different parents, so the entry's position goes through
    // screen space and back into the space of the hand's parent.
    const std::optional<platform::Vector2> local = platform::ui::ScreenToLocal(*handParent, *point, screen);
    if (!local) return;
    // With both anchors on the same corner, the anchored position is an offset from that one
    // point, whatever anchors the hand had before.
    handRect->mAnchorMin = {0.0f, 0.0f};
    handRect->mAnchorMax = {0.0f, 0.0f};
    handRect->mAnchoredPosition = *local;
}

// ---- the battle -----------------------------------------------------------------------------------

void CharSpawner::ShowBars(bool visible) {
    SetShown(mHpBar, visible);
    SetShown(mLoadingBar, visible);
}

void CharSpawner::SetSpawnStatus(bool active) {
    mIsStartSpawn = active;
    // A locked portal takes no part in the battle: its bars stay hidden.
    ShowBars(mIsUnlocked);
    if (!active) return;
    SetShown(mTroopSelectionMenu, false);
    // Hiding the icon and its parent button takes away the way to open the troop menu during the
    // battle. RestartGame switches both on again.
    if (platform::ui::Image* icon = mCurrentTroopImg.Get()) {
        icon->GetGameObject().SetActive(false);
        if (GameObject* parent = ParentOf(&icon->GetGameObject())) parent->SetActive(false);
    }
}

void CharSpawner::SpawnIntance(int totalTroops) {
    if (!mIsUnlocked) return;
    // Must be set before the burst runs, because InitialBurst makes a unit only while this flag
    // holds.
    _gameStarted = true;
    mInitialBurst = StartCoroutine(InitialBurst(totalTroops));
}

platform::Routine CharSpawner::InitialBurst(int totalTroops) {
    co_await platform::WaitForSeconds{FIRST_SPAWN_DELAY};
    for (int i = 0; i < totalTroops; ++i) {
        // The flag is tested at each step, not once at the start, so clearing it in the middle of
        // a burst ends the spawning.
        if (_gameStarted) SpawnChar();
        co_await platform::WaitForSeconds{BURST_STEP};
    }
}

void CharSpawner::IncontiniusSpawnChar(int number) {
    if (!mIsUnlocked) return;
    // The id is kept so that RestartGame can stop a burst that is still running.
    _GenCharRoutine = StartCoroutine(SkillBurst(number));
}

platform::Routine CharSpawner::SkillBurst(int number) {
    for (int i = 0; i < number; ++i) {
        // The wait comes before each unit, so the first appears one step after the call. Like
        // InitialBurst, this ignores the troop cap, which only FrameUpdate checks.
        co_await platform::WaitForSeconds{SKILL_BURST_STEP};
        SpawnChar();
    }
}

bool CharSpawner::IsAtTroopCap() const {
    const TheCommanderCtrl* commander = mMyCommander.Get();
    // Without a commander there is no limit to compare with, so the portal counts as below the
    // cap.
    if (!commander) return false;
    int tagged = 0;
    GetWorld().ForEachWithTag(CELL_TAG, [&tagged](GameObject&) { ++tagged; });
    // The player's portals carry the tag too: they are taken off the count.
    const auto portals =
        static_cast<int>(playerProfile::PlayerProfile::Instance().GetArmyProfile().GetListPortal().size());
    // With 23 tagged objects and 3 portals in the profile, 20 units count, and a limit of 20 is
    // reached. The limit itself already blocks the next spawn.
    return tagged - portals >= commander->LIMITTROOPS;
}

void CharSpawner::FrameUpdate(float deltaTime) {
    // A destroyed, closed or locked portal is what its tower calls not alive.
    if (!IsAlive() || !mIsStartSpawn) return;
    // At the cap the spawn bar freezes until a unit of the side is gone.
    if (IsPlayerPortal() && IsAtTroopCap()) return;
    // The timer is tested before it advances, so a full interval spawns on the following frame.
    // Time beyond the interval is dropped, not carried into the next one, so one frame makes at
    // most one unit here.
    if (mTimer >= mAttribute.mSpeedSpawn) {
        mTimer = 0.0f;
        SpawnChar();
    }
    if (auto* bar = mSpawnTimerBar.Get()) {
        const float interval = mAttribute.mSpeedSpawn;
        // An interval of zero would divide by zero, so the bar is simply shown full. The clamp
        // covers a timer that has run past the interval.
        bar->SetValue(interval > 0.0f ? std::clamp(mTimer / interval, 0.0f, 1.0f) : 1.0f);
    }
    // The boost is added to the normal rate: 0.5 fills the timer 1.5 times as fast, turning a 3
    // second interval into 2 seconds.
    mTimer += deltaTime * (1.0f + mSpawBoot);
}

CharactorBehavior* CharSpawner::SpawnChar() {
    const auto* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(mAttribute.CHAR_ID);
    const auto* stats = troop ? troop->GetConfigBylevel(mAttribute.CHAR_LEVEL) : nullptr;
    // The check comes before anything is created, so an unknown troop or level leaves no object
    // behind. Callers must expect null.
    if (!stats) {
        platform::log::Warn("portal: no troop " + std::to_string(mAttribute.CHAR_ID) + " at level " +
                            std::to_string(mAttribute.CHAR_LEVEL));
        return nullptr;
    }
    const int r = platform::Random::Shared().Range(-SPAWN_SPREAD, SPAWN_SPREAD);
    // The draw is in whole tenths along the x axis: -7 puts the unit 0.7 left of the portal, and
    // the range runs from -1.5 to 1.4.
    const Vector3 position = GetTransform().Position() + Vector3{static_cast<float>(r) / 10.0f, 0.0f, 0.0f};
    GameObject* object = InstantiateTemplateAt(troop->GetUnitTemplatePath(), position);
    auto* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
    if (!unit) {
        // An object whose template has no unit component would stand in the scene with nobody
        // handling it, so it is removed again.
        if (object) GetWorld().Destroy(*object);
        return nullptr;
    }
    TheCommanderCtrl* commander = mMyCommander.Get();
    unit->SetUpAttribute(*stats);
    unit->mTroopId = mAttribute.CHAR_ID;
    unit->mIsNeedUpdateUI = true;
    unit->SetCommander(commander);
    // The attack type follows from the range in the level's stats and is not taken from the
    // template.
    unit->mAtkType = AtkTypeForRange(stats->mAtkRange);
    unit->SetupLevel(mAttribute.CHAR_LEVEL);
    // Registration and the battle's boosts belong to a battle the player fights.
    const auto* controller = dynamic_cast<const BattleBoostSource*>(mGP.Get());
    if (!controller) return unit;
    if (commander) commander->AddTroop(object);
    // Boosts go only to units carrying the tag that IsAtTroopCap counts.
    if (object->CompareTag(CELL_TAG)) {
        if (BoosterItemCtrl* booster = controller->GetBattleBoost()) unit->SetBooster(booster);
        // An attack-speed boost that is already running has to be handed to units that join while
        // it lasts.
        if (controller->IsActiveAtkSpd()) unit->ActiveAtkSpdBoot(true);
    }
    return unit;
}

// ---- boosts, closing and restart ------------------------------------------------------------------

void CharSpawner::ActiveSpawnBoot(float rate, float time) {
    // One effect at a time: while a rate is set, further calls are ignored until ResetSpawnBoot or
    // RestartGame clears it.
    if (mSpawBoot != 0.0f) return;
    if (auto* effect = SpdBootVFX.Get()) effect->Play();
    platform::log::Debug("ActiveSpawnBoot");
    mSpawBoot = rate;
    // A positive rate speeds the portal up; zero or a negative rate closes it.
    if (rate > 0.0f) {
        SetShown(mSpdBoostImg, true);
        ScalePortal(BOOST_SCALE, BOOST_SCALE_TIME, false);
    } else {
        // Closed at once: no more spawning and no longer a target, while it shrinks away.
        ScalePortal(CLOSED_SCALE, CLOSE_SCALE_TIME, true);
        mIsAlive = false;
    }
    // A time of zero or less sets no end, so the rate then stays until RestartGame.
    if (time > 0.0f) Invoke(&CharSpawner::ResetSpawnBoot, time);
}

void CharSpawner::ResetSpawnBoot() {
    platform::log::Debug("ResetSpawnBoot");
    mSpawBoot = 0.0f;
    SetShown(mSpdBoostImg, false);
    ScalePortal(REST_SCALE, BOOST_SCALE_TIME, false);
}

void CharSpawner::ScalePortal(float scale, float seconds, bool hideWhenDone) {
    GameObject& self = GetGameObject();
    // A tween still running would pull the scale toward its old goal. This covers the height tween
    // as well, since it is given the portal as its target below.
    platform::Tween::KillTweensOf(self);
    const Ref<CharSpawner> guard(this);
    platform::Tween::ScaleTo(self, Vector3::One() * scale, seconds, platform::Ease::InBack)
        .OnComplete([guard, hideWhenDone] {
            CharSpawner* spawner = guard.Get();
            // The portal may be gone when the tween ends. Only a closing shrink hides the effect
            // and the canvas; RestartGame shows them again.
            if (!spawner || !hideWhenDone) return;
            SetShown(spawner->mVfx, false);
            SetShown(spawner->mCanvas, false);
        });
    // The drawing is sized by its figure, not by the scale: it follows the scale along.
    const Ref<platform::Figure> figure(self.GetComponent<platform::Figure>());
    // Without a figure or a known height per scale, only the transform is scaled.
    if (!figure || mFigureHeightPerScale <= 0.0f) return;
    // Uses the same time and easing as the scale, so the drawing and the transform stay in step.
    // With 2 units of height per scale, a goal of 1.5 ends at a height of 3.
    platform::Tween::Value(
        figure->mHeight, scale * mFigureHeightPerScale, seconds,
        [figure](float height) {
            // InBack first moves a little away from its goal, so growth from a height near zero
            // would briefly go negative without this limit.
            if (platform::Figure* f = figure.Get()) f->mHeight = std::max(0.0f, height);
        },
        platform::Ease::InBack)
        .SetTarget(self);
}

// Puts the portal back to its state before a battle. The chosen troop and the lock are left alone,
// and spawning waits for SetSpawnStatus(true).
void CharSpawner::RestartGame() {
    GameObject& self = GetGameObject();
    _gameStarted = false;
    self.SetActive(true);
    mIsStartSpawn = false;
    ShowBars(false);
    mIsAlive = true;
    SetShown(mTroopSelectionMenu, false);
    if (platform::ui::Image* icon = mCurrentTroopImg.Get()) {
        icon->GetGameObject().SetActive(true);
        if (GameObject* parent = ParentOf(&icon->GetGameObject())) parent->SetActive(true);
    }
    if (TowerCtrl* tower = mTower.Get()) tower->Restart();
    mSpawBoot = 0.0f;
    mTimer = 0.0f;
    // Bursts, a boost's end and a closing shrink of the battle before do not reach into the next one.
    for (platform::RoutineId* burst : {&_GenCharRoutine, &mInitialBurst}) {
        // Zero stands for no routine, so each id is cleared after its burst is stopped.
        if (*burst != 0) StopCoroutine(*burst);
        *burst = 0;
    }
    // Drops a pending ResetSpawnBoot, which would otherwise end a boost of the next battle early.
    CancelInvoke();
    // Must come before the scale and height are set, or a running tween would overwrite them on
    // its next step.
    platform::Tween::KillTweensOf(self);
    self.GetTransform().SetLocalScale(Vector3::One() * REST_SCALE);
    if (auto* figure = self.GetComponent<platform::Figure>(); figure && mFigureHeightPerScale > 0.0f) {
        figure->mHeight = REST_SCALE * mFigureHeightPerScale;
    }
    SetShown(mSpdBoostImg, false);
    SetShown(mVfx, true);
    SetShown(mCanvas, true);
}
