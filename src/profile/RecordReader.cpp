// Defensive reading of decoded save records.
#include "profile/RecordReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace playerProfile {
namespace {

// Turns fields of a decoded JSON record into plain values without trusting their types or ranges.
// ClampedInt and ClampedFloat do the number conversion; the IntOrZero and FloatOrZero lookups use
// them silently, while RecordReader adds a report of what went wrong. Its typed readers change a
// field only on a usable value and send a wrong type through WrongField, where mWrongType decides
// between failing the record and noting the kept value. Reading goes on after a failure, so a
// caller has to look at Ok() at the end. UnknownKeys and AppendUnknownKeys carry unrecognised keys
// from reading to writing.
std::string Quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

}  // namespace

std::optional<int> ClampedInt(const Json& value, int lowest, int highest) {
    // Unsigned values go first because is_number_integer is true for them too, and one above the
    // int64 range would turn negative in the signed branch.
    if (value.is_number_unsigned()) {
        const std::uint64_t v = value.get<std::uint64_t>();
        // A negative upper bound lies below every unsigned value, and casting it to uint64 in the
        // next comparison would make it huge.
        if (highest < 0) return highest;
        return v > static_cast<std::uint64_t>(highest) ? highest : std::max(lowest, static_cast<int>(v));
    }
    if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v < lowest) return lowest;
        if (v > highest) return highest;
        return static_cast<int>(v);
    }
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // NaN compares false with both bounds, so it has to leave here before it reaches the cast.
        if (std::isnan(v)) return std::nullopt;
        if (v <= static_cast<double>(lowest)) return lowest;
        if (v >= static_cast<double>(highest)) return highest;
        // Both bounds are settled before this cast, since converting a double outside the int
        // range is undefined. With the range 0..3, 2.9 becomes 2 and 3.5 has already returned 3.
        return static_cast<int>(std::trunc(v));
    }
    return std::nullopt;
}

std::optional<float> ClampedFloat(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.get<double>();
    if (std::isnan(v)) return std::nullopt;
    // The limit is tested in double, before narrowing: 1e300 becomes FLT_MAX and never an
    // infinity.
    if (v >= static_cast<double>(FLT_MAX)) return FLT_MAX;
    if (v <= -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

// A number beyond the int range is clamped, not zeroed; only a missing or non-numeric value gives
// 0. Nothing is noted either way.
int IntOrZero(const Json& object, const char* key) {
    if (!object.is_object()) return 0;
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    return ClampedInt(*it).value_or(0);
}

float FloatOrZero(const Json& object, const char* key) {
    if (!object.is_object()) return 0.0f;
    const auto it = object.find(key);
    if (it == object.end()) return 0.0f;
    return ClampedFloat(*it).value_or(0.0f);
}

Json UnknownKeys(const Json& object, std::initializer_list<const char*> known) {
    Json unknown = Json::object();
    if (!object.is_object()) return unknown;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        const bool isKnown =
            std::any_of(known.begin(), known.end(), [&key](const char* k) { return key == k; });
        // ordered_json appends new keys at the end, so the copy keeps the order of the source
        // object.
        if (!isKnown) unknown[key] = it.value();
    }
    return unknown;
}

void AppendUnknownKeys(Json& record, const Json& unknown) {
    if (!unknown.is_object() || !record.is_object()) return;
    for (const auto& [key, value] : unknown.items()) {
        if (!record.contains(key)) record[key] = value;
    }
}

std::string JoinNotes(const std::vector<std::string>& notes) {
    std::string line;
    for (const std::string& note : notes) line += (line.empty() ? "" : "; ") + note;
    return line;
}

// On a record that is not an object, find returns end(), so the field keeps its value just as for
// a missing key.
void RecordReader::Int(const Json& object, const char* key, int& field, int lowest, int highest) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (const std::optional<int> v = ClampedInt(*it, lowest, highest)) {
        const double given = it->get<double>();
        // The original number is compared, not the result, so dropping a fraction alone leaves no
        // note: in 0..3, 2.7 is stored as 2 silently, while 3.5 is stored as 3 and noted. Every
        // int is exact as a double, so the bounds compare exactly.
        if (given < static_cast<double>(lowest) || given > static_cast<double>(highest)) {
            Note(Quoted(key) + " " + it->dump() + " clamped to " + std::to_string(*v));
        }
        field = *v;
    } else {
        WrongField(Quoted(key) + " is not a number", std::to_string(field));
    }
}

void RecordReader::Float(const Json& object, const char* key, float& field) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (const std::optional<float> v = ClampedFloat(*it)) {
        field = *v;
    } else {
        WrongField(Quoted(key) + " is not a number", Json(field).dump());
    }
}

void RecordReader::Bool(const Json& object, const char* key, bool& field) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_boolean()) {
        field = it->get<bool>();
    } else {
        WrongField(Quoted(key) + " is not true or false", field ? "true" : "false");
    }
}

void RecordReader::String(const Json& object, const char* key, std::string& field) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
    } else {
        WrongField(Quoted(key) + " is not a string", "\"" + field + "\"");
    }
}

// The returned pointer refers into the passed object and is valid only while that object lives
// unchanged. A null result does not tell absent from wrongly typed; Ok() and Notes() do.
const Json* RecordReader::Array(const Json& object, const char* key, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fail(std::string("\"") + key + "\" is missing");
        return nullptr;
    }
    if (!it->is_array()) {
        // Even an optional list fails the record here when the reader is strict; a required one
        // fails it in both modes.
        if (required || mWrongType == WrongType::Damages) {
            Fail(Quoted(key) + " is not a list");
        } else {
            Note(Quoted(key) + " is not a list; left empty");
        }
        return nullptr;
    }
    return &*it;
}

const Json* RecordReader::Object(const Json& object, const char* key, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fail(std::string("\"") + key + "\" is missing");
        return nullptr;
    }
    if (!it->is_object()) {
        if (required || mWrongType == WrongType::Damages) {
            Fail(Quoted(key) + " is not an object");
        } else {
            Note(Quoted(key) + " is not an object; left out");
        }
        return nullptr;
    }
    return &*it;
}

// The result is false in both modes, so the caller skips the entry; only the report differs.
bool RecordReader::IsObject(const Json& element, const char* list) {
    if (element.is_object()) return true;
    if (mWrongType == WrongType::Damages) {
        Fail("an entry of " + Quoted(list) + " is not an object");
    } else {
        Note("an entry of " + Quoted(list) + " is not an object; left out");
    }
    return false;
}

// Later problems are dropped, as they often follow from the first. The text must not be empty,
// because Ok() tests just that.
void RecordReader::Fail(const std::string& problem) {
    if (mProblem.empty()) mProblem = problem;
}

void RecordReader::Note(const std::string& note) {
    mNotes.push_back(note);
}

void RecordReader::WrongField(const std::string& what, const std::string& kept) {
    if (mWrongType == WrongType::Damages) {
        Fail(what);
    } else {
        Note(what + "; kept " + kept);
    }
}

}  // namespace playerProfile
