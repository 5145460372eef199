// A headless world with the UI registered, a portrait 540 × 960 window and helpers to build screens.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessWorld.h"

namespace uitest {

using platform::GameObject;
using platform::Vector2;
namespace ui = platform::ui;

class UiFixture : public testing::Test {
  protected:
    static void SetUpTestSuite() { ui::RegisterUiComponents(platform::ComponentRegistry::Global()); }
    void SetUp() override {
        platform::Screen::SetSize(540, 960);
        // A renderer made by an earlier test leaves the real font installed; these tests lay out with the
        // headless approximation.
        ui::TextMeasurer::Install(nullptr);
    }
    void TearDown() override {
        platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
    }

    GameObject& MakeCanvas(const std::string& name = "MainUI", int sortOrder = 0) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<ui::RectTransform>();
        object.AddComponent<ui::Canvas>().mSortOrder = sortOrder;
        return object;
    }
    /// An element anchored at its parent's centre; `position` is its centre's offset, canvas units.
    GameObject& MakeElement(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject& object = world.CreateObject(name, &parent);
        auto& rect = object.AddComponent<ui::RectTransform>();
        rect.mAnchoredPosition = position;
        rect.mSizeDelta = size;
        return object;
    }
    GameObject& MakeImage(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
        GameObject& object = MakeElement(parent, name, position, size);
        object.AddComponent<ui::Image>();
        return object;
    }
    /// A button with an image; every click adds one to *clicks.
    ui::Button& MakeButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                           int* clicks) {
        GameObject& object = MakeImage(parent, name, position, size);
        auto& button = object.AddComponent<ui::Button>();
        button.AddListener([clicks] { ++*clicks; });
        return button;
    }
    /// Window pixels of a point given from the centre of a full-window canvas at half scale.
    static Vector2 Px(Vector2 fromCentre) {
        return {270.0f + fromCentre.x * 0.5f, 480.0f - fromCentre.y * 0.5f};
    }

    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();
    ui::InputRouter& router = world.System<ui::InputRouter>();
};

}  // namespace uitest
