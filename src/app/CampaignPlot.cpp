// The picture of a campaign run: what each battle took and the power the two sides send.
#include "app/CampaignPlot.h"

#include "app/PlotColours.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "infinite/InfinitePower.h"
#include "platform/render/Media.h"

namespace app {
namespace {

using platform::render::ChartPanel;
using platform::render::ChartSeries;
using platform::render::Rgba;

// Weighs the portals of both sides of a campaign run and turns the run's rows into a two-panel
// chart saved as a PNG. The power functions look troops and battles up in the catalogue
// singletons, and whatever is not found there counts as 0 instead of failing. CampaignChart works
// from the rows alone, whose power figures are already filled in, and SaveCampaignPlot hands its
// result to the renderer.
constexpr float SECONDS_A_MINUTE = 60.0f;
constexpr Rgba TRIES_COLOUR = Rgba::Hex(0xE58A1F, 200);
constexpr Rgba STARS_COLOUR = Rgba::Hex(0xC99A12);
constexpr float MOST_STARS = 3.0f;

}  // namespace

double PortalPowerPerMinute(int troopId, int level, float interval) {
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(level) : nullptr;
    // Written as a negated comparison so that a NaN interval is refused along with zero and
    // negative ones, which keeps the division below finite. With an interval of 2 s a portal sends
    // 60 / 2 = 30 units a minute, so a unit power of 50 gives 1500.
    if (!stats || !(interval > 0.0f)) return 0.0;
    return static_cast<double>(infinitePower::UnitPower(*stats)) * SECONDS_A_MINUTE / interval;
}

double ArmyPowerPerMinute(const std::vector<campaignSim::FieldedPortal>& portals) {
    double power = 0.0;
    for (const campaignSim::FieldedPortal& p : portals)
        power += PortalPowerPerMinute(p.mTroopId, p.mLevel, p.mInterval);
    return power;
}

double EnemyPowerPerMinute(int battle) {
    const battleConfig::BattleConfig* config =
        battleConfig::BattleConfigMng::Instance().GetBattleById(battle);
    if (!config) return 0.0;
    double power = 0.0;
    for (const battleConfig::CharSpawnerAttribute& portal : config->GetListSpawner()) {
        power += PortalPowerPerMinute(portal.CHAR_ID, portal.CHAR_LEVEL, portal.mSpeedSpawn);
    }
    return power;
}

platform::render::ChartSpec CampaignChart(const std::vector<CampaignPlotRow>& rows,
                                          const std::string& title) {
    platform::render::ChartSpec chart;
    chart.mTitle = title;
    chart.mXLabel = "battle";
    // Battles are numbered on from the first row, so the rows must be consecutive for the labels
    // to fit.
    chart.mFirstRound = rows.empty() ? 1 : rows.front().mBattle;

    ChartPanel effort;
    effort.mTitle = "Tries and stars";
    ChartSeries tries{"tries", TRIES_COLOUR, ChartSeries::eStyle::BARS, {}};
    ChartSeries stars{"stars (0: lost)", STARS_COLOUR, ChartSeries::eStyle::DOTS, {}};

    ChartPanel power;
    power.mTitle = "Power sent a minute by the portals (units × √(hp × atk × atk/s), log scale)";
    power.mLogScale = true;
    power.mMin = platform::render::ChartPanel::FROM_DATA;
    power.mMarkName = "boss";
    ChartSeries army{"player", ARMY_COLOUR, ChartSeries::eStyle::LINE, {}};
    ChartSeries enemy{"enemy", ENEMY_COLOUR, ChartSeries::eStyle::LINE, {}};

    // Starts at three so that the scale has room for the stars even when no battle took that many
    // tries.
    float mostTries = MOST_STARS;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CampaignPlotRow& row = rows[i];
        // Unplayed battles still push a placeholder, which keeps the four series equally long and
        // index i on the same battle in each.
        const float none = ChartPanel::FROM_DATA;
        tries.mValues.push_back(row.mPlayed ? static_cast<float>(row.mTries) : none);
        stars.mValues.push_back(row.mPlayed ? static_cast<float>(row.mStars) : none);
        army.mValues.push_back(row.mPlayed ? static_cast<float>(row.mArmyPower) : none);
        enemy.mValues.push_back(static_cast<float>(row.mEnemyPower));
        // Marks hold the row's index, not its battle number: in a run from battle 11, a boss at
        // battle 15 is marked as 4.
        if (row.mBoss) power.mMarkedRounds.push_back(static_cast<int>(i));
        mostTries = std::max(mostTries, static_cast<float>(row.mTries));
    }
    effort.mMax = mostTries + 1.0f;  // headroom, so three stars do not sit on the frame
    effort.mSeries = {tries, stars};
    power.mSeries = {army, enemy};
    chart.mPanels = {effort, power};
    return chart;
}

bool SaveCampaignPlot(const std::vector<CampaignPlotRow>& rows, const std::string& title,
                      const std::filesystem::path& file, std::string* error) {
    // The offscreen media must be started before the chart can be drawn.
    platform::render::StartOffscreenMedia();
    return platform::render::SaveChartPng(CampaignChart(rows, title), file, error);
}

}  // namespace app
