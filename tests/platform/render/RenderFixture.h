// Shared setup of the render tests: the shipped assets, an offscreen frame and a world to draw.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/World.h"
#include "platform/fx/FieldRoles.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/ui/Screen.h"
#include "support/HeadlessWorld.h"

namespace rendertest {

/// Points the resources at the shipped assets and the screen at a small portrait frame, and names the
/// field's sides and structure; puts all of it back afterwards.
class RenderTest : public testing::Test {
  protected:
    static constexpr int WIDTH = 270;
    static constexpr int HEIGHT = 480;
    static constexpr const char* BLUE = "Blue";    ///< tag of the side that faces up the field
    static constexpr const char* RED = "Red";      ///< tag of the side that faces down the field
    static constexpr const char* GATE = "portal";  ///< the structure's drawing

    void SetUp() override {
        mOldRoles = platform::FieldRoles::Global();
        platform::FieldRoles::Global() = {BLUE, RED, GATE};
        mOldRoot = platform::Resources::Root();
        platform::Resources::SetRoot(platform::SourceAssetsDir());
        platform::render::StartOffscreenMedia();
        platform::Screen::SetSize(WIDTH, HEIGHT);
    }
    void TearDown() override {
        platform::Resources::SetRoot(mOldRoot);
        platform::Screen::SetSize(platform::Screen::DEFAULT_WIDTH, platform::Screen::DEFAULT_HEIGHT);
        platform::FieldRoles::Global() = mOldRoles;
    }

    platform::World& World() { return mHeadless.world(); }

    testsupport::HeadlessWorld mHeadless;
    std::filesystem::path mOldRoot;
    platform::FieldRoles mOldRoles;
};

}  // namespace rendertest
