// JSON parsing guarded by size and nesting checks.
#include "platform/io/Json.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

namespace platform::json {
namespace {

// Checks a JSON text before nlohmann parses it and turns a failure into a short reason.
// WithinLimits compares the byte count first, then scans the bracket nesting; ParseChecked builds
// a document only when both pass. Parser errors carry a byte position, which the helpers here
// translate into a line number and the offending character.
constexpr std::size_t KIB = 1024;
constexpr std::size_t MIB = 1024 * KIB;

// Uses a larger unit only when it divides exactly, so the text never rounds: 1048576 gives "1
// MiB", 2048 gives "2 KiB" and 1536 stays "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes >= MIB && bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
    if (bytes >= KIB && bytes % KIB == 0) return std::to_string(bytes / KIB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

/// The deepest nesting of arrays and objects, counting only brackets outside strings. Stops early once
/// past `limit`, so a hostile file costs no more than one pass.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is. In "a\"[" the escaped
            // quote therefore does not end the string, and the bracket is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // The result here is limit + 1, which is enough for WithinLimits to refuse the text.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets are ignored at depth 0. A negative depth would let a text
            // such as "]]][[[" count as less deep than it is.
            --depth;
        }
    }
    return deepest;
}

/// 1-based line of the byte at `offset` (0-based).
std::size_t LineAt(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
}

std::string Describe(char c) {
    // The cast keeps bytes from 0x80 up positive where char is signed; otherwise they would print
    // as sign-extended values.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return std::string("byte ") + hex;
}

/// A short reason for a parse failure at the 1-based byte position nlohmann reports.
std::string SyntaxError(std::string_view text, std::size_t bytePosition) {
    // At the end of input the reported position lies past the last byte, so there is no character
    // to show.
    if (bytePosition == 0 || bytePosition > text.size()) {
        return "line " + std::to_string(LineAt(text, text.size())) + ": unexpected end of text";
    }
    const std::size_t offset = bytePosition - 1;
    return "line " + std::to_string(LineAt(text, offset)) + ": unexpected " + Describe(text[offset]);
}

void SetError(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

}  // namespace

std::optional<nlohmann::ordered_json> ParseChecked(std::string_view text, Limits limits) {
    return ParseChecked(text, nullptr, limits);
}

bool WithinLimits(std::string_view text, const Limits& limits, std::string* error) {
    if (text.size() > limits.maxBytes) {
        SetError(error, "larger than " + SizeText(limits.maxBytes));
        return false;
    }
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        SetError(error, "nesting deeper than " + std::to_string(limits.maxDepth));
        return false;
    }
    return true;
}

std::optional<nlohmann::ordered_json> ParseChecked(std::string_view text, std::string* error, Limits limits) {
    if (!WithinLimits(text, limits, error)) return std::nullopt;
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::parse_error& e) {
        // parse_error derives from std::exception, so this handler must come first or the line
        // number would be lost.
        SetError(error, SyntaxError(text, e.byte));
    } catch (const std::exception& e) {
        // Catches the other failures, such as nlohmann's out_of_range for a number too large for a
        // double, which keeps the function from throwing them.
        SetError(error, e.what());
    }
    return std::nullopt;
}

}  // namespace platform::json
