// Fuzz target: arbitrary bytes as the local leaderboard file, read and then written by a report.
#include "platform/services/Leaderboard.h"
#include "fuzz/FuzzSupport.h"

// Takes one input through read, report and read again. After a score of 42 is reported, any best
// that can be read must be at least 42.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Scratch();
    std::filesystem::remove(fuzzsupport::Scratch() / "data/leaderboard.json.bak");
    fuzzsupport::WriteDataFile(platform::services::LocalLeaderboard::FILE_NAME,
                               fuzzsupport::Text(data, size));
    platform::services::LocalLeaderboard board;
    static_cast<void>(board.BestScore("stars"));
    static_cast<void>(board.UnlockedAchievements());
    bool reported = false;
    // The callback sets a local captured by reference, so it must run before ReportScore returns.
    board.ReportScore("stars", 42, [&reported](bool) { reported = true; });
    if (!reported) __builtin_trap();
    const std::optional<std::int64_t> best = board.BestScore("stars");
    if (best && *best < 42) __builtin_trap();
    return 0;
}
