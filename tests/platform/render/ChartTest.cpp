// Charts of numbered rounds: the ticks and tick texts of both kinds of axis, and a drawn chart whose lines,
// bars and gaps land where their values say.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Chart.h"
#include "platform/render/Offscreen.h"
#include "platform/render/RenderFixture.h"

namespace {

using platform::render::ChartPanel;
using platform::render::ChartSeries;
using platform::render::ChartSpec;
using platform::render::Rgba;

struct TickCase {
    float low;
    float high;
    bool log;
    std::vector<float> ticks;
};

TEST(ChartTicksTest, AxesGetRoundTicks) {
    const TickCase cases[] = {
        {0.0f, 4.0f, false, {0, 1, 2, 3, 4}},     {0.0f, 100.0f, false, {0, 20, 40, 60, 80, 100}},
        {0.0f, 7.0f, false, {0, 2, 4, 6}},        {100.0f, 1e6f, true, {100, 1000, 1e4f, 1e5f, 1e6f}},
        {10.0f, 100.0f, true, {10, 20, 50, 100}}, {5.0f, 5.0f, false, {5}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high) + (c.log ? " log" : ""));
        const std::vector<float> ticks = platform::render::ChartTicks(c.low, c.high, c.log);
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], c.ticks[i] * 1e-4f);
    }
}

TEST(ChartTicksTest, TickTextsAreShortened) {
    const std::pair<float, const char*> cases[] = {{0.0f, "0"},       {7.0f, "7"},      {999.0f, "999"},
                                                   {12000.0f, "12k"}, {3.5e6f, "3.5M"}, {2e9f, "2G"},
                                                   {0.5f, "0.5"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(platform::render::ChartTickText(value), text) << value;
}

class ChartTest : public rendertest::RenderTest {
  protected:
    static constexpr int CHART_WIDTH = 600;
    static constexpr int CHART_HEIGHT = 400;
    static constexpr Rgba LINE = Rgba::Hex(0x2F6FD6);
    static constexpr Rgba BAR = Rgba::Hex(0xE58A1F);

    /// Rounds 1 to 10 on one panel from 0 to 4: a line at 2 over every round, bars of 4 on the odd
    /// rounds and none on the even ones.
    static ChartSpec TwoSeries() {
        ChartSpec chart;
        chart.mWidth = CHART_WIDTH;
        chart.mHeight = CHART_HEIGHT;
        ChartPanel panel;
        panel.mMax = 4.0f;
        ChartSeries bars{"bars", BAR, ChartSeries::eStyle::BARS, {}};
        ChartSeries line{"line", LINE, ChartSeries::eStyle::LINE, {}};
        for (int round = 1; round <= 10; ++round) {
            bars.mValues.push_back(round % 2 == 1 ? 4.0f : ChartPanel::FROM_DATA);
            line.mValues.push_back(2.0f);
        }
        panel.mSeries = {bars, line};
        chart.mPanels = {panel};
        return chart;
    }

    iotest::TempFolder mFolder;
};

TEST_F(ChartTest, SeriesLandWhereTheirValuesSay) {
    platform::render::OffscreenTarget target(CHART_WIDTH, CHART_HEIGHT);
    ASSERT_TRUE(target.Ok()) << target.Error();
    std::string error;
    ASSERT_TRUE(platform::render::DrawChart(TwoSeries(), target, &error)) << error;
    // Find the plot area's columns by the bars: the first round's bar runs from the axis' bottom to its top.
    int barX = -1;
    const int probeY = CHART_HEIGHT / 2 + 40;  // under the line at 2, inside the bars of 4
    for (int x = 0; x < CHART_WIDTH && barX < 0; ++x) {
        if (target.PixelAt(x, probeY) == BAR) barX = x;
    }
    ASSERT_GE(barX, 0) << "no bar at the first round";
    // The line at half the axis runs from the first round's middle on, over bars and gaps alike.
    const int column = (CHART_WIDTH - 96 - 28) / 10;
    const int x = barX + column / 2;
    int lineY = -1;
    for (int y = 0; y < CHART_HEIGHT && lineY < 0; ++y) {
        if (target.PixelAt(x, y) == LINE) lineY = y;
    }
    ASSERT_GE(lineY, 0) << "no line over the first round";
    // The bar of 4 spans the whole axis: the line at 2 lies half way up it.
    int barTop = -1;
    int barBottom = -1;
    for (int y = 0; y < CHART_HEIGHT; ++y) {
        if (target.PixelAt(barX + 1, y) != BAR) continue;
        if (barTop < 0) barTop = y;
        barBottom = y;
    }
    EXPECT_NEAR(lineY, (barTop + barBottom) / 2, 3);
    EXPECT_EQ(target.PixelAt(x + column, lineY + 1), LINE) << "the line over the second round";
    EXPECT_EQ(target.PixelAt(x + 2 * column, lineY + 1), LINE) << "the line over the third round";
    // The second round has no bar: its column under the line is the plot area's own colour.
    EXPECT_NE(target.PixelAt(x + column, probeY), BAR);
    EXPECT_EQ(target.PixelAt(x + 2 * column, probeY), BAR) << "the third round's bar";
}

TEST_F(ChartTest, NothingToDrawAndAFolderThatIsNotThereAreRefused) {
    std::string error;
    EXPECT_FALSE(platform::render::SaveChartPng(ChartSpec{}, mFolder / "empty.png", &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(platform::render::SaveChartPng(TwoSeries(), mFolder / "no" / "such" / "chart.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(platform::render::SaveChartPng(TwoSeries(), mFolder / "chart.png", &error)) << error;
    EXPECT_GT(std::filesystem::file_size(mFolder / "chart.png"), 1000u);
}

}  // namespace
