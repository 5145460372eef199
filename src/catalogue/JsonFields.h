// Typed reads of catalogue JSON that name the offending key instead of throwing.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

using Json = nlohmann::json;

/// Parses a whole resource text. On failure returns none and sets problem to a short reason with the
/// line and column ("malformed JSON at line 3, column 7"). Never throws.
std::optional<Json> ParseText(std::string_view text, std::string& problem);

/// Reads the keys of one JSON object. The first wrong key stops it: every later read does nothing and
/// Problem() names that key and where it sits ("\"hp\" of \"levelConfig\"[2] is not an integer").
/// An absent optional key leaves its target untouched, which is how the catalogues keep their defaults.
class FieldReader {
  public:
    /// where: how the problem text places the object ("" for the top level, "\"Battles\"[4]").
    FieldReader(const Json& object, std::string where);

    void Int(const char* key, int& out);
    void RequiredInt(const char* key, int& out);
    void Float(const char* key, float& out);
    void RequiredFloat(const char* key, float& out);
    void String(const char* key, std::string& out);
    void RequiredString(const char* key, std::string& out);
    /// The array under the key; nullptr when it is absent (allowed unless required) or wrong.
    const Json* Array(const char* key, bool required);

    bool Ok() const { return mProblem.empty(); }
    const std::string& Problem() const { return mProblem; }
    /// Marks the object as wrong for a reason the caller found ("has no level 1").
    void Fail(const char* key, std::string_view reason);
    /// Fails unless min <= value <= max, naming the value and the range ("\"hp\" of \"levelConfig\"[0] is 0,
    /// outside 1 to 10000000"). A NaN is outside every range.
    void InRange(const char* key, double value, double min, double max);

  private:
    const Json* Find(const char* key, bool required);

    const Json& mObject;
    std::string mWhere;
    std::string mProblem;
};

/// The number under the key as an int (a fraction truncated toward zero), for the keys that forgive
/// a wrong value; none when the key is absent, not a number or outside the int range.
std::optional<int> LenientInt(const Json& object, const char* key);

/// "\"key\"[index]", the way problem texts name an element of an array.
std::string ElementName(const char* key, std::size_t index);

/// Text of a float in its shortest round-trip form ("1.4", "3.5", "0.1").
std::string ShortFloat(float value);

}  // namespace catalogue
