// The preferences store, kept as a JSON file in the data folder.
#include "platform/io/Preferences.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/SaveFile.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Keeps settings in one in-memory JSON document with a section per type, optionally tied to a
// file. Open and OpenInMemory replace the document with a filtered copy of what they decode.
// Getters look only in the section of their type, while setters go through Put, which moves a key
// to its new type and saves at once if a file is open. Close resets both the values and the file.
constexpr std::string_view INTS = "ints";
constexpr std::string_view FLOATS = "floats";
constexpr std::string_view STRINGS = "strings";
constexpr std::string_view SECTIONS[] = {INTS, FLOATS, STRINGS};

// All three sections exist from the start, so lookups and erases find an object even in an empty
// store.
Json EmptyValues() {
    Json values = Json::object();
    for (std::string_view section : SECTIONS) values[std::string(section)] = Json::object();
    return values;
}

struct Store {
    Json values = EmptyValues();                ///< the three sections, each key → value
    std::optional<std::filesystem::path> file;  ///< none: values live in memory only
};

Store& State() {
    static Store store;
    return store;
}

// The reference points into the current document, so it must not be kept across Open, Close or
// DeleteAll, which replace that document.
Json& Section(std::string_view section) {
    return State().values[std::string(section)];
}

bool FitsInt(const Json& value) {
    // Unsigned values are tested first because is_number_integer is true for them too, and one
    // above the int64 range would turn negative in the read below. 3000000000 is refused here, as
    // it exceeds 2147483647.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

bool BelongsTo(std::string_view section, const Json& value) {
    if (section == INTS) return FitsInt(value);
    // Whole numbers count as well, so a hand-written 1 is a valid float entry.
    if (section == FLOATS) return value.is_number();
    return value.is_string();
}

/// The store from a decoded file: entries of the wrong type for their section are dropped one by
/// one, so a single bad hand edit costs that entry and not every setting. *dropped names each one
/// ("\"big\" of \"ints\""), for the one warning of the load.
Json Normalised(const Json& document, std::string* dropped = nullptr) {
    // Starts from empty sections and copies only known ones, so other top-level keys in a file are
    // not kept and disappear at the next save.
    Json values = EmptyValues();
    const auto note = [dropped](const std::string& what) {
        if (dropped) *dropped += (dropped->empty() ? "" : ", ") + what;
    };
    for (std::string_view section : SECTIONS) {
        const std::string name(section);
        const auto found = document.find(name);
        if (found == document.end()) continue;
        if (!found->is_object()) {
            note("\"" + name + "\" (not an object)");
            continue;
        }
        for (const auto& [key, value] : found->items()) {
            if (BelongsTo(section, value)) {
                values[name][key] = value;
            } else {
                note("\"" + key + "\" of \"" + name + "\"");
            }
        }
    }
    return values;
}

std::optional<Json> DecodePreferences(std::string_view text) {
    // Uses the default limits of 1 MiB and 64 levels. Text that parses but is not an object is
    // refused too, since the sections are looked up by name.
    std::optional<Json> document = json::ParseChecked(text);
    if (!document || !document->is_object()) return std::nullopt;
    return document;
}

/// A float as the shortest decimal that reads back to the same float, so the file shows 0.1, not
/// 0.10000000149011612.
Json FloatJson(float value) {
    // Infinity and NaN have no JSON number form, so there is no shortest decimal to find.
    if (!std::isfinite(value)) return value;
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    // Reading the short text back as a double gives the number nlohmann will print: 0.1f becomes
    // "0.1" and then the double 0.1, where a direct conversion would keep the float's rounding
    // error.
    std::from_chars(text, result.ptr, shortest);
    return shortest;
}

// Returns null for a missing key. The pointer refers to the stored entry and is only good until
// the section changes.
const Json* Lookup(std::string_view section, std::string_view key) {
    const Json& entries = Section(section);
    const auto found = entries.find(std::string(key));
    return found == entries.end() ? nullptr : &*found;
}

// The result of Save is dropped because Save reports its own failure; the new value stays in
// memory either way.
void SaveAfterChange() {
    if (State().file) Preferences::Save();
}

/// Stores `value` under `key` in `section`, removing the key from the other sections.
void Put(std::string_view section, std::string_view key, Json value) {
    const std::string name(key);
    // Setting the value a key already has ends here, so it costs no file write.
    if (const Json* current = Lookup(section, key); current && *current == value) return;
    for (std::string_view other : SECTIONS) {
        // Erasing a key that is not there does nothing, so no check is needed first.
        if (other != section) Section(other).erase(name);
    }
    Section(section)[name] = std::move(value);
    SaveAfterChange();
}

}  // namespace

void Preferences::Open(const std::filesystem::path& file) {
    // Closing first means that a failed load leaves an empty store and not the values of the
    // previous file.
    Close();
    if (file.empty()) {
        log::Warn("preferences kept in memory only: no file to open");
        return;
    }
    const savefile::Loaded loaded = savefile::LoadWithRecovery(file, DecodePreferences);
    std::string dropped;
    if (loaded.value) State().values = Normalised(*loaded.value, &dropped);
    if (!dropped.empty())
        log::Warn(file.filename().string() + ": entries of the wrong type left out: " + dropped);
    // Set even when nothing was loaded, so the first change creates the file. Filling the values
    // does not go through Put, so opening does not itself trigger a save from here.
    State().file = file;
}

void Preferences::Close() {
    State().values = EmptyValues();
    State().file.reset();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const Json* value = Lookup(INTS, key);
    // The conversion cannot overflow: Normalised admits only entries within int range, and SetInt
    // stores an int.
    return value ? value->get<int>() : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const Json* value = Lookup(FLOATS, key);
    return value && value->is_number() ? value->get<float>() : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const Json* value = Lookup(STRINGS, key);
    return value ? value->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(INTS, key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Put(FLOATS, key, FloatJson(value));
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(STRINGS, key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
    for (std::string_view section : SECTIONS) {
        if (Lookup(section, key)) return true;
    }
    return false;
}

void Preferences::DeleteKey(std::string_view key) {
    // An unknown key returns early, which avoids rewriting the file for no change.
    if (!HasKey(key)) return;
    for (std::string_view section : SECTIONS) Section(section).erase(std::string(key));
    SaveAfterChange();
}

void Preferences::DeleteAll() {
    // Only the values are reset; the file stays open, so the save below writes the empty sections
    // to it.
    State().values = EmptyValues();
    SaveAfterChange();
}

bool Preferences::Save() {
    const Store& store = State();
    // Having no file counts as success, since there is nothing to write.
    if (!store.file) return true;
    std::string error;
    const std::string text =
        store.values.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (savefile::WriteAtomic(*store.file, text, &error)) return true;
    savefile::ReportWriteFailure(log::Level::Warn, "preferences not saved: " + error);
    return false;
}

std::string Preferences::Export() {
    // An indent of -1 puts everything on one line. The result has the same sections as the file,
    // so OpenInMemory can read it back.
    return State().values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool Preferences::OpenInMemory(std::string_view text) {
    // Runs before decoding, so the file is already detached when bad text makes this return false.
    Close();
    const std::optional<Json> document = DecodePreferences(text);
    if (!document) return false;
    // No `dropped` string is passed, so entries of the wrong type are left out here without a
    // warning, unlike in Open.
    State().values = Normalised(*document);
    return true;
}

}  // namespace platform
