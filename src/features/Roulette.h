// The roulette's spin counters: free spins and video-earned spins per UTC day, kept in "lr.abx".
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/JsonBox.h"

namespace GameFeatures {

struct RouletteConfig {
    static constexpr int FREE_SPINS_PER_DAY = 2;
    static constexpr int VIDEO_SPINS_PER_DAY = 4;

    int mFreeSpin = FREE_SPINS_PER_DAY;          ///< free spins left today
    int mNumberAdsRemain = VIDEO_SPINS_PER_DAY;  ///< video-earned spins still available today
    int mMaxAds = VIDEO_SPINS_PER_DAY;           ///< video-earned spins per day (the counter's denominator)
    int mTotalSpin = 0;                          ///< earned spins not yet used
    int mDayOfYear = 0;                          ///< UTC day of the year (1..366) of the last renewal
    /// Keys of the save this version does not know (a newer version's), written back after the known ones.
    platform::OrderedJsonBox mUnknownKeys = platform::OrderedJsonBox::EmptyObject();

    /// Free spins plus earned ones: what the side menu's badge counts.
    int SpinsLeft() const { return mFreeSpin + mTotalSpin; }
    bool operator==(const RouletteConfig&) const = default;
};

class RouletteSystem {
  public:
    static constexpr std::string_view ConfigFilePath = "lr.abx";  ///< save file name
    static constexpr std::string_view CONFIG_RESOURCE =
        "GameData/RouletteConfig";  ///< the first start's counters
    /// Preference: the UTC date of the last renewal.
    static constexpr std::string_view RENEWAL_DATE_KEY = "RouletteRenewedOn";

    static RouletteSystem& Instance();

    /// Once at start, after the daily missions: the file (or its backup), else the resource; on a new
    /// UTC day the counters are renewed (unused spins of the day before are lost) and saved.
    void InitRouletteConfig();
    /// Writes "lr.abx" atomically; nothing before InitRouletteConfig.
    void SaveData();
    /// The loaded counters; nullptr before InitRouletteConfig.
    RouletteConfig* GetConfig() { return mSpinConfig ? &*mSpinConfig : nullptr; }
    const RouletteConfig* GetConfig() const { return mSpinConfig ? &*mSpinConfig : nullptr; }
    /// Spins the badge counts; 0 before InitRouletteConfig.
    int GetSpinsLeft() const { return mSpinConfig ? mSpinConfig->SpinsLeft() : 0; }

    std::optional<RouletteConfig> mSpinConfig;  ///< none until InitRouletteConfig has run
};

/// The record as stored: keys in declaration order.
nlohmann::ordered_json RouletteConfigToJson(const RouletteConfig& config);
/// The counters a record describes: missing keys keep the new-day values, and so does a key of the wrong
/// type (each such key adds a line to *notes); counts are clamped into what a day can hold (*clamped tells
/// whether any was). Unknown keys are kept.
std::optional<RouletteConfig> RouletteConfigFromJson(const nlohmann::ordered_json& record,
                                                     std::string* problem = nullptr, bool* clamped = nullptr,
                                                     std::vector<std::string>* notes = nullptr);
/// The decoder "lr.abx" is loaded with: Base64, JSON, then the shape check.
std::optional<nlohmann::ordered_json> DecodeRouletteSave(std::string_view saveText);

}  // namespace GameFeatures
