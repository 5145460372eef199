// The roulette's counters: loading, daily renewal and the file "lr.abx".
#include "features/Roulette.h"

#include <algorithm>

#include "features/DailyRenewal.h"
#include "platform/io/Clock.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/io/SaveFile.h"
#include "profile/RecordReader.h"

namespace GameFeatures {
namespace {

using Json = nlohmann::ordered_json;

// A missing text, a parse error and a record that is not an object all end in one error line and
// the struct's defaults, so the caller gets usable counters whatever happened. The reason logged
// is the last one written to problem.
RouletteConfig CountersResource() {
    const std::optional<std::string> text = platform::Resources::LoadText(RouletteSystem::CONFIG_RESOURCE);
    std::string problem = "missing";
    if (text) {
        std::string error;
        const std::optional<Json> record = platform::json::ParseChecked(*text, &error);
        problem = record ? "" : error;
        if (record) {
            if (std::optional<RouletteConfig> config = RouletteConfigFromJson(*record, &problem))
                return *config;
        }
    }
    platform::log::Error("roulette counters " + std::string(RouletteSystem::CONFIG_RESOURCE) +
                         " unusable: " + problem);
    return {};
}

// Starts from the struct's defaults (2 free spins, 4 videos, 0 earned), so spins left over are
// dropped and mMaxAds returns to 4 whatever the old record held.
void StartNewSpinDay(RouletteConfig& config, int today) {
    RouletteConfig fresh;
    fresh.mDayOfYear = today;
    // Must run before config is overwritten, or the keys of a newer version would be lost at the
    // first renewal.
    fresh.mUnknownKeys = std::move(config.mUnknownKeys);
    config = std::move(fresh);
}

/// The decoder of "lr.abx" that also keeps what reading noted (kept fields, clamped counts), so that a
/// load says it once.
platform::savefile::Decoder NotingSpinDecoder(std::vector<std::string>& notes, bool& clamped) {
    // Holds references to the caller's variables, so both must outlive the decoder.
    return [&notes, &clamped](std::string_view text) -> std::optional<Json> {
        // Cleared on each call because a load may decode the file and then its backup; the notes
        // then describe only the last text tried.
        notes.clear();
        clamped = false;
        const std::optional<Json> record = platform::savefile::DecodeRecord(text);
        if (!record) return std::nullopt;
        const std::optional<RouletteConfig> config =
            RouletteConfigFromJson(*record, nullptr, &clamped, &notes);
        if (!config) return std::nullopt;
        // Hands back the corrected record, not the one read. InitRouletteConfig parses it again
        // and finds nothing left to clamp, which is why clamped and the notes have to be taken
        // here.
        return RouletteConfigToJson(*config);
    };
}

}  // namespace

Json RouletteConfigToJson(const RouletteConfig& config) {
    Json record{{"mFreeSpin", config.mFreeSpin},
                {"mNumberAdsRemain", config.mNumberAdsRemain},
                {"mMaxAds", config.mMaxAds},
                {"mTotalSpin", config.mTotalSpin},
                {"mDayOfYear", config.mDayOfYear}};
    playerProfile::AppendUnknownKeys(record, *config.mUnknownKeys);
    return record;
}

std::optional<RouletteConfig> RouletteConfigFromJson(const Json& record, std::string* problem, bool* clamped,
                                                     std::vector<std::string>* notes) {
    // A counter of the wrong type keeps its new-day value; the other counters still count.
    playerProfile::RecordReader reader(playerProfile::RecordReader::WrongType::KeepsTheField);
    RouletteConfig config;
    // Holds the values as read, while config receives the clamped ones; comparing the two at the
    // end tells whether a limit was hit.
    RouletteConfig raw;
    if (!record.is_object()) {
        reader.Fail("the record is not a JSON object");
    } else {
        reader.Int(record, "mFreeSpin", raw.mFreeSpin);
        reader.Int(record, "mNumberAdsRemain", raw.mNumberAdsRemain);
        reader.Int(record, "mMaxAds", raw.mMaxAds);
        reader.Int(record, "mTotalSpin", raw.mTotalSpin);
        reader.Int(record, "mDayOfYear", raw.mDayOfYear);
        raw.mUnknownKeys = playerProfile::UnknownKeys(
            record, {"mFreeSpin", "mNumberAdsRemain", "mMaxAds", "mTotalSpin", "mDayOfYear"});
        // Copied to both sides, so that the final comparison differs by counters alone.
        config.mUnknownKeys = raw.mUnknownKeys;
    }
    if (notes) *notes = reader.Notes();
    if (!reader.Ok()) {
        if (problem) *problem = reader.Problem();
        return std::nullopt;
    }
    // A day never holds more than its free spins and its videos, whatever a hand-edited file says.
    config.mFreeSpin = std::clamp(raw.mFreeSpin, 0, RouletteConfig::FREE_SPINS_PER_DAY);
    config.mMaxAds = std::clamp(raw.mMaxAds, 0, RouletteConfig::VIDEO_SPINS_PER_DAY);
    // The order matters: mMaxAds is already clamped and bounds this value, and the two together
    // bound the earned spins. Stored values of 9 max, 3 remaining and 5 earned become 4, 3 and 1,
    // since only one video was used.
    config.mNumberAdsRemain = std::clamp(raw.mNumberAdsRemain, 0, config.mMaxAds);
    config.mTotalSpin = std::clamp(raw.mTotalSpin, 0, config.mMaxAds - config.mNumberAdsRemain);
    config.mDayOfYear = std::clamp(raw.mDayOfYear, 0, 366);
    if (clamped) *clamped = !(config == raw);
    return config;
}

// Checks the shape but returns the record as read, with out-of-range counters left in it;
// NotingSpinDecoder returns the clamped form.
std::optional<Json> DecodeRouletteSave(std::string_view saveText) {
    const std::optional<Json> record = platform::savefile::DecodeRecord(saveText);
    if (!record || !RouletteConfigFromJson(*record)) return std::nullopt;
    return record;
}

RouletteSystem& RouletteSystem::Instance() {
    static RouletteSystem instance;
    return instance;
}

void RouletteSystem::InitRouletteConfig() {
    std::vector<std::string> notes;
    bool clamped = false;
    const platform::savefile::Loaded loaded = platform::savefile::LoadWithRecovery(
        platform::DataFolder::File(ConfigFilePath), NotingSpinDecoder(notes, clamped));
    std::optional<RouletteConfig> stored;
    if (loaded.value) stored = RouletteConfigFromJson(*loaded.value);
    if (clamped) notes.push_back("counters out of range brought back within a day's spins");
    if (!notes.empty())
        platform::log::Warn(std::string(ConfigFilePath) + ": " + playerProfile::JoinNotes(notes));
    mSpinConfig = stored ? *stored : CountersResource();
    if (RenewsToday(mSpinConfig->mDayOfYear, RENEWAL_DATE_KEY)) {
        StartNewSpinDay(*mSpinConfig, platform::Clock::Current().UtcNow().DayOfYear());
        SaveData();
    } else if (clamped) {
        // Stores the corrected counters, so that the next load does not warn about the same values
        // again. The renewal branch has already saved its own.
        SaveData();
    }
}

void RouletteSystem::SaveData() {
    // Before InitRouletteConfig there is nothing to write, and returning here leaves an existing
    // save untouched.
    if (!mSpinConfig) return;
    std::string error;
    const std::string text = platform::savefile::EncodeRecord(RouletteConfigToJson(*mSpinConfig));
    // A failed write is only reported: the counters stay in memory and the next SaveData writes
    // them again.
    if (!platform::savefile::WriteAtomic(platform::DataFolder::File(ConfigFilePath), text, &error)) {
        platform::savefile::ReportWriteFailure(platform::log::Level::Error,
                                               "roulette counters not saved: " + error);
    }
}

}  // namespace GameFeatures
