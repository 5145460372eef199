// Fuzz target: arbitrary bytes as a template document instantiated, and as a scene loaded, in a headless
// world with every engine component registered; a refused document leaves no object behind.
#include "platform/core/Document.h"
#include "fuzz/FuzzSupport.h"
#include "platform/EngineComponents.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        platform::RegisterEngineComponents(platform::ComponentRegistry::Global());
        return true;
    }();
    static_cast<void>(registered);
    fuzzsupport::Scratch();
    const std::string_view text = fuzzsupport::Text(data, size);
    // The input also names itself, so that templates copying themselves are tried.
    fuzzsupport::WriteResource("Templates/Fuzz", text);
    fuzzsupport::WriteResource("Scenes/Fuzz", text);
    platform::document::ClearTemplateCache();

    platform::World world;  // the newest world is the current one
    const std::size_t before = world.ObjectCount();
    if (!platform::Resources::Instantiate("Fuzz") && world.ObjectCount() != before) __builtin_trap();
    std::string error;
    if (!world.Scenes().LoadSceneNow("Fuzz", &error) && error.empty()) __builtin_trap();
    return 0;
}
