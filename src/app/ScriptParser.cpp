// The language of `ironvale --script`: lines read into checked steps.
#include "app/ScriptParser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

namespace app::script {
namespace {

/// A command's name and how many arguments it takes (expect_text: at least one).
struct Grammar {
    const char* name;
    Command command;
    std::size_t arguments;
};

constexpr std::array<Grammar, 17> GRAMMAR{{
    {"battle", Command::Battle, 1},
    {"quit", Command::Quit, 0},
    {"relaunch", Command::Relaunch, 0},
    {"autopilot", Command::Autopilot, 1},
    {"seed", Command::Seed, 1},
    {"tap", Command::Tap, 1},
    {"tap_world", Command::TapWorld, 2},
    {"wait", Command::Wait, 1},
    {"key", Command::Key, 1},
    {"expect_visible", Command::ExpectVisible, 1},
    {"expect_hidden", Command::ExpectHidden, 1},
    {"expect_text", Command::ExpectText, 1},
    {"shot", Command::Shot, 1},
    {"wait_until_visible", Command::WaitUntilVisible, 2},
    {"wait_until_scene", Command::WaitUntilScene, 2},
    {"expect_scene", Command::ExpectScene, 1},
    {"menu", Command::Menu, 1},
}};

bool IsSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

/// NaN and the infinities are refused: they would pass every range check after them.
bool ParseFloat(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, out);
    return parsed.ec == std::errc() && parsed.ptr == end && std::isfinite(out);
}

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, out);
    return parsed.ec == std::errc() && parsed.ptr == end;
}

bool ParseSeconds(const std::string& text, float& seconds) {
    return ParseFloat(text, seconds) && seconds >= 0.0f && seconds <= MAX_WAIT;
}

/// The words of a line, and what follows the first two of them with its inner spaces (a text may hold
/// spaces).
void Split(std::string_view line, std::vector<std::string>& words, std::string& afterSecond) {
    std::size_t i = 0;
    std::size_t afterSecondStart = line.size();
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        if (i == line.size()) break;
        if (words.size() == 2) afterSecondStart = i;
        const std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    std::string_view rest = line.substr(afterSecondStart);
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    afterSecond.assign(rest);
}

const Grammar* FindCommand(const std::string& name) {
    for (const Grammar& g : GRAMMAR) {
        if (name == g.name) return &g;
    }
    return nullptr;
}

/// The arguments of a step read into its fields; the reason when they are not what the command takes.
std::optional<std::string> ReadArguments(Step& step) {
    const std::vector<std::string>& w = step.words;
    switch (step.command) {
        case Command::Battle:
            if (!ParseInt(w[1], step.battle) || step.battle < 1)
                return "battle needs a number from 1, not '" + w[1] + "'";
            return std::nullopt;
        case Command::Autopilot:
            if (w[1] != "on" && w[1] != "off") return "autopilot takes on or off, not '" + w[1] + "'";
            step.on = w[1] == "on";
            return std::nullopt;
        case Command::Seed:
            if (!ParseInt(w[1], step.seed) || step.seed < 0)
                return "seed needs a whole number from 0, not '" + w[1] + "'";
            return std::nullopt;
        case Command::TapWorld:
            if (!ParseFloat(w[1], step.x) || !ParseFloat(w[2], step.z))
                return "tap_world needs two numbers X Z";
            return std::nullopt;
        case Command::Wait:
            if (!ParseSeconds(w[1], step.seconds))
                return "wait needs game seconds from 0 to 3600, not '" + w[1] + "'";
            return std::nullopt;
        case Command::WaitUntilVisible:
        case Command::WaitUntilScene:
            if (!ParseSeconds(w[2], step.seconds)) return w[0] + " needs game seconds from 0 to 3600";
            return std::nullopt;
        case Command::Shot:
            if (!StaysInsideFolder(w[1]))
                return "shot writes inside the script's folder: '" + w[1] + "' is outside it";
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

/// One line that is not blank or a comment: the step, or the reason it is none.
std::optional<std::string> ReadStep(Step& step) {
    const Grammar* grammar = FindCommand(step.words.front());
    if (!grammar) return "unknown command '" + step.words.front() + "'";
    step.command = grammar->command;
    const std::size_t arguments = step.words.size() - 1;
    const bool fits = step.command == Command::ExpectText ? arguments >= grammar->arguments
                                                          : arguments == grammar->arguments;
    if (!fits) return "wrong arguments for '" + step.words.front() + "'";
    return ReadArguments(step);
}

}  // namespace

const std::string& Step::Target() const {
    static const std::string none;
    return words.size() > 1 ? words[1] : none;
}

bool StaysInsideFolder(std::string_view name) {
    const std::filesystem::path given{std::string(name)};
    if (given.empty() || given.is_absolute() || given.has_root_name()) return false;
    for (const std::filesystem::path& part : given) {
        if (part == "..") return false;
    }
    return true;
}

std::optional<std::vector<Step>> ParseScript(std::string_view text, ParseError* error) {
    const auto fail = [error](std::size_t line, std::string reason) -> std::optional<std::vector<Step>> {
        if (error) *error = {line, std::move(reason)};
        return std::nullopt;
    };
    if (text.size() > MAX_SCRIPT_BYTES) return fail(0, "the script is larger than 1 MiB");
    std::vector<Step> steps;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++lineNumber;
        Step step;
        step.line = lineNumber;
        Split(text.substr(start, end - start), step.words, step.text);
        start = end + 1;
        if (step.words.empty() || step.words.front().starts_with('#')) continue;
        if (std::optional<std::string> reason = ReadStep(step)) return fail(lineNumber, std::move(*reason));
        if (step.command != Command::ExpectText) step.text.clear();
        const bool quits = step.command == Command::Quit;
        steps.push_back(std::move(step));
        // The script ends at its quit: what follows is notes, never run nor read.
        if (quits) break;
    }
    return steps;
}

std::string StepText(const Step& step) {
    std::string line;
    const std::size_t wordsBeforeText = step.command == Command::ExpectText ? 2 : step.words.size();
    for (std::size_t i = 0; i < wordsBeforeText && i < step.words.size(); ++i) {
        if (i > 0) line += ' ';
        line += step.words[i];
    }
    if (step.command == Command::ExpectText && !step.text.empty()) line += ' ' + step.text;
    return line;
}

}  // namespace app::script
