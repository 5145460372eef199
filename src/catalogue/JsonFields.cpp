// Typed reads of catalogue JSON that name the offending key instead of throwing.
#include "catalogue/JsonFields.h"

#include <charconv>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/io/Json.h"

namespace catalogue {
namespace {

/// Game data files are hand-edited tables; anything past these is a broken or hostile file.
const platform::json::Limits CATALOGUE_LIMITS{4u << 20, 32};

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

/// Line and column (both from 1) of a byte offset, so a designer can find the fault in an editor.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

/// A whole number without a fraction, anything else in its shortest form.
std::string NumberText(double value) {
    // The size limit keeps the cast to long long in range. 3600.0 prints as "3600".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    if (std::isnan(value)) return "NaN";
    // Going back to float removes the digits that widening added: 0.1f held as a double is about
    // 0.10000000149, yet prints as "0.1".
    return ShortFloat(static_cast<float>(value));
}

// Expects an integer value; callers rule out other types first.
bool FitsInt(const Json& value) {
    // Unsigned values are compared as such, because one above the long long range, such as
    // 18446744073709551615, would turn into −1 in the signed read below and seem to fit.
    if (value.is_number_unsigned()) return value.get<unsigned long long>() <= static_cast<unsigned>(INT_MAX);
    const long long v = value.get<long long>();
    return v >= INT_MIN && v <= INT_MAX;
}

}  // namespace

std::optional<Json> ParseText(std::string_view text, std::string& problem) {
    // Runs before the parser, so a text beyond the limits is turned down without building a
    // document. WithinLimits supplies the problem text.
    if (!platform::json::WithinLimits(text, CATALOGUE_LIMITS, &problem)) return std::nullopt;
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // nlohmann counts the byte after the fault; step back onto it.
        const std::size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        const auto [line, column] = LineAndColumn(text, byte);
        problem = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column);
    } catch (const std::exception& e) {
        // Other exceptions carry no byte position, so their own message stands in for line and
        // column.
        problem = std::string("malformed JSON (") + e.what() + ")";
    }
    return std::nullopt;
}

// Keeps a reference to object, not a copy: the JSON must outlive the reader. A value that is not
// an object counts as the first problem, so the later reads do nothing.
FieldReader::FieldReader(const Json& object, std::string where) : mObject(object), mWhere(std::move(where)) {
    if (!mObject.is_object()) {
        mProblem = (mWhere.empty() ? std::string("the file") : mWhere) + " is not a JSON object";
    }
}

void FieldReader::Fail(const char* key, std::string_view reason) {
    // The first problem wins; a later one is mostly a consequence and would hide the cause.
    if (!Ok()) return;
    mProblem = Quoted(key) + (mWhere.empty() ? "" : " of " + mWhere) + " " + std::string(reason);
}

// Shared lookup of the typed reads. nullptr means absent or already failed. A key holding JSON
// null is present, so it goes on to the type check and fails there. The pointer refers into the
// object.
const Json* FieldReader::Find(const char* key, bool required) {
    if (!Ok()) return nullptr;
    const auto it = mObject.find(key);
    if (it == mObject.end()) {
        if (required) Fail(key, "is missing");
        return nullptr;
    }
    return &*it;
}

void FieldReader::Int(const char* key, int& out) {
    const Json* value = Find(key, false);
    if (!value) return;
    // Goes by how the number is written: 3.0 is stored as a float and is refused, although its
    // value is whole.
    if (!value->is_number_integer()) return Fail(key, "is not an integer");
    // Must precede get<int>, which converts without a range check.
    if (!FitsInt(*value)) return Fail(key, "is out of range");
    out = value->get<int>();
}

void FieldReader::RequiredInt(const char* key, int& out) {
    // Find reports a missing key; Int then looks the key up again and checks type and range. The
    // other Required reads work the same way.
    if (Find(key, true)) Int(key, out);
}

void FieldReader::Float(const char* key, float& out) {
    const Json* value = Find(key, false);
    if (!value) return;
    // Integers are accepted too, so 3 and 3.0 read alike.
    if (!value->is_number()) return Fail(key, "is not a number");
    const float number = static_cast<float>(value->get<double>());
    // A number can be finite as a double and still too large for a float: 1e39 becomes infinity
    // and stops here.
    if (!std::isfinite(number)) return Fail(key, "is out of range");
    out = number;
}

void FieldReader::RequiredFloat(const char* key, float& out) {
    if (Find(key, true)) Float(key, out);
}

void FieldReader::InRange(const char* key, double value, double min, double max) {
    // Tests for being inside the range, since comparisons with NaN are false; a NaN therefore
    // falls through to the failure.
    if (!Ok() || (value >= min && value <= max)) return;
    Fail(key, "is " + NumberText(value) + ", outside " + NumberText(min) + " to " + NumberText(max));
}

void FieldReader::String(const char* key, std::string& out) {
    const Json* value = Find(key, false);
    if (!value) return;
    if (!value->is_string()) return Fail(key, "is not a string");
    out = value->get<std::string>();
}

void FieldReader::RequiredString(const char* key, std::string& out) {
    if (Find(key, true)) String(key, out);
}

const Json* FieldReader::Array(const char* key, bool required) {
    const Json* value = Find(key, required);
    if (!value) return nullptr;
    if (!value->is_array()) {
        Fail(key, "is not an array");
        return nullptr;
    }
    return value;
}

std::optional<int> LenientInt(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    if (it->is_number_float()) {
        // Truncates before the range test, so 2147483647.5 becomes 2147483647 and still fits.
        const double v = std::trunc(it->get<double>());
        // The negated form also refuses NaN, and it must come before the cast, which is undefined
        // for values outside int.
        if (!(v >= INT_MIN && v <= INT_MAX)) return std::nullopt;
        return static_cast<int>(v);
    }
    if (!FitsInt(*it)) return std::nullopt;
    return it->get<int>();
}

std::string ElementName(const char* key, std::size_t index) {
    return Quoted(key) + "[" + std::to_string(index) + "]";
}

std::string ShortFloat(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace catalogue
