// Fuzz target: arbitrary bytes through the save decoders (Base64, JSON, shape check, record) of "p.abx" and
// "dm.abx".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/DailyMission.h"
#include "platform/io/Log.h"
#include "profile/ProfileCodec.h"

namespace {

/// A decoded record must be stable: encoding it again and decoding gives the same record.
void CheckProfileRoundTrip(const playerProfile::Json& record) {
    const std::optional<playerProfile::PlayerProfile> profile = playerProfile::ProfileFromJson(record);
    if (!profile) __builtin_trap();
    if (playerProfile::ProfileToJson(*profile) != record) __builtin_trap();
    if (playerProfile::DecodeProfileSave(playerProfile::EncodeProfileSave(*profile)) != record)
        __builtin_trap();
    // What the game computes from a loaded profile must stay defined for any record.
    static_cast<void>(profile->GetTotalBattleSaveStar());
}

void CheckMissionRoundTrip(const nlohmann::ordered_json& record) {
    const std::optional<GameFeatures::DailyMissionConfig> config =
        GameFeatures::DailyMissionConfigFromJson(record);
    if (!config) __builtin_trap();
    if (GameFeatures::DailyMissionConfigToJson(*config) != record) __builtin_trap();
    for (const GameFeatures::DailyMission& m : config->mListMission) {
        if (m.mCurrentProcess < 0 || m.mCurrentProcess > m.mRequirement) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::log::SetLevel(platform::log::Level::Off);
        return true;
    }();
    static_cast<void>(quiet);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const std::optional<playerProfile::Json> record = playerProfile::DecodeProfileSave(text)) {
        CheckProfileRoundTrip(*record);
    }
    std::string problem;
    if (const auto imported = playerProfile::DecodeProfileText(text, &problem)) {
        CheckProfileRoundTrip(playerProfile::ProfileToJson(*imported));
    } else if (problem.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    if (const std::optional<nlohmann::ordered_json> missions = GameFeatures::DecodeDailyMissionSave(text)) {
        CheckMissionRoundTrip(*missions);
    }
    return 0;
}
