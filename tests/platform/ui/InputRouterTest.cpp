// Input routing: which element a tap hits, what makes a click, what reaches the world, and keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Text.h"

namespace uitest {
namespace {

using InputRouterTest = UiFixture;

// Three overlapping buttons share the canvas centre area, so each tap has several candidates and
// only the order decides. A higher sort order wins even though the popup was created first. Within
// one canvas the later sibling wins.
TEST_F(InputRouterTest, ATapGoesToTheTopmostButtonByCanvasOrderThenTreeOrder) {
    int popupClicks = 0;
    int mainClicks = 0;
    int laterClicks = 0;
    GameObject& popup = MakeCanvas("PopupMng", 5);  // made first, but sorted above
    MakeButton(popup, "Ok", {0, 0}, {200, 200}, &popupClicks);
    GameObject& main = MakeCanvas("MainUI", 0);
    MakeButton(main, "Fight", {0, 0}, {400, 400}, &mainClicks);
    MakeButton(main, "Later", {100, 0}, {100, 100}, &laterClicks);

    router.Tap(Px({0, 0}));
    EXPECT_EQ(popupClicks, 1);
    // The order is changed on a live canvas with no frame stepped before the next tap, so the
    // router must read the current value and not one kept from the first tap.
    popup.GetComponent<ui::Canvas>()->mSortOrder = -1;
    // The centre lies outside "Later", which spans x 50 to 150, so "Fight" is the topmost button
    // here once the popup has sunk below.
    router.Tap(Px({0, 0}));
    EXPECT_EQ(mainClicks, 1);
    router.Tap(Px({100, 0}));
    EXPECT_EQ(laterClicks, 1) << "a later sibling lies above an earlier one";
    EXPECT_EQ(mainClicks, 1);
}

// Each case spoils the upper button in one way and expects the tap to land on the button beneath
// it. A disabled button is therefore passed over and does not swallow the tap.
TEST_F(InputRouterTest, ElementsThatCannotTakeTheTapArePassedOver) {
    struct Case {
        const char* what;
        std::function<void(ui::Button& top)> spoil;
    } cases[] = {
        {"disabled button", [](ui::Button& b) { b.mInteractable = false; }},
        {"not a raycast target",
         [](ui::Button& b) {
             // The button's image and its label can both catch a tap, so the flag goes off on the
             // whole subtree. Clearing it on the image alone would leave the label in the way.
             for (auto* g : b.GetGameObject().GetComponentsInChildren<ui::Graphic>())
                 g->mRaycastTarget = false;
         }},
        {"canvas group lets raycasts through",
         [](ui::Button& b) { b.GetGameObject().AddComponent<ui::CanvasGroup>().mBlocksRaycasts = false; }},
        {"canvas group not interactable",
         [](ui::Button& b) { b.GetGameObject().AddComponent<ui::CanvasGroup>().mInteractable = false; }},
        {"inactive object", [](ui::Button& b) { b.GetGameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        int below = 0;
        int top = 0;
        GameObject& canvas = MakeCanvas();
        MakeButton(canvas, "Below", {0, 0}, {300, 300}, &below);
        ui::Button& topButton = MakeButton(canvas, "Top", {0, 0}, {200, 200}, &top);
        // The label covers the button's middle, exactly where the tap lands, so every case must
        // also hold for a child lying over the button.
        MakeElement(topButton.GetGameObject(), "Label", {0, 0}, {200, 60}).AddComponent<ui::Text>();
        c.spoil(topButton);
        router.Tap(Px({0, 0}));
        EXPECT_EQ(top, 0) << c.what;
        EXPECT_EQ(below, 1) << c.what;
        // The listeners hold pointers to this iteration's counters, so the buttons must be gone
        // before those locals are. It also keeps old buttons from competing for the next case's
        // tap.
        world.DestroyImmediate(canvas);
    }
}

TEST_F(InputRouterTest, APanelStopsTapsWithoutButtonsAndKeepsThemFromTheWorld) {
    int clicks = 0;
    int worldTaps = 0;
    router.onWorldPointerDown.Subscribe([&](const ui::PointerEventData&) { ++worldTaps; });
    GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Fight", {0, 0}, {200, 200}, &clicks);
    GameObject& panel = MakeImage(canvas, "Popup", {0, 0}, {600, 600});

    // Raycast names the element that was hit, while Tap returns the one that was clicked. A plain
    // image is hit but has nothing to click, so the two results differ.
    EXPECT_EQ(router.Raycast(Px({0, 0})), &panel);
    EXPECT_EQ(router.Tap(Px({0, 0})), nullptr);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps, 0);
}

TEST_F(InputRouterTest, AnAlphaThresholdOnACircleLetsTheCornersThrough) {
    int clicks = 0;
    int worldTaps = 0;
    router.onWorldPointerDown.Subscribe([&](const ui::PointerEventData&) { ++worldTaps; });
    GameObject& canvas = MakeCanvas();
    ui::Button& skill = MakeButton(canvas, "Skill", {0, 0}, {200, 200}, &clicks);
    auto& image = *skill.GetGameObject().GetComponent<ui::Image>();
    image.mShape = ui::ImageShape::Circle;
    image.mAlphaHitTestMinimumThreshold = 0.5f;

    // The button is 200 units wide, so its circle has radius 100. The point (90, 90) is about 127
    // units from the centre: inside the rectangle but outside the circle.
    router.Tap(Px({90, 90}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldTaps, 1) << "outside the circle the tap reaches the field";
    router.Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
    image.mAlphaHitTestMinimumThreshold = 0.0f;
    router.Tap(Px({90, 90}));
    EXPECT_EQ(clicks, 2) << "without a threshold the whole rectangle counts";
}

// A and B do not overlap: A spans x -300 to -100 and B spans 100 to 300. Each part below feeds one
// press and release and steps the world before reading counters or state.
TEST_F(InputRouterTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    int left = 0;
    int right = 0;
    GameObject& canvas = MakeCanvas();
    ui::Button& a = MakeButton(canvas, "A", {-200, 0}, {200, 200}, &left);
    MakeButton(canvas, "B", {200, 0}, {200, 200}, &right);

    router.PointerDown(Px({-200, 0}));
    world.Step();
    EXPECT_EQ(a.State(), ui::SelectionState::Pressed);
    router.PointerUp(Px({200, 0}));
    world.Step();
    EXPECT_EQ(left + right, 0) << "pressed on A, released on B";
    EXPECT_EQ(a.State(), ui::SelectionState::Normal);

    router.PointerDown(Px({-200, 0}));
    router.PointerMove(Px({200, 0}));
    // The pointer comes back to a slightly different point of A, since the click depends on the
    // element under the release and not on the exact position.
    router.PointerMove(Px({-210, 0}));
    router.PointerUp(Px({-210, 0}));
    world.Step();
    EXPECT_EQ(left, 1) << "sliding off and back on still clicks: nothing else took the drag";

    router.PointerDown(Px({-200, 0}));
    world.Step();
    // The press was accepted while the button was still enabled, so this covers the check made at
    // release.
    a.mInteractable = false;
    router.PointerUp(Px({-200, 0}));
    world.Step();
    EXPECT_EQ(left, 1) << "a button disabled while held does not click";

    // Click needs no pointer, but it obeys the same interactable flag and reports whether the
    // click was taken. The refused call leaves the count at 1, so the accepted one brings it to 2.
    EXPECT_FALSE(router.Click(a.GetGameObject()));
    a.mInteractable = true;
    EXPECT_TRUE(router.Click(a.GetGameObject()));
    EXPECT_EQ(left, 2);
}

TEST_F(InputRouterTest, TheRendererReadsPressedAndDisabledLooksFromTheWalk) {
    int clicks = 0;
    GameObject& canvas = MakeCanvas();
    ui::Button& button = MakeButton(canvas, "Attack", {0, 0}, {200, 200}, &clicks);
    GameObject& label = MakeElement(button.GetGameObject(), "Label", {0, 0}, {200, 60});
    // With its raycast flag off the label cannot catch the press, which goes to the button's image
    // behind it.
    label.AddComponent<ui::Text>().mRaycastTarget = false;

    // Walks the elements for the 540 × 960 window and returns a copy of the matching one. An
    // object the walk does not visit yields a default UiElement, so a wrong look can also mean a
    // missing element.
    auto lookOf = [&](const GameObject& object) {
        ui::UiElement found;
        world.System<ui::UiSystem>().VisitElements({540, 960}, [&](const ui::UiElement& e) {
            if (e.object == &object) found = e;
        });
        return found;
    };
    router.PointerDown(Px({0, 0}));
    router.Flush();
    EXPECT_EQ(lookOf(label).pressOffset, Vector2(0, 2)) << "4 canvas units down at half scale";
    EXPECT_EQ(lookOf(button.GetGameObject()).tint, (platform::Color{0.78f, 0.78f, 0.78f, 1.0f}));
    router.PointerUp(Px({0, 0}));
    router.Flush();
    EXPECT_EQ(lookOf(label).pressOffset, Vector2(0, 0));

    // Nothing is flushed after this change: the walk itself has to pick up the flag when it is
    // next run.
    button.mInteractable = false;
    EXPECT_FLOAT_EQ(lookOf(label).alpha, 0.5f) << "a disabled button fades with its label";
    EXPECT_EQ(lookOf(button.GetGameObject()).tint, (platform::Color{0.6f, 0.6f, 0.6f, 1.0f}));
}

// Each handler writes a short text into one list, so a single comparison checks the kind, the
// order and the numbers of the events.
TEST_F(InputRouterTest, PointersThatHitNoUiGoToTheWorld) {
    std::vector<std::string> seen;
    router.onWorldPointerDown.Subscribe([&](const ui::PointerEventData& e) {
        seen.push_back("down " + std::to_string(static_cast<int>(e.position.x)));
    });
    router.onWorldPointerDrag.Subscribe([&](const ui::PointerEventData& e) {
        seen.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    });
    router.onWorldPointerUp.Subscribe([&](const ui::PointerEventData& e) {
        seen.push_back(std::string("up ") + (e.dragging ? "dragged" : "tapped"));
    });
    int clicks = 0;
    // The canvas spans the window but has no image of its own, so only the "Pause" button can keep
    // a pointer from the world.
    GameObject& canvas = MakeCanvas();
    MakeButton(canvas, "Pause", {-400, 800}, {120, 120}, &clicks);

    EXPECT_EQ(router.Tap({300, 600}), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 300", "up tapped"}));

    seen.clear();
    router.PointerDown({200, 300});
    router.PointerMove({205, 300});  // within the threshold: still a tap
    router.PointerMove({230, 300});
    router.PointerUp({230, 300});
    world.Step();
    // The drag reports 25 and not 30: the delta runs from the last position, 205, to 230. The 5
    // pixels moved within the threshold are not made up later.
    EXPECT_EQ(seen, (std::vector<std::string>{"down 200", "drag 25", "up dragged"}));

    seen.clear();
    router.Tap(Px({-400, 800}));
    EXPECT_TRUE(seen.empty()) << "a tap on a button stays in the UI";
    EXPECT_EQ(clicks, 1);
}

/// Notes in its Update what the router says about this frame.
class FrameWatcher : public platform::Component {
  public:
    // Must be set before the first step, because Update uses it without a check.
    ui::InputRouter* router = nullptr;
    std::vector<std::string> frames;
    void Update() override {
        // A frame in which nothing is reported still adds an empty string, so the list index
        // matches the frame number.
        std::string line;
        if (router->PointerPressedThisFrame()) line += "pressed ";
        if (router->PointerReleasedThisFrame()) line += "released ";
        if (router->WasKeyPressedThisFrame("Escape")) line += "escape ";
        if (router->IsKeyDown("1")) line += "1-held";
        frames.push_back(line);
    }
};

// Three steps separate one-frame facts from lasting ones. Escape is never released, yet it shows
// only in the first frame, while "1" shows until its KeyUp.
TEST_F(InputRouterTest, FedEventsAreSeenByTheNextFramesLogicOnly) {
    auto& watcher = world.CreateObject("Watcher").AddComponent<FrameWatcher>();
    watcher.router = &router;
    std::vector<std::string> keys;
    router.onKey.Subscribe([&](const std::string& key) { keys.push_back(key); });

    router.PointerDown({10, 10});
    router.KeyDown("Escape");
    router.KeyDown("Escape");  // held keys repeat in the window; they count once
    router.KeyDown("1");
    world.Step();
    router.PointerUp({10, 10});
    world.Step();
    router.KeyUp("1");
    world.Step();

    EXPECT_EQ(watcher.frames, (std::vector<std::string>{"pressed escape 1-held", "released 1-held", ""}));
    // Only key presses raise onKey: neither the repeated Escape nor the release of "1" adds an
    // entry.
    EXPECT_EQ(keys, (std::vector<std::string>{"Escape", "1"}));
    EXPECT_EQ(router.PointerPosition(), Vector2(10, 10));
    EXPECT_FALSE(router.IsPointerDown());
}

TEST_F(InputRouterTest, ADragListenerTakesPressesAndDragsOfItsArea) {
    std::vector<std::string> seen;
    GameObject& canvas = MakeCanvas();
    GameObject& area = MakeImage(canvas, "TapArea", {0, 0}, {600, 600});
    auto& listener = area.AddComponent<ui::DragListener>();
    listener.onPointerDown.Subscribe([&](const ui::PointerEventData&) { seen.push_back("down"); });
    listener.onBeginDrag.Subscribe([&](const ui::PointerEventData&) { seen.push_back("begin"); });
    listener.onDrag.Subscribe([&](const ui::PointerEventData& e) {
        seen.push_back("drag " + std::to_string(static_cast<int>(e.delta.y)));
    });
    listener.onPointerUp.Subscribe([&](const ui::PointerEventData&) { seen.push_back("up"); });
    listener.onEndDrag.Subscribe([&](const ui::PointerEventData&) { seen.push_back("end"); });

    router.PointerDown(Px({0, 0}));
    // The offset is added after Px, so it counts window pixels with y pointing down and is not
    // halved by the canvas scale.
    router.PointerMove(Px({0, 0}) + Vector2{0, 4});
    router.PointerMove(Px({0, 0}) + Vector2{0, 30});
    router.PointerUp(Px({0, 0}) + Vector2{0, 30});
    router.Flush();
    // The 4-pixel move stays within the threshold and raises nothing. The next one starts the drag
    // and reports 30 - 4 = 26 at once. The release comes before the end of the drag, an order
    // listeners can depend on.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag 26", "up", "end"}));
}

}  // namespace
}  // namespace uitest
