// Defensive reading of decoded save records: wrong types are refused, numbers are clamped into range.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <climits>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace playerProfile {

using Json = nlohmann::ordered_json;

/// A JSON number clamped into [lowest, highest], fractions truncated toward zero; none when the value
/// is not a number (booleans are not numbers here).
std::optional<int> ClampedInt(const Json& value, int lowest = INT_MIN, int highest = INT_MAX);
/// A JSON number as a finite float (out-of-range values become the largest float of their sign).
std::optional<float> ClampedFloat(const Json& value);

/// The number under the key of an object, or 0 when the object, the key or the number is missing
/// (the way the default-profile resource is read).
int IntOrZero(const Json& object, const char* key);
float FloatOrZero(const Json& object, const char* key);

/// The keys of an object that are not among `known`, in their order: a newer version's fields, kept so
/// that writing the record back loses nothing.
Json UnknownKeys(const Json& object, std::initializer_list<const char*> known);
/// Adds the kept keys after the record's own; a key the record already has stays the record's.
void AppendUnknownKeys(Json& record, const Json& unknown);

/// Notes as one log line's text: "note; note; ...".
std::string JoinNotes(const std::vector<std::string>& notes);

/// Walks one record from a save file. A missing key leaves the field as it was (its new-record value)
/// and a number outside its range is clamped. A field of the wrong type marks the record as damaged,
/// keeping the first problem for the log; a forgiving reader instead keeps the field's value for that
/// field alone. Forgiven fields and clamped numbers are noted, so that the load can say so once.
class RecordReader {
  public:
    enum class WrongType { Damages, KeepsTheField };
    explicit RecordReader(WrongType wrongType = WrongType::Damages) : mWrongType(wrongType) {}

    void Int(const Json& object, const char* key, int& field, int lowest = INT_MIN, int highest = INT_MAX);
    void Float(const Json& object, const char* key, float& field);
    void Bool(const Json& object, const char* key, bool& field);
    void String(const Json& object, const char* key, std::string& field);

    /// The array or object under the key; nullptr when it is absent (a problem only when required)
    /// or of the wrong type (a problem when required, else a note).
    const Json* Array(const Json& object, const char* key, bool required = false);
    const Json* Object(const Json& object, const char* key, bool required = false);

    /// True when the element of a list is an object; otherwise notes that it is left out.
    bool IsObject(const Json& element, const char* list);

    void Fail(const std::string& problem);
    void Note(const std::string& note);
    bool Ok() const { return mProblem.empty(); }
    const std::string& Problem() const { return mProblem; }
    /// Fields that kept their value or were clamped, in reading order.
    const std::vector<std::string>& Notes() const { return mNotes; }

  private:
    std::string mProblem;  ///< the first thing found wrong; empty while the record looks sound
    std::vector<std::string> mNotes;
    WrongType mWrongType;
    /// A field of the wrong type: noted when forgiven, else the record's problem.
    void WrongField(const std::string& what, const std::string& kept);
};

}  // namespace playerProfile
