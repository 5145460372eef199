// The tutorial keeper's step, read from and written to the preferences.
#include "tutorial/TutorialManager.h"

#include <string>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"

// Loads the saved step and writes each later change straight back, keeping _step from going
// negative. A stored -3 is logged, then becomes 0 in memory and preferences. Until this runs,
// GetTutorialStep returns 0.
void TutorialManager::Start() {
    const int stored = platform::Preferences::GetInt(STEP_KEY, 0);
    if (stored < 0) {
        platform::log::Warn("tutorial: the preference \"TutStep\" holds " + std::to_string(stored) +
                            ", which is no step; starting from step 0");
        SetTutorialStep(0);
        return;
    }
    _step = stored;
}

void TutorialManager::SetTutorialStep(int step) {
    _step = step < 0 ? 0 : step;
    platform::Preferences::SetInt(STEP_KEY, _step);
}
