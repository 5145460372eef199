// The menu manager: tab screen switching with stand-in screens, the slide table and its timing, the
// screens' start-up rule and the frame-rate text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/MenuMng.h"
#include "shell/ShellFixture.h"
#include "support/LogGuard.h"
#include "widgets/MenuUIComponet.h"

namespace shelltest {
namespace {

/// Writes "enter <name>" / "exit <name>" into a shared journal and shows or hides itself as the real
/// screens do.
class StandInScreen : public platform::Component, public MenuScreen {
  public:
    // The journal line is written before the component shows the screen, so the order of entries
    // is the order in which the manager called the screens.
    void OnEnter() override {
        journal->push_back("enter " + GetGameObject().Name());
        GetGameObject().GetComponent<MenuUIComponet>()->OnEnter();
    }
    void OnExit() override {
        journal->push_back("exit " + GetGameObject().Name());
        GetGameObject().GetComponent<MenuUIComponet>()->OnExit();
    }
    // Not owned. It is null until MakeScreen points it at the fixture's journal, and OnEnter and
    // OnExit use it unchecked, so a screen must be wired before the manager can reach it.
    std::vector<std::string>* journal = nullptr;
};

class MenuMngTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        canvas = &MakeCanvas("MainCanVas");
    }

    // The screen is placed off the origin, at (37, 12), so a later position of (0, 0) shows that
    // the manager moved it there.
    GameObject& MakeScreen(const std::string& name, eMenuDef id) {
        GameObject& screen = MakeElement(*canvas, name, {37.0f, 12.0f}, {1080.0f, 1920.0f});
        screen.AddComponent<MenuUIComponet>().mMenuDef = id;
        screen.AddComponent<StandInScreen>().journal = &journal;
        return screen;
    }

    /// Main, troops, formation and shop screens; commander and infinite screens are absent.
    MenuMng& MakeMenus() {
        GameObject& object = world.CreateObject("MenuMng");
        // The object is inactive while the component is added and its fields are filled, so the
        // manager starts up with its screens already in place.
        object.SetActive(false);
        MenuMng& menus = object.AddComponent<MenuMng>();
        menus.mMainMenu = &MakeScreen("Main", MENU_MAIN);
        menus.mTroopMenu = &MakeScreen("Troops", MENU_TROOP);
        menus.mFormMenu = &MakeScreen("Formation", MENU_FORM);
        menus.mShopMenu = &MakeScreen("Shop", MENU_TROOP_SHOP);
        menus.m3DWorld = &world.CreateObject("MainWorld");
        menus.FPS = &MakeText(*canvas, "FPS", "");
        object.SetActive(true);
        // One step lets the start-up finish. By the time the caller gets the manager, "enter Main"
        // is already in the journal.
        world.Step();
        return menus;
    }

    static float X(const GameObject& object) {
        return object.GetComponent<ui::RectTransform>()->mAnchoredPosition.x;
    }

    GameObject* canvas = nullptr;
    std::vector<std::string> journal;
};

TEST_F(MenuMngTest, StartsOnTheMainMenuWithEveryOtherScreenHiddenAtTheOrigin) {
    MenuMng& menus = MakeMenus();
    EXPECT_EQ(MenuMng::Instance(), &menus);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Main"}));
    EXPECT_EQ(menus.CurrentMenuDef(), MENU_MAIN);
    EXPECT_TRUE(menus.mMainMenu->ActiveSelf());
    for (const auto* screen : {&menus.mTroopMenu, &menus.mFormMenu, &menus.mShopMenu}) {
        EXPECT_FALSE((*screen)->ActiveSelf()) << (*screen)->Name();
        EXPECT_EQ((*screen)->GetComponent<ui::RectTransform>()->mAnchoredPosition, Vector2(0.0f, 0.0f));
    }
    // A frame of 1/32 second is exact in binary floating point, so the rate comes out as 32 with
    // no rounding to blur the text.
    world.Step(1.0f / 32.0f);
    EXPECT_EQ(menus.FPS->mText, "32");
}

TEST_F(MenuMngTest, SwitchesScreensByTheRules) {
    MenuMng& menus = MakeMenus();
    journal.clear();

    menus.EnterMenu(MENU_MAIN);  // already there
    EXPECT_TRUE(journal.empty());

    // OpenMenu lets the old screen leave before the new one enters, the reverse of the EnterMenu
    // switches between side screens below. Leaving the main menu also hides the 3D world.
    menus.OpenMenu(MENU_TROOP);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Main", "enter Troops"}));
    EXPECT_FALSE(menus.m3DWorld->ActiveSelf());
    EXPECT_EQ(X(*menus.mTroopMenu), 0.0f);  // no slide

    journal.clear();
    menus.EnterMenu(MENU_FORM);
    // The formation screen is brought up to date before the troops screen leaves.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Formation", "exit Troops"}));
    EXPECT_EQ(X(*menus.mFormMenu), MenuMng::SLIDE_OFFSET);
    // Half a second is longer than the slide, so the screen has come to rest at x 0.
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(X(*menus.mFormMenu), 0.0f);

    journal.clear();
    // The commander and infinite screens were left unset by MakeMenus, and 99 lies outside the
    // named values. Each of these requests must leave both the journal and the current screen as
    // they were.
    for (eMenuDef ignored : {MENU_COMMANDER, MENU_INFINITY_BATTLE, MENU_SETTING, MENU_REWARD_PATH, MENU_COUNT,
                             static_cast<eMenuDef>(99)}) {
        menus.EnterMenu(ignored);
    }
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(menus.mCurrentMenu.Get(), menus.mFormMenu.Get());

    menus.EnterMenu(MENU_TROOP_SHOP);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Shop", "exit Formation"}));
    // The shop comes in from the negative side, whereas the formation screen came in from the
    // positive one.
    EXPECT_EQ(X(*menus.mShopMenu), -MenuMng::SLIDE_OFFSET);

    journal.clear();
    // Going back to the main menu exits first and enters second, and brings the 3D world back.
    menus.OnBackToMain();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit Shop", "enter Main"}));
    EXPECT_TRUE(menus.m3DWorld->ActiveSelf());
    EXPECT_EQ(menus.CurrentMenuDef(), MENU_MAIN);
}

TEST_F(MenuMngTest, AReloadedCopyRemovesItselfAndLeavesTheScreensAlone) {
    MenuMng& menus = MakeMenus();
    journal.clear();
    // This second manager is given no screens. Two frames are allowed for it to go, after which
    // the first must still be the instance and the only one found.
    world.CreateObject("MenuMng").AddComponent<MenuMng>();
    mHeadless.StepFrames(2);
    EXPECT_EQ(MenuMng::Instance(), &menus);
    EXPECT_EQ(world.FindObjectsOfType<MenuMng>().size(), 1u);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MenuMngTest, SlidesEndExactlyAtTheirEndAndCallBackAfterTheDuration) {
    // One row of the slide table: the x where the panel must stand right after the call, the x
    // where it must end, and whether the call logs the warning.
    struct Case {
        E_MENU_TRANSITION_DIR dir;
        E_MENU_TRANSITION_TYPE type;
        float startX;
        float endX;
        bool warns;
    };
    // A value that is neither a jump in nor a jump out. With a vertical direction it warns and
    // keeps the panel at x 0, yet the callback still comes.
    const auto unknownType = static_cast<E_MENU_TRANSITION_TYPE>(3);
    const Case cases[] = {
        {E_ANIM_VERTICAL_LTR, E_JUMP_IN, -1080.0f, 0.0f, false},
        {E_ANIM_VERTICAL_LTR, E_JUMP_OUT, 0.0f, -1080.0f, false},
        {E_ANIM_VERTICAL_RTL, E_JUMP_IN, 1080.0f, 0.0f, false},
        {E_ANIM_VERTICAL_RTL, E_JUMP_OUT, 0.0f, 1080.0f, false},
        {E_ANIM_VERTICAL_LTR, unknownType, 0.0f, 0.0f, true},
        {E_ANIM_VERTICAL_RTL, unknownType, 0.0f, 0.0f, true},
        {E_ANIM_NONE, E_JUMP_IN, 0.0f, 0.0f, false},
        {E_ANIM_NONE, E_JUMP_OUT, 0.0f, 0.0f, false},
        {E_ANIM_HORIZONTAL, E_JUMP_IN, 0.0f, 0.0f, false},
        {E_ANIM_HORIZONTAL, E_JUMP_OUT, 0.0f, 0.0f, false},
    };
    // Compared with the log letter by letter, so the spelling has to stay the same as in the
    // logged text.
    const std::string warning = "WARNING!!!!  Anim type is not implemeted";
    GameObject& canvasObject = MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dir " << c.dir << " type " << c.type);
        // Remembering the log length limits the search to lines added by this row. Otherwise the
        // warning of the first unknown-type row would also count for the rows after it.
        const std::size_t linesBefore = testsupport::LoggedLines().size();
        // Both coordinates start away from zero, so the checks against (startX, 0) and (endX, 0)
        // also show that y is reset.
        GameObject& element = MakeElement(canvasObject, "Panel", {300.0f, 250.0f});
        int calls = 0;
        float xAtCallback = 12345.0f;
        // The callback holds references to locals of this loop pass, so it has to run before the
        // pass ends. It records x at that moment to prove the panel has already arrived when the
        // caller is told.
        MenuMng::PlayMenuTrasition(&element, c.dir, c.type, [&] {
            ++calls;
            xAtCallback = X(element);
        });
        EXPECT_EQ(element.GetComponent<ui::RectTransform>()->mAnchoredPosition, Vector2(c.startX, 0.0f));
        const auto& lines = testsupport::LoggedLines();
        const bool warned =
            std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                        [&](const std::string& line) { return line.find(warning) != std::string::npos; });
        EXPECT_EQ(warned, c.warns);

        // The two steps bracket the duration: 0.05 s before it there is no call yet, and 0.05 s
        // after it there is exactly one.
        mHeadless.StepSeconds(MenuMng::ANIM_DURATION - 0.05f);
        EXPECT_EQ(calls, 0);
        mHeadless.StepSeconds(0.1f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(xAtCallback, c.endX);
        EXPECT_EQ(element.GetComponent<ui::RectTransform>()->mAnchoredPosition, Vector2(c.endX, 0.0f));
        world.Destroy(element);
        world.Step();
    }
}

TEST_F(MenuMngTest, BackInFirstPullsTheOtherWayAndASecondSlideDoesNotCancelTheFirst) {
    GameObject& element = MakeElement(MakeCanvas("Canvas"), "Panel");
    int first = 0;
    int second = 0;
    // This slide runs from 0 to 1080, but its easing first pulls back, so a few frames in x is
    // below 0 although the target is positive.
    MenuMng::PlayMenuTrasition(&element, E_ANIM_VERTICAL_RTL, E_JUMP_OUT, [&] { ++first; });
    mHeadless.StepFrames(3);
    EXPECT_LT(X(element), 0.0f);
    // Started while the first slide is still running on the same element. Each callback must come
    // once, so neither slide replaces the other.
    MenuMng::PlayMenuTrasition(&element, E_ANIM_NONE, E_JUMP_IN, [&] { ++second; });
    mHeadless.StepSeconds(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(MenuMngTest, ASlideOfNoElementStillCallsBack) {
    int calls = 0;
    // With no element there is nothing to move, but the caller still waits for the callback. The
    // second call has no callback either and only has to pass without harm, so the count stays at
    // 1.
    MenuMng::PlayMenuTrasition(nullptr, E_ANIM_VERTICAL_LTR, E_JUMP_IN, [&] { ++calls; });
    MenuMng::PlayMenuTrasition(nullptr, E_ANIM_VERTICAL_LTR, E_JUMP_OUT, nullptr);
    mHeadless.StepSeconds(0.4f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace shelltest
