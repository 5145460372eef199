// The battle grid screen: built once from the battle catalogue, three battles to a row.
#include "shell/LevelMenu.h"

#include <string>

#include "catalogue/BattleConfig.h"
#include "platform/core/Document.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shell/GameLevelInfor.h"
#include "shell/LevelIconCtrl.h"
#include "shell/MainMenu.h"
#include "widgets/MenuUIComponet.h"

namespace {

using platform::ChildAt;

using platform::GameObject;

// Shows the battles of the catalogue as a grid and leads from an entry to its information popup or
// back to the main menu. Start binds the back button and builds the rows once; each entry gets its
// battle number and a reference to this menu, and a tap on it comes back through ShowLeveInfor.
// OnEnter and OnExit use the MenuUIComponet on the object when there is one and otherwise just
// switch the object on or off.
constexpr const char* MAIN_MENU_PATH = "MainCanVas/MainMenu";

/// A new row under the content, its entries hidden until battles fill them.
GameObject* AddRow(const GameObject& templ, GameObject& content) {
    GameObject* row = platform::document::Clone(templ, &content);
    if (!row) return nullptr;
    row->SetActive(true);
    for (GameObject* entry : row->GetTransform().Children()) entry->SetActive(false);
    return row;
}

void FillEntry(GameObject& entry, LevelMenu& menu, int battleId) {
    if (auto* icon = entry.GetComponent<LevelIconCtrl>()) {
        // LevelIconCtrl ignores a tap without this reference, and passes mLevelId on as the battle
        // to show.
        icon->mLevelMenu.Reset(&menu);
        icon->mLevelId = battleId;
    }
    if (platform::Transform* label = entry.GetTransform().Find("Text_1")) {
        if (auto* text = label->GetGameObject().GetComponent<platform::ui::Text>()) {
            text->mText = std::to_string(battleId);
        }
    }
    entry.SetActive(true);
}

}  // namespace

void LevelMenu::Describe(platform::FieldSet<LevelMenu>& f) {
    f.Field("mInforPopup", &LevelMenu::mInforPopup)
        .Field("mLevelListTemplate", &LevelMenu::mLevelListTemplate)
        .Field("mContentView", &LevelMenu::mContentView)
        .Field("mIsInitDone", &LevelMenu::mIsInitDone);
}

void LevelMenu::Start() {
    BindButtons();
    InitLevelList();
}

void LevelMenu::BindButtons() {
    if (platform::Transform* back = GetTransform().Find("Header/BackBtn")) {
        if (auto* button = back->GetGameObject().GetComponent<platform::ui::Button>()) {
            button->AddListener([this] { BackToMain(); });
        }
    }
}

void LevelMenu::InitLevelList() {
    if (mIsInitDone) return;
    GameObject* templ = mLevelListTemplate.Get();
    GameObject* content = mContentView.Get();
    if (!templ || !content) return;
    // Set only once both references are known to exist, so a call made without them builds nothing
    // and a later one can still succeed. A second build would append every row again.
    mIsInitDone = true;
    GameObject* row = nullptr;
    int counter = 0;
    for (const battleConfig::BattleConfig& battle :
         battleConfig::BattleConfigMng::Instance().GetListBattle()) {
        // A new row starts at each multiple of ROW_SIZE. With 7 battles, counters 0, 3 and 6 open
        // rows, and the last row shows one entry while its other two stay hidden.
        if (counter % ROW_SIZE == 0) row = AddRow(*templ, *content);
        if (GameObject* entry = ChildAt(row, counter % ROW_SIZE)) FillEntry(*entry, *this, battle.mId);
        ++counter;
    }
}

void LevelMenu::ShowLeveInfor(int leveId) {
    GameLevelInfor* popup = mInforPopup.Get();
    if (!popup) return;
    // The popup starts hidden: it is brought up before it shows the battle.
    popup->OnEnter();
    popup->ShowPopup(leveId);
}

void LevelMenu::OnEnter() {
    if (auto* screen = GetGameObject().GetComponent<MenuUIComponet>()) {
        screen->OnEnter();
    } else {
        GetGameObject().SetActive(true);
    }
}

void LevelMenu::OnExit() {
    if (auto* screen = GetGameObject().GetComponent<MenuUIComponet>()) {
        screen->OnExit();
    } else {
        GetGameObject().SetActive(false);
    }
}

void LevelMenu::BackToMain() {
    OnExit();
    if (GameLevelInfor* popup = mInforPopup.Get()) {
        // The popup is closed along with the grid, so it does not stay open over the main menu.
        if (auto* screen = popup->GetGameObject().GetComponent<MenuUIComponet>()) {
            screen->OnExit();
        } else {
            popup->GetGameObject().SetActive(false);
        }
    }
    // The search must include inactive objects, because MainMenu::OpenStagesMenu switched the
    // menu's object off when it opened this grid.
    GameObject* main = GetWorld().FindIncludingInactive(MAIN_MENU_PATH);
    if (auto* menu = main ? main->GetComponent<MainMenu>() : nullptr) menu->BackToMainMenu();
}
