// The result popups' report: statistics and the defeat hint.
#include "campaign/BattleReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/CharSpawner.h"
#include "battle/TheCommanderCtrl.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/GamePlay.h"
#include "catalogue/ArmyConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "widgets/MenuNavigation.h"

namespace {

using BattlefieldComponent::BattlefieldMng;
using platform::FindChild;
using platform::GameObject;

// Polls the battle each frame and fills a result popup in the frame it becomes active. Update
// keeps the start time and whether a formation was used, and clears both while the battle is in
// its BUILT step. On defeat, Facts joins these with the player's profile and the levels of both
// sides' portals, ChooseDefeatHint picks one hint from them, and FillDefeat writes it and shows or
// hides the troops button. Victory shows only the time.
constexpr const char* DEFEAT_PANEL = "BattleDefeatPopup/Panel";

// A missing object or label is passed over, so a popup without that field still gets its other
// texts.
void SetText(GameObject* parent, const char* path, const std::string& text) {
    GameObject* object = FindChild(parent, path);
    if (auto* label = object ? object->GetComponentInChildren<platform::ui::Text>(true) : nullptr) {
        label->mText = text;
    }
}

// Each side's losses are kept by its own commander, so the enemies killed are the dead of
// "EnemyCommander". No commander counts as 0.
int DeadOf(platform::World& world, const char* commander) {
    GameObject* object = world.Find(commander);
    const auto* ctrl = object ? object->GetComponent<TheCommanderCtrl>() : nullptr;
    return ctrl ? ctrl->GetDeadTroop() : 0;
}

bool InFormation(platform::World& world) {
    GameObject* object = world.Find("TheCommander");
    const auto* ctrl = object ? object->GetComponent<TheCommanderCtrl>() : nullptr;
    return ctrl && ctrl->mIsActiveForm;
}

}  // namespace

std::string TroopPlural(const std::string& name) {
    std::string lower = name;
    // The lambda takes an unsigned char because std::tolower is undefined for the negative values
    // a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.size() >= 3 && lower.ends_with("man")) return lower.substr(0, lower.size() - 3) + "men";
    // A name that already ends in "s" is taken as a plural and only lowered.
    if (lower.ends_with("s")) return lower;
    return lower + "s";
}

std::string BattleClock(double seconds) {
    // Rounded down and held at 0 or above: 125.9 becomes 125 and prints "2:05". Minutes are not
    // carried into hours, so 3600 prints "60:00".
    const long whole = std::max(0L, static_cast<long>(std::floor(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

DefeatHint ChooseDefeatHint(const DefeatFacts& facts) {
    // Level 0 means no portal was counted and skips this hint. Level 3 against 5 gives it, 5
    // against 5 goes on to the next rule. It is the one hint that asks for the troops button.
    if (facts.weakestLevel > 0 && facts.weakestLevel < facts.enemyLevel && !facts.weakestTroop.empty()) {
        return {"Your " + TroopPlural(facts.weakestTroop) + " are level " +
                    std::to_string(facts.weakestLevel) + " and the enemy's level " +
                    std::to_string(facts.enemyLevel) + ": upgrade them",
                true};
    }
    if (facts.ownsFormation && !facts.usedFormation) {
        return {"Try a formation: FORM 1 holds the line while your portals fill it", false};
    }
    if (facts.hero == 1) return {"Use the mage's frost when the enemy bunches up", false};
    if (facts.hero == 0) return {"Call the knight's reinforcements when the enemy charges", false};
    // Reached with no commander (−1) or a hero other than 0 and 1.
    return {"Wait for your counter to beat theirs, then ATTACK", false};
}

void BattleReport::Start() {
    GameObject* panel = FindChild(&GetGameObject(), DEFEAT_PANEL);
    GameObject* troops = FindChild(panel, "TroopsBtn");
    if (auto* button = troops ? troops->GetComponent<platform::ui::Button>() : nullptr) {
        // The listener keeps a Ref and checks it at each click; a bare `this` would dangle if the
        // button outlived the report.
        platform::Ref<BattleReport> self(this);
        button->AddListener([self] {
            if (BattleReport* report = self.Get()) report->OpenTroops();
        });
    }
}

// 0 before the battle has run. No end time is kept, so the value goes on growing with game time;
// the popups read it once, as they open.
double BattleReport::BattleSeconds() const {
    return mStartedAt < 0.0 ? 0.0 : GetWorld().GetTime().Now() - mStartedAt;
}

void BattleReport::Update() {
    const BattlefieldMng* battle = BattlefieldMng::Instance();
    if (!battle) return;
    using Step = BattlefieldMng::eBattleStep;
    const Step step = battle->GetBattleStep();
    // Clears what an earlier battle left, so the next one is timed from its own start.
    if (step == Step::BUILT) {
        mStartedAt = -1.0;
        mUsedFormation = false;
    } else if (step == Step::RUNNING) {
        // Set in the first RUNNING frame only; later frames find it at 0 or above and leave it.
        if (mStartedAt < 0.0) mStartedAt = GetWorld().GetTime().Now();
        // Once true it stays true until the next BUILT step, so a formation that was given up
        // again still counts.
        mUsedFormation = mUsedFormation || InFormation(GetWorld());
    }
    GameObject* defeat = FindChild(&GetGameObject(), "BattleDefeatPopup");
    const bool defeatUp = defeat && defeat->ActiveSelf();
    // Filled on the change from hidden to shown, not each frame. The flag follows the popup down
    // as well, so opening it again fills it afresh.
    if (defeatUp && !mDefeatShown) FillDefeat();
    mDefeatShown = defeatUp;
    GameObject* victory = FindChild(&GetGameObject(), "New_BattleResultPopup");
    const bool victoryUp = victory && victory->ActiveSelf();
    if (victoryUp && !mVictoryShown) FillVictory();
    mVictoryShown = victoryUp;
}

DefeatFacts BattleReport::Facts() const {
    DefeatFacts facts;
    const playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    facts.hero = profile.mCurrentHero;
    facts.usedFormation = mUsedFormation;
    // Owning a formation is judged by the one with id 0 alone.
    facts.ownsFormation = profile.GetArmyProfile().GetFormDefineById(0) != nullptr;
    const BattlefieldMng* battle = BattlefieldMng::Instance();
    if (!battle) return facts;
    for (const auto& portal : battle->mListSEnemySpawners) {
        if (const CharSpawner* p = portal.Get())
            facts.enemyLevel = std::max(facts.enemyLevel, p->mAttribute.CHAR_LEVEL);
    }
    for (const auto& portal : battle->mListSPlayerSpawners) {
        const CharSpawner* p = portal.Get();
        // Portals still locked are left out, so their level cannot become the weakest.
        if (!p || !p->IsUnlocked()) continue;
        const int level = p->mAttribute.CHAR_LEVEL;
        // 0 stands for none found yet. On a tie the first portal stays: levels 4, 3, 3 end with
        // the second one's troop.
        if (facts.weakestLevel != 0 && level >= facts.weakestLevel) continue;
        const armyConfig::TroopConfig* troop =
            armyConfig::ArmyConfig::Instance().GetTroopConfigById(p->mAttribute.CHAR_ID);
        // Passed over before anything is stored, so weakestLevel and weakestTroop come from the
        // same portal.
        if (!troop) continue;
        facts.weakestLevel = level;
        facts.weakestTroop = troop->GetName();
    }
    return facts;
}

void BattleReport::FillDefeat() {
    GameObject* panel = FindChild(&GetGameObject(), DEFEAT_PANEL);
    platform::World& world = GetWorld();
    SetText(panel, "StatsTxt",
            "Time: " + BattleClock(BattleSeconds()) +
                "\nTroops lost: " + std::to_string(DeadOf(world, "TheCommander")) +
                "\nEnemies killed: " + std::to_string(DeadOf(world, "EnemyCommander")));
    const DefeatHint hint = ChooseDefeatHint(Facts());
    SetText(panel, "HintBox/HintTxt", hint.text);
    // The troops screen is in the main menu: the way there goes home first.
    const MenuNavigator* menus = MenuNavigator::Instance();
    const bool troopsScreen = menus && menus->HasMenu(MENU_TROOP);
    // Set both ways, so a button shown for an earlier hint is hidden again when this one does not
    // need it or there is no troops menu to open.
    if (GameObject* troops = FindChild(panel, "TroopsBtn")) troops->SetActive(hint.toTroops && troopsScreen);
}

void BattleReport::FillVictory() {
    GameObject* popup = FindChild(&GetGameObject(), "New_BattleResultPopup");
    SetText(popup, "Panel/Detail/TimeTxt", "Time: " + BattleClock(BattleSeconds()));
}

void BattleReport::OpenTroops() {
    // Asked for before BackToHome, so the request is in place when the battle is left. Without a
    // navigator the button still leads home.
    if (MenuNavigator* menus = MenuNavigator::Instance()) menus->EnterMenuOnReturn(MENU_TROOP);
    GameObject* play = GetWorld().Find("GamePlay");
    if (auto* gamePlay = play ? play->GetComponent<GamePlay>() : nullptr) gamePlay->BackToHome();
}
