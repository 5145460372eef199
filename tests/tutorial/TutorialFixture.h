// A headless world with a screen of buttons and a guide overlay over it, in-memory preferences and a
// recording analytics sink.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/HeadlessWorld.h"
#include "tutorial/RegisterTutorial.h"
#include "tutorial/TutMng.h"
#include "tutorial/TutorialFrame.h"
#include "tutorial/TutorialHighlighter.h"

namespace tuttest {

using platform::GameObject;
using platform::Vector2;
namespace ui = platform::ui;

// Builds a headless world for tutorial tests, with shared helpers for making canvases, elements,
// buttons and a complete guide overlay, and for tapping at screen points. A test places buttons on
// the `Screen` canvas and passes some of them to the guide as steps. It then taps through the
// world's `InputRouter` and reads the results from `presses` and `events`. The preferences, screen
// size, text measurer and analytics sink are reached through static calls, so SetUp and TearDown
// bracket each test with known values for the ones it touches. Members are declared in dependency
// order, because building the screen already needs the world.
class TutorialTest : public testing::Test {
  protected:
    // GoogleTest runs this once per suite, and fixtures derived from this one inherit it. A run
    // with several suites therefore repeats the registration on the same global registry.
    static void SetUpTestSuite() {
        ui::RegisterUiComponents(platform::ComponentRegistry::Global());
        RegisterTutorialComponents(platform::ComponentRegistry::Global());
    }
    // Runs after the members are constructed, so the `Screen` canvas already exists when the 540
    // by 960 size is set.
    void SetUp() override {
        platform::Preferences::Close();
        platform::Screen::SetSize(540, 960);
        ui::TextMeasurer::Install(nullptr);
        platform::services::AnalyticsSink::SetCurrent(&events);
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the static sink pointer is cleared
        // while `events` is still alive and never dangles.
        platform::services::AnalyticsSink::SetCurrent(nullptr);
        platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
        platform::Preferences::Close();
    }

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<ui::RectTransform>().Stretch();
        object.AddComponent<ui::Canvas>().mSortOrder = sortOrder;
        return object;
    }
    GameObject& MakeElement(GameObject& parent, const std::string& name, Vector2 position = {},
                            Vector2 size = {100.0f, 100.0f}) {
        GameObject& object = world.CreateObject(name, &parent);
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.mAnchoredPosition = position;
        rect.mSizeDelta = size;
        return object;
    }
    GameObject& MakeStretched(GameObject& parent, const std::string& name) {
        GameObject& object = world.CreateObject(name, &parent);
        object.AddComponent<ui::RectTransform>().Stretch();
        return object;
    }
    /// A button of the screen under the guide; its presses are counted in `presses[name]`.
    ui::Button& MakeButton(const std::string& name, Vector2 position, Vector2 size = {200.0f, 120.0f}) {
        GameObject& object = MakeElement(*mScreen, name, position, size);
        object.AddComponent<ui::Image>();
        auto& button = object.AddComponent<ui::Button>();
        // The capture copies `name`, so the listener doesn't depend on the caller's string. Each
        // press appends one entry, which keeps the order of presses across buttons as well as
        // their number.
        button.AddListener([this, name] { presses.push_back(name); });
        return button;
    }

    /// The guide's overlay on a canvas above the screen, as the guide templates lay it out.
    TutMng& MakeGuide(int type, const std::vector<ui::Button*>& steps) {
        GameObject& root = MakeCanvas("Guide", 120);
        GameObject& menu = MakeStretched(root, "TutMenu");
        // The menu starts hidden, so a test sees it only after the guide has opened it.
        menu.SetActive(false);
        GameObject& blocker = MakeStretched(menu, "Blocker");
        // Alpha 0 makes the blocker invisible, but its raycast flag keeps the default, unlike the
        // decorations below, which turn theirs off so that they don't take taps.
        blocker.AddComponent<ui::Image>().mColor = {0.0f, 0.0f, 0.0f, 0.0f};
        GameObject& dim = MakeStretched(menu, "Dim");
        dim.AddComponent<TutorialDim>();
        for (const char* piece : {"Top", "Bottom", "Left", "Right"}) {
            MakeElement(dim, piece).AddComponent<ui::Image>().mColor = {0.0f, 0.0f, 0.0f, 0.6f};
        }
        GameObject& tap = MakeElement(menu, "TapArea");
        tap.AddComponent<ui::Image>().mColor = {1.0f, 1.0f, 1.0f, 0.0f};
        tap.AddComponent<ui::Button>();
        GameObject& highlight = MakeElement(menu, "HighLight");
        // The frame lies around the button to be pressed, so it must not catch the tap itself. The
        // pointer, bonus frame and bubble follow the same rule.
        highlight.AddComponent<ui::Image>().mRaycastTarget = false;
        highlight.AddComponent<TutorialHighlighter>();
        GameObject& pointer = MakeElement(menu, "Pointer", {}, {90.0f, 90.0f});
        pointer.AddComponent<ui::Text>().mRaycastTarget = false;
        GameObject& bonus = MakeElement(menu, "FormBonus");
        bonus.AddComponent<ui::Image>().mRaycastTarget = false;
        bonus.SetActive(false);
        GameObject& bubble = MakeElement(menu, "Bubble", {}, {900.0f, 190.0f});
        bubble.AddComponent<ui::Image>().mRaycastTarget = false;
        GameObject& text = MakeStretched(bubble, "Text");
        auto& label = text.AddComponent<ui::Text>();
        label.mRaycastTarget = false;
        label.mBestFit = true;
        label.mMinSize = 24;
        label.mMaxSize = 44;

        // The component is added once the whole hierarchy exists, so each reference below can be
        // set from an object already made.
        auto& guide = root.AddComponent<TutMng>();
        guide.mType = type;
        guide.mTutMenu.Reset(&menu);
        guide.mBlocker.Reset(&blocker);
        guide.mDim.Reset(dim.GetComponent<TutorialDim>());
        guide.mTapArea.Reset(tap.GetComponent<ui::Button>());
        guide.mHighLighUI.Reset(&highlight);
        guide.mPointerUI.Reset(&pointer);
        guide.mFormBonusHLight.Reset(&bonus);
        guide.mText.Reset(&label);
        // The guide gets its steps in the caller's order, as references to buttons that stay
        // children of the screen.
        for (ui::Button* step : steps) guide.mListUIObjStep.emplace_back(step);
        return guide;
    }

    /// The screen point of an element's centre.
    static Vector2 CentreOf(const GameObject& object) {
        // Uses the current screen size, so the result is in the same pixels that TapAt sends. It
        // must be taken again if the element moves or the screen is resized.
        return object.GetComponent<ui::RectTransform>()->ScreenRect(platform::Screen::Size()).Center();
    }
    GameObject* TapAt(Vector2 point) { return world.System<ui::InputRouter>().Tap(point); }
    GameObject* TapOn(const GameObject& object) { return TapAt(CentreOf(object)); }

    bool Sent(const std::string& name) const {
        for (const auto& event : events.mEvents) {
            // Name, parameter and value must all match, and one match anywhere in the recording is
            // enough. This doesn't tell whether an event was sent twice.
            if (event.mName == name && event.mParameter == "TUT" && event.mValue == 1) return true;
        }
        return false;
    }

    platform::services::RecordingAnalyticsSink events;  // outlives the world
    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();
    // This initializer calls MakeCanvas, which uses `world`, so it has to stay declared after
    // `mHeadless` and `world`.
    GameObject* mScreen = &MakeCanvas("Screen");
    std::vector<std::string> presses;
};

}  // namespace tuttest
