// Fuzz target: arbitrary bytes as the daily missions of a first start, loaded as the game starts.
#include "features/DailyMission.h"
#include "fuzz/FuzzSupport.h"

// Starts the mission system afresh for each input, then traps if a loaded mission's progress lies
// below zero or above its requirement. A list that yields no config is accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Scratch();
    std::filesystem::remove(fuzzsupport::Scratch() / "data/dm.abx");
    std::filesystem::remove(fuzzsupport::Scratch() / "data/dm.abx.bak");
    fuzzsupport::WriteResource(std::string(GameFeatures::DailyMissionSystem::MISSION_LIST),
                               fuzzsupport::Text(data, size));
    GameFeatures::DailyMissionSystem& missions = GameFeatures::DailyMissionSystem::Instance();
    // The singleton outlives one input, so the previous input's config is dropped before loading.
    missions.mMissionConfig.reset();
    missions.InitMissionConfig();
    if (const GameFeatures::DailyMissionConfig* config = missions.GetConfig()) {
        for (const GameFeatures::DailyMission& m : config->mListMission) {
            if (m.mCurrentProcess < 0 || m.mCurrentProcess > m.mRequirement) __builtin_trap();
        }
    }
    return 0;
}
