// The done marks of the guides and the intro, read with care for values this game never writes.
#include "tutorial/TutorialPrefs.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

namespace tutorial {

namespace {

/// Whether a value that is neither 0 nor 1 counts as done, and how it reads in the log.
struct Verdict {
    bool done = false;
    std::string shown;
};

Verdict JudgeOddValue(std::string_view key) {
    using platform::Preferences;
    constexpr int NOT_AN_INT = std::numeric_limits<int>::min();
    const int whole = Preferences::GetInt(key, NOT_AN_INT);
    if (whole != NOT_AN_INT) return {whole > 1, std::to_string(whole)};
    const float fraction = Preferences::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (!std::isnan(fraction)) return {false, std::to_string(fraction)};
    return {false, "\"" + Preferences::GetString(key) + "\""};
}

}  // namespace

bool ReadGuideDone(std::string_view key) {
    using platform::Preferences;
    if (!Preferences::HasKey(key)) return false;
    const int value = Preferences::GetInt(key, -1);
    if (value == 0 || value == 1) return value == 1;
    const Verdict verdict = JudgeOddValue(key);
    platform::log::Warn("tutorial: the preference \"" + std::string(key) + "\" holds " + verdict.shown +
                        ", taken as " + (verdict.done ? "done" : "not done"));
    Preferences::SetInt(key, verdict.done ? 1 : 0);
    return verdict.done;
}

void MarkAllDone() {
    for (const char* key :
         {"IsDoneIntro", "FirstOpen", "FirstBattle", "FirstInfinitiBattle", "TUT_INIT_TROOP"}) {
        platform::Preferences::SetInt(key, 1);
    }
}

}  // namespace tutorial
