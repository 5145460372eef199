// The picture of endless runs: how many runs got past each level, and what each side brought to it.
#include "app/InfinitePlot.h"

#include <algorithm>
#include <system_error>

#include "app/PlotColours.h"
#include "platform/render/Media.h"

namespace app {
namespace {

using platform::render::ChartPanel;
using platform::render::ChartSeries;
using platform::render::Rgba;

constexpr Rgba WON_COLOUR = Rgba::Hex(0x3FAE4B, 210);
constexpr int FIFTH = 5;  ///< every fifth level's wave is larger

}  // namespace

// Each level number in the range gets its own row, so row i is level firstLevel + i and
// InfiniteChart can use a row's index as its place on the axis. The runs are scanned again for
// each level, and results are matched by mLevel rather than by position, so runs of different
// lengths mix freely.
std::vector<InfinitePlotLevel> GatherLevels(const std::vector<std::vector<infiniteSim::LevelResult>>& runs,
                                            int firstLevel) {
    // Starting one below firstLevel keeps the second loop from running when there are no results,
    // and the answer is then an empty vector.
    int highest = firstLevel - 1;
    for (const auto& run : runs) {
        for (const infiniteSim::LevelResult& level : run) highest = std::max(highest, level.mLevel);
    }
    std::vector<InfinitePlotLevel> levels;
    for (int number = firstLevel; number <= highest; ++number) {
        InfinitePlotLevel row;
        row.mLevel = number;
        for (const auto& run : runs) {
            for (const infiniteSim::LevelResult& level : run) {
                if (level.mLevel != number) continue;
                ++row.mRunsPlayed;
                // The power and size fields hold sums until the division below turns them into
                // means.
                row.mRunsWon += level.mWon ? 1 : 0;
                row.mArmyPower += level.mArmyPower;
                row.mEnemyPower += level.mEnemyPower;
                row.mArmySize += level.mArmySize;
                row.mWaveSize += level.mEnemies;
            }
        }
        // A level that nobody fought keeps its zeros instead of dividing by zero, and
        // InfiniteChart tells it apart by mRunsPlayed. For armies of 10 and 14 troops in two runs,
        // mArmySize goes 10, 24, then 24 / 2 = 12.
        if (row.mRunsPlayed > 0) {
            const double n = row.mRunsPlayed;
            row.mArmyPower /= n;
            row.mEnemyPower /= n;
            row.mArmySize /= n;
            row.mWaveSize /= n;
        }
        levels.push_back(row);
    }
    return levels;
}

platform::render::ChartSpec InfiniteChart(const std::vector<InfinitePlotLevel>& levels,
                                          const std::string& title) {
    platform::render::ChartSpec chart;
    chart.mTitle = title;
    chart.mXLabel = "level";
    chart.mFirstRound = levels.empty() ? 1 : levels.front().mLevel;

    ChartPanel reached;
    reached.mTitle = "Runs that won the level (% of all runs)";
    reached.mMax = 100.0f;
    ChartSeries won{"won", WON_COLOUR, ChartSeries::eStyle::BARS, {}};

    ChartPanel power;
    power.mTitle = "Power at the level's start (units × √(hp × atk × atk/s), log scale)";
    power.mLogScale = true;
    power.mMin = ChartPanel::FROM_DATA;
    power.mMarkName = "wave x1.35";
    ChartSeries army{"player's army", ARMY_COLOUR, ChartSeries::eStyle::LINE, {}};
    ChartSeries enemy{"enemy wave", ENEMY_COLOUR, ChartSeries::eStyle::LINE, {}};

    ChartPanel size;
    size.mTitle = "Troops at the level's start";
    ChartSeries armySize{"player's army", ARMY_COLOUR, ChartSeries::eStyle::DOTS, {}};
    ChartSeries waveSize{"enemy wave", ENEMY_COLOUR, ChartSeries::eStyle::DOTS, {}};

    // The first level's count stands for all the runs, which holds because the runs share one
    // start level. With 4 runs, of which 3 win the first level and 2 the second, the second bar is
    // 100 * 2 / 4 = 50, not 2 / 3 of those that got there.
    const int runs = levels.empty() ? 0 : levels.front().mRunsPlayed;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const InfinitePlotLevel& row = levels[i];
        const float none = ChartPanel::FROM_DATA;
        const bool played = row.mRunsPlayed > 0;
        // Each series gets exactly one value per row, a placeholder included, since a skipped push
        // would shift its later values onto the wrong levels.
        won.mValues.push_back(runs > 0 ? 100.0f * static_cast<float>(row.mRunsWon) / static_cast<float>(runs)
                                       : none);
        army.mValues.push_back(played ? static_cast<float>(row.mArmyPower) : none);
        enemy.mValues.push_back(played ? static_cast<float>(row.mEnemyPower) : none);
        armySize.mValues.push_back(played ? static_cast<float>(row.mArmySize) : none);
        waveSize.mValues.push_back(played ? static_cast<float>(row.mWaveSize) : none);
        // Marks are indexes into the rows, not level numbers: when the chart starts at level 3,
        // level 5 is marked as 2.
        if (row.mLevel % FIFTH == 0) power.mMarkedRounds.push_back(static_cast<int>(i));
    }
    // The series are copied into the panels here, so they must be complete by now; a value pushed
    // later would not reach the chart.
    reached.mSeries = {won};
    power.mSeries = {army, enemy};
    size.mSeries = {armySize, waveSize};
    chart.mPanels = {reached, power, size};
    return chart;
}

// A bare name such as "plot.png" has no parent folder and passes, while "out/plot.png" needs "out"
// to be there. With the error_code overload, a lookup that fails counts as a missing folder
// instead of throwing.
bool PlotFolderExists(const std::string& file, std::string& problem) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (file.empty() || folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    problem = "the folder '" + folder.string() + "' does not exist";
    return false;
}

bool SaveInfinitePlot(const std::vector<InfinitePlotLevel>& levels, const std::string& title,
                      const std::filesystem::path& file, std::string* error) {
    platform::render::StartOffscreenMedia();
    return platform::render::SaveChartPng(InfiniteChart(levels, title), file, error);
}

}  // namespace app
