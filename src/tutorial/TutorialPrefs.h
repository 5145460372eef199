// Reading the preferences that say a guide or the intro was done, whatever a damaged file holds there.
#pragma once

#include <string_view>

namespace tutorial {

/// True when the preference marks its guide as done (1). Absent or 0 is not done. Any other value was
/// not written by this game: a larger whole number is taken as done, a negative, fractional or text value
/// as not done (the guide then runs from its first step, the only step that fits a freshly opened
/// screen). Such a value is logged and replaced by 1 or 0, so it is reported once.
bool ReadGuideDone(std::string_view key);

/// Marks the intro and every guide as done: a player who is dropped straight into a battle or a screen
/// (a battle script, a screenshot of a menu) has come through them.
void MarkAllDone();

}  // namespace tutorial
