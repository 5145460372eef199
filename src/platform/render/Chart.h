// Charts of numbered rounds (battles, levels) drawn offscreen into a PNG: stacked panels of lines, bars and
// dots with their axes, ticks, labels and legends.
#pragma once

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace platform::render {

/// One row of numbers over the rounds; NaN where a round has no value.
struct ChartSeries {
    enum class eStyle { LINE, BARS, DOTS };

    std::string mName;  ///< shown in the panel's legend
    Rgba mColour;
    eStyle mStyle = eStyle::LINE;
    std::vector<float> mValues;  ///< one per round, from the chart's first round on
};

/// A plot area with its own vertical axis.
struct ChartPanel {
    static constexpr float FROM_DATA = std::numeric_limits<float>::quiet_NaN();

    std::string mTitle;  ///< over the panel, left: what its axis measures
    bool mLogScale = false;
    float mMin = 0.0f;       ///< bottom of the axis (FROM_DATA: the smallest value)
    float mMax = FROM_DATA;  ///< top of the axis (FROM_DATA: the largest value, rounded up)
    std::vector<ChartSeries> mSeries;
    std::vector<int> mMarkedRounds;  ///< rounds whose column is shaded (bosses, say)
    std::string mMarkName;           ///< the legend's name for a shaded column; none when empty
};

struct ChartSpec {
    std::string mTitle;
    std::string mXLabel;  ///< under the last panel ("battle")
    int mFirstRound = 1;  ///< number of the first value of every series
    int mWidth = 1600;    ///< pixels
    int mHeight = 1100;   ///< pixels
    std::vector<ChartPanel> mPanels;
};

/// The number of rounds: the longest series of any panel.
int ChartRounds(const ChartSpec& chart);

/// Tick values for an axis from `low` to `high`: round numbers about `wanted` apart on a linear axis,
/// decades (with 2 and 5 between them when the axis spans less than two) on a log one.
std::vector<float> ChartTicks(float low, float high, bool logScale, int wanted = 5);

/// The text of a tick: whole numbers as they are, thousands and millions shortened ("12k", "3.5M").
std::string ChartTickText(float value);

class OffscreenTarget;

/// Draws the chart over the whole target; false with *error when there is nothing to draw (no rounds, no
/// panel). Without the font the chart is drawn without its texts.
bool DrawChart(const ChartSpec& chart, OffscreenTarget& target, std::string* error);

/// Draws the chart at its own size and writes it as PNG; false with *error when nothing can be drawn (no
/// rounds, no panel) or the file cannot be written. Needs offscreen media (StartOffscreenMedia).
bool SaveChartPng(const ChartSpec& chart, const std::filesystem::path& file, std::string* error);

}  // namespace platform::render
