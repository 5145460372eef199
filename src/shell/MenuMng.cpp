// Switching between the tab screens of the main scene.
#include "shell/MenuMng.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/SceneInstance.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "widgets/MenuUIComponet.h"

namespace {

using platform::SetShown;

// Yields null both for an empty reference and for an object without a MenuScreen component, so
// Enter and Exit below quietly do nothing in either case.
MenuScreen* ScreenOf(const platform::Ref<platform::GameObject>& screen) {
    platform::GameObject* object = screen.Get();
    return object ? object->GetComponent<MenuScreen>() : nullptr;
}

void Enter(const platform::Ref<platform::GameObject>& screen) {
    if (MenuScreen* s = ScreenOf(screen)) s->OnEnter();
}

void Exit(const platform::Ref<platform::GameObject>& screen) {
    if (MenuScreen* s = ScreenOf(screen)) s->OnExit();
}

}  // namespace

void MenuMng::Describe(platform::FieldSet<MenuMng>& f) {
    f.Field("mMainMenu", &MenuMng::mMainMenu)
        .Field("mTroopMenu", &MenuMng::mTroopMenu)
        .Field("mCommanderMenu", &MenuMng::mCommanderMenu)
        .Field("mFormMenu", &MenuMng::mFormMenu)
        .Field("mShopMenu", &MenuMng::mShopMenu)
        .Field("mInfinityMenu", &MenuMng::mInfinityMenu)
        .Field("m3DWorld", &MenuMng::m3DWorld)
        .Field("FPS", &MenuMng::FPS);
}

MenuMng* MenuMng::Instance() {
    // The navigator handle is shared through the base class, so the cast gives null when there is
    // no navigator or when it is of another type.
    return dynamic_cast<MenuMng*>(MenuNavigator::Instance());
}

void MenuMng::Awake() {
    // A failed claim means another copy already holds the handle. The flag keeps this one's Start
    // and Update from switching screens in the meantime.
    mIsDuplicate = !ClaimSceneInstance<MenuNavigator>(Current(), *this);
}

void MenuMng::Start() {
    if (mIsDuplicate) return;
    EnterMenu(MENU_MAIN);
}

void MenuMng::Update() {
    if (mIsDuplicate) return;
    // A screen requested through EnterMenuOnReturn waits here, frame after frame, until the home
    // scene is the active one.
    if (mMenuOnReturn != MENU_COUNT && GetWorld().Scenes().ActiveSceneName() == HOME_SCENE) {
        // The request is cleared before the screen is entered, so it runs once, and a new request
        // made during the entry is kept for a later frame.
        const eMenuDef menu = std::exchange(mMenuOnReturn, MENU_COUNT);
        EnterMenu(menu);
    }
    platform::ui::Text* text = FPS.Get();
    const float frameSeconds = GetWorld().GetTime().UnscaledDeltaTime();
    // A zero frame time is skipped because the division would give a value that doesn't fit an
    // int. The cast drops the fraction: 0.016 s gives 62.5, shown as 62.
    if (text && frameSeconds > 0.0f) text->mText = std::to_string(static_cast<int>(1.0f / frameSeconds));
}

void MenuMng::OnDestroy() {
    // Nothing to release: the instance handle reads none by itself once this copy is gone.
}

// The answer is read from the MenuUIComponet of the current object, not stored apart. MENU_COUNT
// stands for no current screen or one without that component.
eMenuDef MenuMng::CurrentMenuDef() const {
    platform::GameObject* current = mCurrentMenu.Get();
    const MenuUIComponet* ui = current ? current->GetComponent<MenuUIComponet>() : nullptr;
    return ui ? ui->mMenuDef : MENU_COUNT;
}

bool MenuMng::HasMenu(eMenuDef menu) const {
    switch (menu) {
        case MENU_MAIN:
            return static_cast<bool>(mMainMenu);
        case MENU_TROOP:
            return static_cast<bool>(mTroopMenu);
        case MENU_COMMANDER:
            return static_cast<bool>(mCommanderMenu);
        case MENU_FORM:
            return static_cast<bool>(mFormMenu);
        case MENU_TROOP_SHOP:
            return static_cast<bool>(mShopMenu);
        case MENU_INFINITY_BATTLE:
            return static_cast<bool>(mInfinityMenu);
        default:
            return false;
    }
}

void MenuMng::EnterMenu(eMenuDef menu) {
    // Asking for the screen that is already current changes nothing; its OnEnter doesn't run
    // again.
    if (menu == CurrentMenuDef()) return;
    switch (menu) {
        case MENU_MAIN:
            ExitCurrentMenu(MENU_MAIN);
            mCurrentMenu = mMainMenu;
            Enter(mMainMenu);
            // The world belongs to the main menu alone: it's shown here and hidden when
            // ExitCurrentMenu leaves MENU_MAIN.
            SetShown(m3DWorld, true);
            break;
        case MENU_TROOP:
            SwitchWithoutSlide(MENU_TROOP, mTroopMenu);
            break;
        case MENU_COMMANDER:
            SwitchWithoutSlide(MENU_COMMANDER, mCommanderMenu);
            break;
        case MENU_FORM:
            SwitchWithSlide(MENU_FORM, mFormMenu, E_ANIM_VERTICAL_RTL);
            break;
        case MENU_TROOP_SHOP:
            SwitchWithSlide(MENU_TROOP_SHOP, mShopMenu, E_ANIM_VERTICAL_LTR);
            break;
        case MENU_INFINITY_BATTLE:
            SwitchWithSlide(MENU_INFINITY_BATTLE, mInfinityMenu, E_ANIM_VERTICAL_LTR);
            break;
        default:
            break;
    }
}

void MenuMng::SwitchWithoutSlide(eMenuDef menu, const platform::Ref<platform::GameObject>& screen) {
    // A screen that this build does not have yet keeps the player where they are.
    if (!screen) return;
    ExitCurrentMenu(menu);
    // Set before Enter, so a screen that asks for the current menu in its OnEnter finds itself,
    // unlike in SwitchWithSlide, where the old one is still current.
    mCurrentMenu = screen;
    Enter(screen);
}

void MenuMng::SwitchWithSlide(eMenuDef menu, const platform::Ref<platform::GameObject>& screen,
                              E_MENU_TRANSITION_DIR dir) {
    if (!screen) return;
    // The new screen brings its content up to date before the old one leaves.
    Enter(screen);
    ExitCurrentMenu(menu);
    mCurrentMenu = screen;
    // Starts once the bookkeeping is done. From main to shop: shop OnEnter, main OnExit, world
    // hidden, shop made current, then the slide.
    PlayMenuTrasition(screen.Get(), dir, E_JUMP_IN, [] {});
}

// The argument is the screen about to be entered, not the one to leave; if it's already current,
// nothing exits. mCurrentMenu keeps its old value, so the caller must assign the new screen
// afterwards.
void MenuMng::ExitCurrentMenu(eMenuDef menu) {
    if (!mCurrentMenu) return;
    const eMenuDef current = CurrentMenuDef();
    if (current == menu) return;
    switch (current) {
        case MENU_MAIN:
            Exit(mCurrentMenu);
            SetShown(m3DWorld, false);
            break;
        case MENU_TROOP:
        case MENU_COMMANDER:
        case MENU_FORM:
        case MENU_TROOP_SHOP:
        case MENU_INFINITY_BATTLE:
            Exit(mCurrentMenu);
            break;
        // A current object without a MenuUIComponet reports MENU_COUNT and lands here, so it gets
        // no OnExit.
        default:
            break;
    }
}
