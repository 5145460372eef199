// The language of `ironvale --script`: a script's text read into checked steps before any of them runs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::script {

/// Largest script read; a script is a few hundred lines at most.
inline constexpr std::size_t MAX_SCRIPT_BYTES = 1u << 20;
/// Game seconds one `wait` (or one `wait_until_...`) may run.
inline constexpr float MAX_WAIT = 3600.0f;

enum class Command {
    Battle,            ///< battle N: opens campaign battle N as the throw-away or --data-dir player
    Quit,              ///< quit: ends the run with success
    Relaunch,          ///< relaunch: the game closed and started again on the same data folder
    Autopilot,         ///< autopilot on|off: the autopilot plays the player's side of every battle
    Seed,              ///< seed N: the game's random source starts again from N
    Tap,               ///< tap PATH
    TapWorld,          ///< tap_world X Z: a finger on the ground point (X, 0, Z)
    Wait,              ///< wait S: game seconds
    Key,               ///< key NAME
    ExpectVisible,     ///< expect_visible PATH
    ExpectHidden,      ///< expect_hidden PATH
    ExpectText,        ///< expect_text PATH TEXT (the text may hold spaces, and may be empty)
    Shot,              ///< shot FILE.png: inside the script's folder
    WaitUntilVisible,  ///< wait_until_visible PATH S
    WaitUntilScene,    ///< wait_until_scene NAME S
    ExpectScene,       ///< expect_scene NAME
    Menu,              ///< menu STATE
};

/// One line of a script, its arguments read and checked.
struct Step {
    std::size_t line = 0;  ///< from 1, in the script's text
    Command command = Command::Quit;
    std::vector<std::string> words;  ///< the line's words as written, the command first
    std::string text;                ///< expect_text: what follows the path, inner spaces kept
    int battle = 0;                  ///< battle: from 1
    float seconds = 0.0f;            ///< wait, wait_until_*: finite, 0 to MAX_WAIT
    float x = 0.0f;                  ///< tap_world: finite world coordinates
    float z = 0.0f;
    bool on = false;  ///< autopilot
    int seed = 0;     ///< seed: from 0

    /// The first argument (a path, a name, a file); empty when the command takes none.
    const std::string& Target() const;
    bool operator==(const Step&) const = default;
};

/// The first line of a script that is not a step of the language.
struct ParseError {
    std::size_t line = 0;  ///< from 1; 0 when the whole text is refused (too large)
    std::string reason;
};

/// Reads a whole script: one step per line; blank lines and lines whose first word starts with '#' are
/// skipped, and the script ends at its first `quit` (the lines after it are not read). Numbers are finite and
/// within their ranges, a shot's file is a relative path that never climbs out of the script's folder. None
/// with *error naming the first bad line.
std::optional<std::vector<Step>> ParseScript(std::string_view text, ParseError* error);

/// The step as a script line that reads back as the same step (the line number apart).
std::string StepText(const Step& step);

/// Whether a file name a script writes stays inside the script's folder: relative, no "..".
bool StaysInsideFolder(std::string_view name);

}  // namespace app::script
