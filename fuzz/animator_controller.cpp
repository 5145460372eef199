// Fuzz target: arbitrary bytes as an animator controller file.
#include "fuzz/FuzzSupport.h"
#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Scratch();
    std::string error;
    const auto controller =
        platform::AnimatorController::Parse(fuzzsupport::Text(data, size), "fuzz", &error);
    if (!controller && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
