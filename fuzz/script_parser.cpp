// Fuzz target: arbitrary bytes as a script. A refused script names a line of the text; a read one has its
// steps in line order, every number finite and in range, every shot inside the script's folder, and each
// step written back as a line reads as the same step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ScriptParser.h"

namespace {

using app::script::Command;
using app::script::Step;

void CheckStep(const Step& step) {
    if (step.words.empty()) __builtin_trap();
    if (!std::isfinite(step.seconds) || step.seconds < 0.0f || step.seconds > app::script::MAX_WAIT)
        __builtin_trap();
    if (!std::isfinite(step.x) || !std::isfinite(step.z)) __builtin_trap();
    if (step.command == Command::Battle && step.battle < 1) __builtin_trap();
    if (step.seed < 0) __builtin_trap();
    if (step.command == Command::Shot && !app::script::StaysInsideFolder(step.Target())) __builtin_trap();
    app::script::ParseError error;
    const auto again = app::script::ParseScript(app::script::StepText(step), &error);
    if (!again || again->size() != 1) __builtin_trap();
    Step reread = again->front();
    reread.line = step.line;
    if (!(reread == step)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    app::script::ParseError error;
    const auto steps = app::script::ParseScript(text, &error);
    if (!steps) {
        if (error.reason.empty()) __builtin_trap();  // a refusal always says why
        if (error.line == 0 && size <= app::script::MAX_SCRIPT_BYTES) __builtin_trap();
        return 0;
    }
    std::size_t previous = 0;
    for (const Step& step : *steps) {
        if (step.line <= previous) __builtin_trap();
        previous = step.line;
        CheckStep(step);
    }
    return 0;
}
