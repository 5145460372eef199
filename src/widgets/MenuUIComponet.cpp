// Showing and hiding a screen's root, and placing it when the screen starts.
#include "widgets/MenuUIComponet.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

// Switches a screen's root object on and off and puts it in place when the screen starts. OnEnter
// may come before Start, so it leaves a flag that keeps Start from hiding the screen again.
void MenuUIComponet::Describe(platform::FieldSet<MenuUIComponet>& f) {
    f.Field("mRootUI", &MenuUIComponet::mRootUI).Field("mMenuDef", &MenuUIComponet::mMenuDef);
}

platform::GameObject* MenuUIComponet::Root() {
    platform::GameObject* root = mRootUI.Get();
    // Awake may not have filled mRootUI yet when OnEnter asks for the root.
    return root ? root : &GetGameObject();
}

void MenuUIComponet::Awake() {
    if (!mRootUI) mRootUI.Reset(&GetGameObject());
}

void MenuUIComponet::Start() {
    platform::GameObject* root = Root();
    if (auto* rect = root->GetComponent<platform::ui::RectTransform>())
        rect->mAnchoredPosition = {0.0f, 0.0f};
    if (mMenuDef != MENU_MAIN && !mShownBeforeStart) root->SetActive(false);
}

void MenuUIComponet::OnEnter() {
    if (!Started()) mShownBeforeStart = true;
    Root()->SetActive(true);
}

void MenuUIComponet::OnExit() {
    Root()->SetActive(false);
}
