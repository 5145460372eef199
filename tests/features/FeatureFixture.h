// A sandbox for the daily-feature screens: the profile sandbox (temporary data folder, fixed clock,
// preferences on file, recording services) plus a headless world with the UI, shell and feature
// components registered (sounds go to the silent default sink) and a main canvas to build screens under.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "features/RegisterFeatures.h"
#include "infinite/RegisterInfinite.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/fx/RegisterFx.h"
#include "platform/io/Resources.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/ProfileFixture.h"
#include "progression/RegisterProgression.h"
#include "services/AdsServiceMng.h"
#include "shell/RegisterShell.h"
#include "support/HeadlessWorld.h"
#include "tutorial/RegisterTutorial.h"
#include "widgets/RegisterWidgets.h"

namespace featuretest {

class FeatureScreenTest : public profiletest::ProfileTest {
  protected:
    static void SetUpTestSuite() {
        platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
        platform::ui::RegisterUiComponents(registry);
        platform::RegisterFxComponents(registry);
        RegisterWidgetComponents(registry);
        RegisterShellComponents(registry);
        RegisterProgressionComponents(registry);
        RegisterInfiniteComponents(registry);
        RegisterTutorialComponents(registry);
        RegisterFeaturesComponents(registry);
    }
    void SetUp() override {
        ProfileTest::SetUp();
        platform::Screen::SetSize(540, 960);
        platform::ui::TextMeasurer::Install(nullptr);
        Load();
    }
    void TearDown() override {
        platform::services::RewardedVideoService::SetCurrent(nullptr);
        platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
        ProfileTest::TearDown();
    }

    /// The advertising wrapper over a scripted video service, started and holding a ready video.
    GameFeatures::AdsServiceMng& MakeAds() {
        platform::services::RewardedVideoService::SetCurrent(&mVideo);
        auto& ads = world.CreateObject("AdsServiceMng").AddComponent<GameFeatures::AdsServiceMng>();
        mHeadless.StepFrames(3);
        return ads;
    }

    /// The main canvas, made on first use.
    platform::GameObject& Canvas() {
        if (platform::GameObject* canvas = world.Find("MainCanVas")) return *canvas;
        platform::GameObject& canvas = world.CreateObject("MainCanVas");
        canvas.AddComponent<platform::ui::RectTransform>();
        canvas.AddComponent<platform::ui::Canvas>();
        return canvas;
    }
    /// A screen template made under the main canvas, its component returned after one frame.
    template <class T>
    T& Open(const std::string& templatePath) {
        platform::GameObject* root = platform::Resources::Instantiate(templatePath, &Canvas());
        EXPECT_NE(root, nullptr) << templatePath;
        mHeadless.StepFrames(1);
        T* screen = root ? root->GetComponent<T>() : nullptr;
        EXPECT_NE(screen, nullptr) << templatePath;
        return *screen;
    }
    static platform::ui::Button* ButtonUnder(platform::GameObject& root, std::string_view name) {
        return platform::ComponentOn<platform::ui::Button>(platform::FindDescendant(root, name));
    }
    static std::string TextOf(platform::GameObject* object) {
        auto* text = object ? object->GetComponentInChildren<platform::ui::Text>(true) : nullptr;
        return text ? text->mText : std::string("<none>");
    }
    static int Coins() {
        return playerProfile::PlayerProfile::Instance().mInventory.GetQuantityById(playerProfile::ITEM_COIND);
    }
    static int Cash() {
        return playerProfile::PlayerProfile::Instance().mInventory.GetQuantityById(playerProfile::ITEM_CASH);
    }

    platform::services::ScriptedRewardedVideo mVideo;  // outlives the world and its wrapper
    testsupport::HeadlessWorld mHeadless;
    platform::World& world = mHeadless.world();
};

}  // namespace featuretest
