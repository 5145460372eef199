// The media layer's caches go back to their start between tests: icons added or warned about and font files
// named by one test are gone for the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Fonts.h"
#include "platform/render/Icons.h"
#include "platform/render/Media.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderFixture.h"
#include "support/LogGuard.h"

namespace {

using platform::render::FontLibrary;
using platform::render::IconLibrary;

// Dirties the shared icon and font libraries, calls RestoreMediaCaches and checks that they are
// back at their starting state. Both libraries outlive a single test, so without the restore one
// test's changes would reach the next.
class MediaCaches : public rendertest::RenderTest {};

// The log is not emptied between passes, so this count is a running total within the test.
long WarningsAbout(const std::string& text) {
    const auto& lines = testsupport::LoggedLines();
    return std::count_if(lines.begin(), lines.end(),
                         [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST_F(MediaCaches, IconsAddedOrWarnedAboutAreForgotten) {
    constexpr const char* ADDED = "UI/Test/icon_added";
    constexpr const char* MISSING = "UI/Test/icon_never_drawn";
    platform::render::OffscreenTarget target(32, 32);
    platform::render::Painter painter(target.Renderer());
    IconLibrary& icons = IconLibrary::Shared();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "the same again in the same process");
        icons.Register(ADDED, [](platform::render::Sketch&) {});
        ASSERT_TRUE(icons.Has(ADDED));
        icons.Draw(painter, MISSING, {0.0f, 0.0f, 32.0f, 32.0f});
        icons.Draw(painter, MISSING, {0.0f, 0.0f, 32.0f, 32.0f});
        // The total is 1 after the first pass and 2 after the second. If the restore kept the
        // memory of warned paths, the second pass would stay at 1.
        EXPECT_EQ(WarningsAbout(MISSING), run + 1) << "one warning a run";
        platform::render::RestoreMediaCaches();
        EXPECT_FALSE(icons.Has(ADDED));
        EXPECT_TRUE(icons.Has(IconLibrary::GOLD)) << "the built-in drawings stay";
    }
    painter.Flush();
}

TEST_F(MediaCaches, FontFilesNamedByATestAreForgotten) {
    FontLibrary& fonts = FontLibrary::Shared();
    ASSERT_TRUE(fonts.Available()) << "the standard fonts are installed";
    fonts.SetFiles("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
    // After this reset the library still uses the missing files named above, so a reset alone does
    // not bring the standard fonts back; the restore has to.
    fonts.Reset();
    EXPECT_FALSE(fonts.Available());
    platform::render::RestoreMediaCaches();
    EXPECT_TRUE(fonts.Available());
}

}  // namespace
