// The picture of endless runs: at each level, the share of runs that won it, and the power and size of the
// player's army and of the enemy's wave, drawn as a chart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "infinite/InfiniteSimulation.h"
#include "platform/render/Chart.h"

namespace app {

/// One level over every run that played it.
struct InfinitePlotLevel {
    int mLevel = 0;
    int mRunsPlayed = 0;       ///< runs that fought the level
    int mRunsWon = 0;          ///< of those, the ones that won it
    double mArmyPower = 0.0;   ///< the player's side at the level's start, the runs' mean
    double mEnemyPower = 0.0;  ///< the level's wave, the runs' mean
    double mArmySize = 0.0;    ///< the player's troops at the start, the runs' mean
    double mWaveSize = 0.0;    ///< the enemy troops placed, the runs' mean
};

/// The runs' levels gathered level by level, from level `firstLevel` to the highest any run fought.
std::vector<InfinitePlotLevel> GatherLevels(const std::vector<std::vector<infiniteSim::LevelResult>>& runs,
                                            int firstLevel);

/// The chart of the levels; every fifth level, whose wave is a third larger, is shaded.
platform::render::ChartSpec InfiniteChart(const std::vector<InfinitePlotLevel>& levels,
                                          const std::string& title);

/// False, with the reason, when `file` names a folder that does not exist (an empty name is no picture).
bool PlotFolderExists(const std::string& file, std::string& problem);

/// Draws the chart offscreen into `file`; false with *error when it cannot.
bool SaveInfinitePlot(const std::vector<InfinitePlotLevel>& levels, const std::string& title,
                      const std::filesystem::path& file, std::string* error);

}  // namespace app
