// Fuzz target: arbitrary bytes as the preferences file, opened, read, changed and saved again.
#include "platform/io/Preferences.h"
#include "fuzz/FuzzSupport.h"

// Takes one input through a full session of the preferences store. Whatever the bytes were, a
// value set after opening must read back at once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Scratch();
    // Inputs of one process share the scratch folder, so a backup left by an earlier one goes
    // first.
    std::filesystem::remove(fuzzsupport::Scratch() / "data/prefs.json.bak");
    const std::filesystem::path file =
        fuzzsupport::WriteDataFile("prefs.json", fuzzsupport::Text(data, size));
    platform::Preferences::Open(file);
    static_cast<void>(platform::Preferences::GetInt("FirstOpen"));
    static_cast<void>(platform::Preferences::GetString("DailyMissionRenewedOn"));
    platform::Preferences::SetInt("FirstOpen", 1);
    if (platform::Preferences::GetInt("FirstOpen") != 1) __builtin_trap();
    platform::Preferences::Save();
    platform::Preferences::Close();
    return 0;
}
