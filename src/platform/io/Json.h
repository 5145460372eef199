// JSON parsing guarded by size and nesting checks, so hostile files cannot exhaust memory or the stack.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

struct Limits {
    std::size_t maxBytes = 1u << 20;  ///< bytes of text accepted at most
    int maxDepth = 64;                ///< deepest nesting of arrays and objects accepted
};

/// Whether text is within the size and nesting limits (a cheap scan that respects strings), with
/// *error set to the reason when not. Lets a loader keep its own parser and messages.
bool WithinLimits(std::string_view text, const Limits& limits, std::string* error);

/// Parses text as JSON (nlohmann::ordered_json, so key order is kept) after checking size and nesting
/// depth (a cheap scan that respects strings); none on any failure. Never throws.
std::optional<nlohmann::ordered_json> ParseChecked(std::string_view text, Limits limits = {});

/// Same, filling *error with a short reason ("line 3: unexpected '}'", "nesting deeper than 64",
/// "larger than 1 MiB").
std::optional<nlohmann::ordered_json> ParseChecked(std::string_view text, std::string* error,
                                                   Limits limits = {});

}  // namespace platform::json
