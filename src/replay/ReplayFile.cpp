// The replay file: compact JSON with every field checked on reading, so a truncated, edited or foreign
// file is refused with the field that is wrong.
#include "replay/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/io/Json.h"
#include "platform/io/SaveFile.h"

namespace replay {
namespace {

using Json = nlohmann::ordered_json;

// Turns a Replay into JSON text and back, and wraps both directions in file access. Write goes
// through ToText; Read checks the size on disk, then hands the text to FromText, which walks the
// document with Fields objects. These share one problem string: the first failure is stored there
// and turns later lookups into no-ops, so fields can be read in a row and the outcome tested
// afterwards. The caller's Replay is assigned only once the whole document has passed.
constexpr const char* KIND_NAMES[] = {"click", "mage_aim", "mage_use", "world_tap"};
constexpr std::size_t MAX_TARGET_LENGTH = 256;

// The position in KIND_NAMES is the enum value, and CommandJson indexes the same table, so names
// and CommandKind must stay in the same order. "mage_use" is found at index 2 and becomes
// MAGE_USE; an unknown name gives nullopt.
std::optional<CommandKind> KindNamed(std::string_view name) {
    for (std::size_t i = 0; i < std::size(KIND_NAMES); ++i) {
        if (name == KIND_NAMES[i]) return static_cast<CommandKind>(i);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ParseHex(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    // Sixteen hex digits fill 64 bits exactly, so text that passes this length check cannot
    // overflow the parse.
    if (text.empty() || text.size() > 16) return std::nullopt;
    std::uint64_t out = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out, 16);
    // from_chars stops at the first character that is no hex digit and still reports success, so
    // the end pointer must be compared too. "0x1f" stops at the x after reading 0 and is refused.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;
    return out;
}

/// Reads fields of one object, keeping the first problem with the path of the field.
class Fields {
  public:
    // Holds references to the object and to the problem string, so both must outlive the reader. A
    // nested reader given the same string makes its parent's Ok() false as well.
    Fields(const Json& object, std::string path, std::string& problem)
        : mObject(object), mPath(std::move(path)), mProblem(problem) {
        if (!mObject.is_object()) Fail("", "is not an object");
    }
    bool Ok() const { return mProblem.empty(); }
    // Keeps the first problem and ignores later ones, so callers may report a general fault after
    // a more exact one. Path "commands[3]" with key "f" gives "commands[3].f: ..."; an empty key
    // blames the object itself.
    void Fail(const std::string& key, const std::string& why) {
        if (!mProblem.empty()) return;
        std::string where = mPath;
        if (!key.empty()) where += (where.empty() ? "" : ".") + key;
        mProblem = (where.empty() ? "" : where + ": ") + why;
    }
    // Returns null once any problem is recorded, not just for a missing key. The typed readers
    // below then fall back to a default without adding a message.
    const Json* Get(const std::string& key) {
        if (!Ok()) return nullptr;
        const auto found = mObject.find(key);
        if (found == mObject.end()) {
            Fail(key, "is missing");
            return nullptr;
        }
        return &*found;
    }
    std::string String(const std::string& key) {
        const Json* value = Get(key);
        if (value && !value->is_string()) Fail(key, "is not text");
        return value && value->is_string() ? value->get<std::string>() : std::string();
    }
    // Both bounds are inclusive. A failed read returns min, so the caller gets an in-range value
    // even before it tests Ok(). A number written as 60.0 is refused, because the parser stores it
    // as floating point.
    long long Integer(const std::string& key, long long min, long long max) {
        const Json* value = Get(key);
        if (!value) return min;
        if (!value->is_number_integer()) {
            Fail(key, "is not a whole number");
            return min;
        }
        const auto number = value->get<long long>();
        if (number < min || number > max) {
            Fail(key,
                 std::to_string(number) + " is outside " + std::to_string(min) + ".." + std::to_string(max));
            return min;
        }
        return number;
    }
    double Number(const std::string& key) {
        const Json* value = Get(key);
        if (value && (!value->is_number() || !std::isfinite(value->get<double>())))
            Fail(key, "is not a finite number");
        return value && value->is_number() ? value->get<double>() : 0.0;
    }
    std::uint64_t Hex(const std::string& key) {
        const Json* value = Get(key);
        if (!value) return 0;
        const std::optional<std::uint64_t> hex = ParseHex(*value);
        if (!hex) Fail(key, "is not up to 16 hex digits");
        return hex.value_or(0);
    }
    bool Bool(const std::string& key) {
        const Json* value = Get(key);
        if (value && !value->is_boolean()) Fail(key, "is not true or false");
        return value && value->is_boolean() && value->get<bool>();
    }
    // An over-long list comes back as null too, so callers never start looping over it.
    const Json* Array(const std::string& key, std::size_t maxSize) {
        const Json* value = Get(key);
        if (value && !value->is_array()) Fail(key, "is not a list");
        if (value && value->is_array() && value->size() > maxSize)
            Fail(key, "has more than " + std::to_string(maxSize) + " entries");
        return Ok() ? value : nullptr;
    }

  private:
    const Json& mObject;
    std::string mPath;
    std::string& mProblem;
};

Json CommandJson(const ReplayCommand& c) {
    // A click in frame 120 becomes {"f":120,"k":"click","t":"MainUI/3/0/1"}. Only the field its
    // kind uses is added, and ReadCommand expects that same field, so a new kind needs a branch in
    // both.
    Json j = {{"f", c.mFrame}, {"k", KIND_NAMES[static_cast<int>(c.mKind)]}};
    switch (c.mKind) {
        case CommandKind::CLICK:
            j["t"] = c.mTarget;
            break;
        case CommandKind::MAGE_AIM:
            j["v"] = c.mValue;
            break;
        case CommandKind::MAGE_USE:
        case CommandKind::WORLD_TAP:
            j["p"] = {c.mPoint.x, c.mPoint.y, c.mPoint.z};
            break;
    }
    return j;
}

bool ReadPoint(const Json* value, platform::Vector3& out) {
    if (!value || !value->is_array() || value->size() != 3) return false;
    // Collected in a local array first, so out stays unchanged when a later coordinate is refused.
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
        const Json& v = (*value)[static_cast<std::size_t>(i)];
        if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
        xyz[i] = v.get<float>();
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

// The index serves only the error path. lastFrame is the frame of the command before this one, or
// 0 for the first.
bool ReadCommand(const Json& j, std::size_t index, long long lastFrame, ReplayCommand& out,
                 std::string& problem) {
    Fields f(j, "commands[" + std::to_string(index) + "]", problem);
    out.mFrame = f.Integer("f", 0, MAX_FRAMES);
    // Only a smaller frame is refused: several commands may share one frame, and their list order
    // is kept.
    if (f.Ok() && out.mFrame < lastFrame) f.Fail("f", "goes back to frame " + std::to_string(out.mFrame));
    const std::string kind = f.String("k");
    if (!f.Ok()) return false;
    const std::optional<CommandKind> known = KindNamed(kind);
    if (!known) {
        f.Fail("k", "unknown command '" + kind + "'");
        return false;
    }
    out.mKind = *known;
    if (out.mKind == CommandKind::CLICK) {
        out.mTarget = f.String("t");
        if (f.Ok() && (out.mTarget.empty() || out.mTarget.size() > MAX_TARGET_LENGTH))
            f.Fail("t", "is not a button's path");
    } else if (out.mKind == CommandKind::MAGE_AIM) {
        // For MAGE_USE and WORLD_TAP the next branch runs. If "p" is absent, Get has already
        // recorded "is missing" and the later Fail leaves that message in place.
        out.mValue = static_cast<int>(f.Integer("v", 1, 2));
    } else if (!ReadPoint(f.Get("p"), out.mPoint)) {
        f.Fail("p", "is not three finite numbers");
    }
    return f.Ok();
}

}  // namespace

std::string HashText(std::uint64_t hash) {
    // Sixteen digits and the terminating zero. Leading zeros are kept, so 255 becomes
    // "00000000000000ff", which ParseHex reads back.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string ToText(const Replay& r) {
    Json commands = Json::array();
    for (const ReplayCommand& c : r.mCommands) commands.push_back(CommandJson(c));
    Json hashes = Json::array();
    // Each entry becomes a two-element array such as [120, "00000000000000ff"], the shape FromText
    // checks for.
    for (const FrameHash& h : r.mHashes) hashes.push_back({h.mFrame, HashText(h.mHash)});
    const Json doc = {
        {"format", FORMAT_NAME},
        {"format_version", FORMAT_VERSION},
        {"game_version", r.mGameVersion},
        {"mode", r.mMode},
        {"battle", r.mBattle},
        {"recorded_at", r.mRecordedAt},
        {"clocks",
         {{"now", r.mClocks.now}, {"unscaled", r.mClocks.unscaledNow}, {"frame", r.mClocks.frameCount}}},
        {"random", {{"state", HashText(r.mRandom.state)}, {"increment", HashText(r.mRandom.increment)}}},
        {"profile", *r.mProfile},
        {"prefs", r.mPrefs},
        {"commands", std::move(commands)},
        {"hash_every", r.mHashEvery},
        {"hashes", std::move(hashes)},
        {"end", {{"frame", r.mEndFrame}, {"hash", HashText(r.mEndHash)}, {"won", r.mWon}}},
    };
    // An indent of -1 puts everything on one line. With the replace handler, invalid UTF-8 in a
    // string becomes a replacement character instead of making dump throw.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool FromText(std::string_view text, Replay& out, std::string& problem) {
    // Fields takes a non-empty string as a failure, so text left from an earlier call would block
    // every lookup.
    problem.clear();
    std::string parseError;
    const std::optional<Json> doc = platform::json::ParseChecked(text, &parseError, {MAX_FILE_BYTES, 16});
    if (!doc) {
        problem = "not a replay file (" + parseError + ")";
        return false;
    }
    Fields top(*doc, "", problem);
    // A missing or non-text "format" also ends here: String returns empty text, and the plain
    // message replaces the field's own.
    if (top.Ok() && top.String("format") != FORMAT_NAME) {
        problem = "not a replay file";
        return false;
    }
    // Checked before the remaining fields, so a file of another format number is reported as such
    // and not as having some missing field.
    const long long version = top.Integer("format_version", 1, 1000);
    if (top.Ok() && version != FORMAT_VERSION) {
        problem = "replay format " + std::to_string(version) + " is not the format " +
                  std::to_string(FORMAT_VERSION) + " this game reads";
        return false;
    }
    Replay r;
    r.mGameVersion = top.String("game_version");
    r.mMode = top.String("mode");
    if (top.Ok() && r.mMode != CAMPAIGN_MODE && r.mMode != ENDLESS_MODE)
        top.Fail("mode", "unknown mode '" + r.mMode + "'");
    r.mBattle = static_cast<int>(top.Integer("battle", 1, 1000000));
    r.mRecordedAt = top.String("recorded_at");
    if (const Json* clocks = top.Get("clocks")) {
        Fields c(*clocks, "clocks", problem);
        r.mClocks.now = c.Number("now");
        r.mClocks.unscaledNow = c.Number("unscaled");
        r.mClocks.frameCount = c.Integer("frame", 0, 1LL << 50);
    }
    if (const Json* random = top.Get("random")) {
        Fields rf(*random, "random", problem);
        r.mRandom.state = rf.Hex("state");
        r.mRandom.increment = rf.Hex("increment");
        // The lowest bit must be set: an increment ending in hex digit a is refused, one ending in
        // b passes.
        if (rf.Ok() && (r.mRandom.increment & 1u) == 0) rf.Fail("increment", "is even");
    }
    // Only the outer type is checked here; the profile's contents are taken over as they are.
    if (const Json* profile = top.Get("profile")) {
        if (!profile->is_object())
            top.Fail("profile", "is not an object");
        else
            r.mProfile = *profile;
    }
    r.mPrefs = top.String("prefs");
    if (const Json* commands = top.Array("commands", MAX_COMMANDS)) {
        long long last = 0;
        for (std::size_t i = 0; i < commands->size() && top.Ok(); ++i) {
            ReplayCommand command;
            if (!ReadCommand((*commands)[i], i, last, command, problem)) return false;
            last = command.mFrame;
            r.mCommands.push_back(std::move(command));
        }
    }
    r.mHashEvery = static_cast<int>(top.Integer("hash_every", 1, 3600));
    if (const Json* hashes = top.Array("hashes", MAX_HASHES)) {
        // Starting at -1 with a strict comparison lets the first hash belong to frame 0 but
        // refuses two hashes for one frame, unlike the commands above.
        long long last = -1;
        for (std::size_t i = 0; i < hashes->size() && top.Ok(); ++i) {
            const Json& entry = (*hashes)[i];
            const std::string where = "hashes[" + std::to_string(i) + "]";
            const std::optional<std::uint64_t> hash =
                entry.is_array() && entry.size() == 2 ? ParseHex(entry[1]) : std::nullopt;
            // A null hash also covers an entry that is not a two-element array, so testing it
            // first keeps entry[0] from being reached on a wrong shape.
            if (!hash || !entry[0].is_number_integer() || entry[0].get<long long>() <= last ||
                entry[0].get<long long>() > MAX_FRAMES) {
                problem = where + ": is not a later frame and its hash";
                return false;
            }
            last = entry[0].get<long long>();
            r.mHashes.push_back({last, *hash});
        }
    }
    if (const Json* end = top.Get("end")) {
        Fields e(*end, "end", problem);
        r.mEndFrame = e.Integer("frame", 0, MAX_FRAMES);
        r.mEndHash = e.Hex("hash");
        r.mWon = e.Bool("won");
        // Commands and hashes were checked to be in frame order, so comparing the last of each
        // with the end frame covers them all.
        if (e.Ok() && !r.mCommands.empty() && r.mCommands.back().mFrame > r.mEndFrame)
            e.Fail("frame", "comes before the last command");
        if (e.Ok() && !r.mHashes.empty() && r.mHashes.back().mFrame > r.mEndFrame)
            e.Fail("frame", "comes before the last hash");
    }
    if (!top.Ok()) return false;
    out = std::move(r);
    return true;
}

bool Write(const std::filesystem::path& file, const Replay& replay, std::string* error) {
    return platform::savefile::WriteAtomic(file, ToText(replay), error);
}

bool Read(const std::filesystem::path& file, Replay& out, std::string& problem) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        problem = "cannot read '" + file.string() + "': " + ec.message();
        return false;
    }
    // Tested on the file's size, before its content is loaded into memory.
    if (size > MAX_FILE_BYTES) {
        problem = "'" + file.string() + "' is larger than a replay can be";
        return false;
    }
    const std::optional<std::string> text = platform::savefile::ReadText(file);
    if (!text) {
        problem = "cannot read '" + file.string() + "'";
        return false;
    }
    if (!FromText(*text, out, problem)) {
        problem = "'" + file.string() + "': " + problem;
        return false;
    }
    return true;
}

}  // namespace replay
