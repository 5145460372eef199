// A recorded battle: what it started from, every command the player gave with its frame, and the state
// hashes that prove a playback matches it; its file form and the checks on reading one.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/io/JsonBox.h"
#include "platform/io/Random.h"
#include "platform/time/Time.h"

namespace replay {

inline constexpr const char* FORMAT_NAME = "ironvale-replay";
inline constexpr int FORMAT_VERSION = 1;
inline constexpr std::size_t MAX_FILE_BYTES = 4u << 20;  ///< a 10-minute battle takes well under 64 KB
inline constexpr std::size_t MAX_COMMANDS = 100000;
inline constexpr std::size_t MAX_HASHES = 1000000;
inline constexpr long long MAX_FRAMES = 60LL * 60 * 60 * 4;  ///< four hours of battle at 60 frames a second

/// The modes a recording may come from.
inline constexpr const char* CAMPAIGN_MODE = "campaign";
inline constexpr const char* ENDLESS_MODE = "infinite";

/// The commands a player gives in a battle, as a recording keeps them.
enum class CommandKind {
    CLICK,      ///< a button was pressed (by tap or key): mTarget names it
    MAGE_AIM,   ///< the mage's skill mValue (1 lightning, 2 frost) was picked up to aim
    MAGE_USE,   ///< the aimed skill was released at mPoint on the ground
    WORLD_TAP,  ///< a pointer went down in that frame, on a button or not (the endless mode's speed-up taps)
};

struct ReplayCommand {
    long long mFrame = 0;  ///< frames since the battle scene opened; the command acts in that frame's input
    CommandKind mKind = CommandKind::CLICK;
    std::string mTarget;       ///< CLICK: the root object's name, then child indices ("MainUI/3/0/1")
    int mValue = 0;            ///< MAGE_AIM: the skill
    platform::Vector3 mPoint;  ///< MAGE_USE: world units

    bool operator==(const ReplayCommand&) const = default;
};

struct FrameHash {
    long long mFrame = 0;     ///< frames since the battle scene opened
    std::uint64_t mHash = 0;  ///< the battle state's hash at the end of that frame

    bool operator==(const FrameHash&) const = default;
};

struct Replay {
    std::string mGameVersion;         ///< the game that recorded it; another version's replay is refused
    std::string mMode;                ///< CAMPAIGN_MODE or ENDLESS_MODE
    int mBattle = 0;                  ///< the campaign battle, or the endless run's level at its end
    std::string mRecordedAt;          ///< UTC, "2026-12-25T10:00:00Z"
    platform::Time::Clocks mClocks;   ///< the world's clocks when the battle scene opened
    platform::Random::State mRandom;  ///< the random source when the battle scene opened
    platform::OrderedJsonBox mProfile =
        platform::OrderedJsonBox::EmptyObject();  ///< the saved profile record
    std::string mPrefs = "{}";                    ///< the preferences, as their file holds them
    std::vector<ReplayCommand> mCommands;         ///< in frame order
    int mHashEvery = 60;                          ///< frames between two entries of mHashes
    std::vector<FrameHash> mHashes;               ///< in frame order
    long long mEndFrame = 0;                      ///< the frame the recording stopped at (the battle's end)
    std::uint64_t mEndHash = 0;                   ///< the state's hash at mEndFrame
    bool mWon = false;                            ///< how the battle ended
};

/// The file's text: compact JSON.
std::string ToText(const Replay& replay);
/// The replay a text describes; false with a one-line reason ("commands[3]: frame goes back") when the
/// text is not a whole, consistent replay of this format. The game version is not checked here.
bool FromText(std::string_view text, Replay& out, std::string& problem);

/// Writes through the safe save helper (a temporary file, then a rename).
bool Write(const std::filesystem::path& file, const Replay& replay, std::string* error);
/// Reads and checks a file; false with a one-line reason.
bool Read(const std::filesystem::path& file, Replay& out, std::string& problem);

/// 16 hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace replay
