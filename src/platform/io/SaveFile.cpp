// Crash-safe writing and self-healing loading of save files and preferences.
#include "platform/io/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/io/Base64.h"
#include "platform/io/Clock.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"

namespace platform::savefile {
namespace {

namespace fs = std::filesystem;

/// Largest decoded record accepted: far above any real save, small enough to parse safely.
constexpr std::size_t MAX_RECORD_BYTES = 1u << 20;
/// Largest file LoadWithRecovery reads; bigger files are treated as damaged instead of filling memory.
/// Room for a 1 MiB record in Base64 with generous hand-edit whitespace.
constexpr std::uintmax_t MAX_LOAD_BYTES = 16u << 20;

std::string ErrnoText() {
    return std::strerror(errno);
}

void SetError(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

/// Closes a POSIX descriptor when it leaves scope unless released.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor() {
        if (mFd >= 0) ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return mFd; }
    /// Closes now and reports whether the close succeeded (NFS reports late write errors here).
    bool Close() {
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0;
    }

  private:
    int mFd;  ///< the descriptor, or -1 once closed
};

/// Removes a temporary file when it leaves scope unless kept.
class TemporaryFile {
  public:
    explicit TemporaryFile(fs::path path) : mPath(std::move(path)) {}
    ~TemporaryFile() {
        if (!mPath.empty()) ::unlink(mPath.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const fs::path& Path() const { return mPath; }
    void Keep() { mPath.clear(); }

  private:
    fs::path mPath;  ///< the file to remove; empty once kept
};

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

/// Creates a uniquely named file beside `file` holding `content`, flushed to the disk.
bool WriteTemporary(const fs::path& file, std::string_view content, fs::path& created, std::string* error) {
    std::string pattern = WithSuffix(file, ".tmp-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkstemp(name.data()));
    if (fd.Get() < 0) {
        SetError(error, "cannot create a temporary file beside " + file.string() + ": " + ErrnoText());
        return false;
    }
    created = name.data();
    if (!WriteAll(fd.Get(), content) || ::fsync(fd.Get()) != 0 || !fd.Close()) {
        SetError(error, "cannot write " + created.string() + ": " + ErrnoText());
        return false;
    }
    return true;
}

bool CopyInto(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) return false;
    FileDescriptor fd(::open(to.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.Get() >= 0 && ::fsync(fd.Get()) == 0;
}

/// Makes `<file>.bak` the current content of `file`, replacing the old backup in one step.
bool RefreshBackup(const fs::path& file, const fs::path& temporary, std::string& reason) {
    const fs::path staged = WithSuffix(temporary, ".bak");
    TemporaryFile cleanup(staged);
    ::unlink(staged.c_str());
    // A hard link costs no copy and shares the bytes already on disk; some file systems refuse links.
    if (::link(file.c_str(), staged.c_str()) != 0 && !CopyInto(file, staged)) {
        reason = "cannot stage the backup " + staged.string() + ": " + ErrnoText();
        return false;
    }
    if (::rename(staged.c_str(), WithSuffix(file, ".bak").c_str()) != 0) {
        reason = "cannot replace the backup " + WithSuffix(file, ".bak").string() + ": " + ErrnoText();
        return false;
    }
    cleanup.Keep();
    return true;
}

void SyncFolder(const fs::path& folder) {
    // Makes the rename itself durable. Some file systems cannot sync a folder; the data is already
    // flushed, so that is not worth failing the save for.
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string CorruptStamp() {
    const DateTime now = Clock::Current().UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    return stamp;
}

/// Moves a damaged file to "<file>.corrupt-<stamp>[-n]" without ever replacing an existing file:
/// link() fails on a taken name, where rename() would silently overwrite it.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".corrupt-" + CorruptStamp());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path target = attempt == 0 ? base : WithSuffix(base, "-" + std::to_string(attempt));
        if (::link(file.c_str(), target.c_str()) == 0) {
            ::unlink(file.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        // No hard links here: the name check and the rename are two steps, but only this game writes
        // these names.
        if (Exists(target)) continue;
        if (::rename(file.c_str(), target.c_str()) == 0) return target;
        return std::nullopt;
    }
    return std::nullopt;
}

/// A write failed and was reported; cleared by the next write that succeeds.
bool& FailureReported() {
    static bool reported = false;
    return reported;
}

enum class Outcome { Missing, Decoded, Damaged };

struct Attempt {
    Outcome outcome = Outcome::Missing;
    std::optional<nlohmann::ordered_json> value;
    std::optional<fs::path> movedTo;  ///< where a damaged file went; none when it could not be moved
};

std::optional<nlohmann::ordered_json> SafeDecode(const Decoder& decode, std::string_view text) {
    try {
        return decode ? decode(text) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadBounded(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > MAX_LOAD_BYTES) return std::nullopt;
    return ReadText(file);
}

/// `repair`: a damaged file is moved aside; without it nothing on disk changes.
Attempt TryLoad(const fs::path& file, const Decoder& decode, bool repair = true) {
    Attempt attempt;
    if (!Exists(file)) return attempt;
    if (auto text = ReadBounded(file)) attempt.value = SafeDecode(decode, *text);
    if (attempt.value) {
        attempt.outcome = Outcome::Decoded;
        return attempt;
    }
    attempt.outcome = Outcome::Damaged;
    if (repair) attempt.movedTo = MoveAside(file);
    return attempt;
}

std::string DamageReport(const fs::path& file, const Attempt& attempt, bool repair = true) {
    if (!repair) return file.string() + " does not decode";
    if (attempt.movedTo)
        return file.string() + " did not decode and was moved aside to " + attempt.movedTo->string();
    return file.string() + " did not decode and could not be moved aside";
}

/// Whether a name is that of a temporary WriteAtomic makes for `file`: "<file>.tmp-XXXXXX", or its staged
/// backup "<file>.tmp-XXXXXX.bak".
bool IsTemporaryOf(const std::string& name, const std::string& file) {
    const std::string prefix = file + ".tmp-";
    if (name.rfind(prefix, 0) != 0) return false;
    std::string rest = name.substr(prefix.size());
    if (rest.size() == 10 && rest.compare(6, 4, ".bak") == 0) rest.resize(6);
    return rest.size() == 6;
}

std::string RecoveryReport(const fs::path& file, const fs::path& backup, const Attempt& primary,
                           const Attempt& fallback, bool repair = true) {
    std::string line = primary.outcome == Outcome::Damaged ? DamageReport(file, primary, repair)
                                                           : file.string() + " is missing";
    switch (fallback.outcome) {
        case Outcome::Decoded:
            line += repair ? "; loaded the backup " + backup.string()
                           : "; the backup " + backup.string() + " is used";
            break;
        case Outcome::Damaged:
            line += "; the backup " + DamageReport(backup, fallback, repair) + "; using defaults";
            break;
        case Outcome::Missing:
            line += "; no backup " + backup.string() + "; using defaults";
            break;
    }
    return line;
}

}  // namespace

bool WriteAtomic(const fs::path& file, std::string_view content, std::string* error) {
    if (file.empty() || !file.has_filename()) {
        SetError(error, "no file name to write");
        return false;
    }
    fs::path created;
    if (!WriteTemporary(file, content, created, error)) {
        if (!created.empty()) ::unlink(created.c_str());
        return false;
    }
    TemporaryFile temporary(created);
    if (Exists(file)) {
        // A lost backup is a smaller harm than a lost save: report it and write anyway.
        std::string reason;
        if (!RefreshBackup(file, temporary.Path(), reason)) log::Warn(reason);
    }
    if (::rename(temporary.Path().c_str(), file.c_str()) != 0) {
        SetError(error, "cannot replace " + file.string() + ": " + ErrnoText());
        return false;
    }
    temporary.Keep();
    SyncFolder(FolderOf(file));
    FailureReported() = false;
    return true;
}

void ReportWriteFailure(log::Level level, const std::string& line) {
    if (FailureReported()) {
        log::Info(line);
        return;
    }
    FailureReported() = true;
    const std::string once = line + " (later saves that fail are not reported again until one succeeds)";
    switch (level) {
        case log::Level::Error:
            log::Error(once);
            break;
        case log::Level::Warn:
            log::Warn(once);
            break;
        default:
            log::Info(once);
            break;
    }
}

void ForgetReportedFailure() {
    FailureReported() = false;
}

std::optional<std::string> ReadText(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

int RemoveStaleTemporaries(const fs::path& file) {
    if (file.empty() || !file.has_filename()) return 0;
    std::error_code ec;
    const std::string name = file.filename().string();
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(FolderOf(file), ec)) {
        if (IsTemporaryOf(entry.path().filename().string(), name)) stale.push_back(entry.path());
    }
    int removed = 0;
    for (const fs::path& path : stale) {
        if (fs::remove(path, ec)) ++removed;
    }
    if (removed > 0) {
        log::Info("removed " + std::to_string(removed) + " temporary file(s) of " + file.string() +
                  " left by an interrupted save");
    }
    return removed;
}

Loaded ReadWithoutRepair(const fs::path& file, const Decoder& decode, std::string* damage) {
    if (damage) damage->clear();
    if (file.empty() || !file.has_filename()) return {};
    const Attempt primary = TryLoad(file, decode, false);
    if (primary.outcome == Outcome::Decoded) return {primary.value, Source::File};
    const fs::path backup = WithSuffix(file, ".bak");
    const Attempt fallback = TryLoad(backup, decode, false);
    if (primary.outcome == Outcome::Missing && fallback.outcome == Outcome::Missing) return {};
    if (damage) *damage = RecoveryReport(file, backup, primary, fallback, false);
    if (fallback.outcome == Outcome::Decoded) return {fallback.value, Source::Backup};
    return {};
}

Loaded LoadWithRecovery(const fs::path& file, const Decoder& decode) {
    if (file.empty() || !file.has_filename()) return {};
    RemoveStaleTemporaries(file);
    const Attempt primary = TryLoad(file, decode);
    if (primary.outcome == Outcome::Decoded) return {primary.value, Source::File};
    const fs::path backup = WithSuffix(file, ".bak");
    const Attempt fallback = TryLoad(backup, decode);
    if (primary.outcome == Outcome::Missing && fallback.outcome == Outcome::Missing) return {};
    log::Warn(RecoveryReport(file, backup, primary, fallback));
    if (fallback.outcome == Outcome::Decoded) return {fallback.value, Source::Backup};
    return {};
}

std::string EncodeRecord(const nlohmann::ordered_json& record) {
    // Invalid UTF-8 in a string is replaced rather than thrown: a save must always be writable.
    return base64::Encode(record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::optional<nlohmann::ordered_json> DecodeRecord(std::string_view text) {
    // Four Base64 characters carry three bytes; refusing by length first avoids decoding a huge file.
    std::size_t significant = 0;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') ++significant;
    }
    if (significant / 4 * 3 > MAX_RECORD_BYTES + 2) return std::nullopt;
    const std::optional<std::string> json = base64::Decode(text);
    if (!json || json->size() > MAX_RECORD_BYTES) return std::nullopt;
    return json::ParseChecked(*json, json::Limits{MAX_RECORD_BYTES, json::Limits{}.maxDepth});
}

}  // namespace platform::savefile
