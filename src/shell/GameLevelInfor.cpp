// The battle information popup: what a battle fields and pays, and its fight button.
#include "shell/GameLevelInfor.h"

#include <functional>
#include <string>
#include <vector>

#include "campaign/BattlefieldMng.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "platform/core/Document.h"
#include "platform/core/World.h"
#include "platform/ui/Selectable.h"
#include "profile/BattleReward.h"
#include "profile/GlobalDefine.h"
#include "profile/Inventory.h"
#include "shell/GameMng.h"
#include "widgets/MenuUIComponet.h"

namespace {

using platform::GameObject;

// Fills the popup for one battle and starts that battle. ShowPopup stores the id and rebuilds the
// boss block, the enemy list and the reward list from the battle's configuration, cloning a
// template for each entry. It does not make the popup visible; OnEnter and OnExit do that,
// together with the transition. FightBattle later passes the stored id to the battlefield manager,
// so ShowPopup has to come first. Parts of the layout are found by child path, and a part that is
// not found is skipped.
template <class T>
T* ChildComponent(GameObject& parent, const char* path) {
    platform::Transform* t = parent.GetTransform().Find(path);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}

// Does nothing when the path leads to no button, so renaming a node in the layout silences its
// click without an error. The listener's id is not kept, so a second call for the same button adds
// a second action.
void OnClickAt(GameObject& parent, const char* path, std::function<void()> action) {
    if (auto* button = ChildComponent<platform::ui::Button>(parent, path))
        button->AddListener(std::move(action));
}

/// Detached first, so that the panel's layout no longer counts them while they wait for destruction.
void RemoveChildren(GameObject* parent) {
    if (!parent) return;
    // A copy of the list, because SetParent below takes children away from the parent while the
    // loop is running.
    const std::vector<GameObject*> children = parent->GetTransform().Children();
    for (GameObject* child : children) {
        child->GetTransform().SetParent(nullptr, false);
        parent->GetWorld().Destroy(*child);
    }
}

// Gives null when the template or the parent is missing or the clone fails, so callers must check.
// The clone is activated here, which lets the template itself stay hidden.
GameObject* AddEntry(GameObject* templ, GameObject* parent) {
    if (!templ || !parent) return nullptr;
    GameObject* entry = platform::document::Clone(*templ, parent);
    if (entry) entry->SetActive(true);
    return entry;
}

}  // namespace

void GameLevelInfor::Describe(platform::FieldSet<GameLevelInfor>& f) {
    f.Field("mEnemyPanel", &GameLevelInfor::mEnemyPanel)
        .Field("mEnemyTemplate", &GameLevelInfor::mEnemyTemplate)
        .Field("mRewardContent", &GameLevelInfor::mRewardContent)
        .Field("mItemRewardTemplate", &GameLevelInfor::mItemRewardTemplate)
        .Field("mPopup", &GameLevelInfor::mPopup)
        .Field("mBossObj", &GameLevelInfor::mBossObj)
        .Field("mBossImg", &GameLevelInfor::mBossImg)
        .Field("mbossLvl", &GameLevelInfor::mbossLvl)
        .Field("mLevelTitle", &GameLevelInfor::mLevelTitle)
        .Field("mPopupNode", &GameLevelInfor::mPopupNode)
        .Field("mLevelId", &GameLevelInfor::mLevelId)
        .Field("Hight_boss", &GameLevelInfor::Hight_boss)
        .Field("Hight_Non_boss", &GameLevelInfor::Hight_Non_boss);
}

void GameLevelInfor::Start() {
    GameObject& root = GetGameObject();
    OnClickAt(root, "PopupNode/Popup/FightBtn", [this] { FightBattle(); });
    OnClickAt(root, "PopupNode/Popup/CloseBtn", [this] { HidePopup(); });
    OnClickAt(root, "Dim", [this] { HidePopup(); });
}

void GameLevelInfor::ShowPopup(int battleId) {
    // Cleared before anything is added, otherwise a second battle's entries would follow those of
    // the first. It also comes before the lookup, so an id without a configuration leaves both
    // lists empty under its title.
    ClearEntries();
    mLevelId = battleId;
    if (platform::ui::Text* title = mLevelTitle.Get()) title->mText = "Level " + std::to_string(battleId);
    const battleConfig::BattleConfig* battle =
        battleConfig::BattleConfigMng::Instance().GetBattleById(battleId);
    if (!battle) return;
    ShowBoss(*battle);
    AddEnemies(*battle);
    AddRewards(*battle);
}

void GameLevelInfor::ClearEntries() {
    RemoveChildren(mEnemyPanel.Get());
    RemoveChildren(mRewardContent.Get());
}

void GameLevelInfor::SetPopupHeight(float height) {
    if (platform::ui::RectTransform* popup = mPopup.Get()) popup->mSizeDelta.y = height;
}

void GameLevelInfor::ShowBoss(const battleConfig::BattleConfig& battle) {
    // A boss id of -1 means the battle has none: the popup takes the Hight_Non_boss height, the
    // boss block is hidden, and its image and level are left unwritten.
    const bool hasBoss = battle.mBossId != -1;
    SetPopupHeight(hasBoss ? Hight_boss : Hight_Non_boss);
    if (GameObject* boss = mBossObj.Get()) boss->SetActive(hasBoss);
    if (!hasBoss) return;
    if (platform::ui::Image* image = mBossImg.Get()) {
        image->mSprite = std::string(globalDefine::GlobalDefine::GetSpriteFromBossID(battle.mBossId));
    }
    if (platform::ui::Text* level = mbossLvl.Get()) level->mText = std::to_string(battle.mBossLevel);
}

void GameLevelInfor::AddEnemies(const battleConfig::BattleConfig& battle) {
    // One entry per spawner, not per troop type: two spawners with the same CHAR_ID give two
    // entries.
    for (const battleConfig::CharSpawnerAttribute& portal : battle.GetListSpawner()) {
        GameObject* entry = AddEntry(mEnemyTemplate.Get(), mEnemyPanel.Get());
        // Stops instead of skipping, as a missing template or panel would fail for the remaining
        // spawners too.
        if (!entry) return;
        const armyConfig::TroopConfig* troop =
            armyConfig::ArmyConfig::Instance().GetTroopConfigById(portal.CHAR_ID);
        // An unknown troop id keeps the template's picture, but the level below is still written.
        if (auto* image = ChildComponent<platform::ui::Image>(*entry, "Mask/Character"); image && troop) {
            image->mSprite = troop->GetSpritePath();
        }
        if (auto* level = ChildComponent<platform::ui::Text>(*entry, "Text")) {
            level->mText = std::to_string(portal.CHAR_LEVEL);
        }
    }
}

void GameLevelInfor::AddRewards(const battleConfig::BattleConfig& battle) {
    for (const auto& [itemId, amount] : battle.GetReward().mRewards) {
        GameObject* entry = AddEntry(mItemRewardTemplate.Get(), mRewardContent.Get());
        if (!entry) return;
        if (auto* value = ChildComponent<platform::ui::Text>(*entry, "Text_Value")) {
            // Shows what BattleRewardAmount makes of the configured amount, not the raw number, so
            // a change to that rule also changes this popup.
            value->mText = std::to_string(playerProfile::BattleRewardAmount(itemId, amount));
        }
        const std::string_view icon = globalDefine::GlobalDefine::GetIconPathByID(itemId);
        // An item without an icon path keeps the template's sprite.
        if (auto* image = ChildComponent<platform::ui::Image>(*entry, "Icon"); image && !icon.empty()) {
            image->mSprite = std::string(icon);
        }
    }
}

void GameLevelInfor::FightBattle() {
    OnExit();
    GameMng* app = GameMng::Instance();
    if (app) app->OnEnterGamePlay();
    if (BattlefieldComponent::BattlefieldMng* battle = BattlefieldComponent::BattlefieldMng::Instance()) {
        // Set before the scene load is requested; the other way round, the load would begin with
        // the previous battle's id still in place. Without a GameMng the id is still stored, but
        // no scene is loaded.
        battle->mCurentLevelId = mLevelId;
    }
    if (app) app->LoadGamePlaySence();
}

void GameLevelInfor::OnEnter() {
    // A MenuUIComponet on the same object takes over the showing; without one the object is simply
    // activated. Either happens before the transition starts.
    if (auto* screen = GetGameObject().GetComponent<MenuUIComponet>()) {
        screen->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
    MenuMng::PlayMenuTrasition(mPopupNode.Get(), E_ANIM_VERTICAL_LTR, E_JUMP_IN, nullptr);
}

void GameLevelInfor::OnExit() {
    // The callback holds a Ref instead of `this`, because the popup may be destroyed before the
    // transition ends, for example by the scene load that FightBattle requests right after OnExit.
    // The hiding waits for that callback, so the popup stays active while it animates out.
    platform::Ref<GameObject> self(&GetGameObject());
    MenuMng::PlayMenuTrasition(mPopupNode.Get(), E_ANIM_VERTICAL_LTR, E_JUMP_OUT, [self] {
        GameObject* object = self.Get();
        if (!object) return;
        if (auto* screen = object->GetComponent<MenuUIComponet>()) {
            screen->OnExit();
        } else {
            object->SetActive(false);
        }
    });
}
