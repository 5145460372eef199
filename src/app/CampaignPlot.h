// The picture of a campaign run: tries and stars per battle, and the power the player's portals and the
// enemy's send, drawn as a chart.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "campaign/BattleSimulation.h"
#include "platform/render/Chart.h"

namespace app {

/// One battle of the run as the picture shows it.
struct CampaignPlotRow {
    int mBattle = 0;
    int mTries = 0;
    int mStars = 0;            ///< of the last try; 0 when it was lost
    double mArmyPower = 0.0;   ///< what the player's portals sent a minute on the last try
    double mEnemyPower = 0.0;  ///< what the battle's enemy portals send a minute
    bool mBoss = false;
    bool mPlayed = true;  ///< false for a battle after the one the player got stuck at: only its enemy shows
};

/// Power a minute of portals sending units of the troop at the level every interval seconds: the units
/// a minute times each one's √(hit points × attack × attacks per second), as the endless mode's reports
/// weigh a side. 0 for a troop or level the catalogue does not know.
double PortalPowerPerMinute(int troopId, int level, float interval);

/// The player's portals on a try, summed.
double ArmyPowerPerMinute(const std::vector<campaignSim::FieldedPortal>& portals);

/// The battle's enemy portals, summed; 0 for a battle the catalogue does not have.
double EnemyPowerPerMinute(int battle);

/// The chart of the rows, in battle order from the first row's battle.
platform::render::ChartSpec CampaignChart(const std::vector<CampaignPlotRow>& rows, const std::string& title);

/// Draws the chart offscreen into `file`; false with *error when it cannot.
bool SaveCampaignPlot(const std::vector<CampaignPlotRow>& rows, const std::string& title,
                      const std::filesystem::path& file, std::string* error);

}  // namespace app
