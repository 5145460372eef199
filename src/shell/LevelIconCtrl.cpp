// One entry of the battle grid: its button opens the battle's information popup.
#include "shell/LevelIconCtrl.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "shell/LevelMenu.h"

void LevelIconCtrl::Describe(platform::FieldSet<LevelIconCtrl>& f) {
    f.Field("mLevelId", &LevelIconCtrl::mLevelId).Field("mLevelMenu", &LevelIconCtrl::mLevelMenu);
}

void LevelIconCtrl::Awake() {
    if (auto* button = GetGameObject().GetComponent<platform::ui::Button>()) {
        button->AddListener([this] { OnClick(); });
    }
}

void LevelIconCtrl::OnClick() {
    if (LevelMenu* menu = mLevelMenu.Get()) menu->ShowLeveInfor(mLevelId);
}
