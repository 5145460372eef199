// The narrow ways the daily-feature screens reach the screens around them: the main menu they return to,
// the currency counters and the collect effects.
#pragma once

#include <string>

#include "platform/core/World.h"

namespace GameFeatures {

/// The main menu as the feature screens see it (implemented by the main menu on "MainCanVas"/"MainMenu").
class MainMenuPort {
  public:
    virtual ~MainMenuPort() = default;
    /// Shows the main menu and its world again after a feature screen closed; closes the idle chest.
    virtual void BackToMainMenu() = 0;
    /// Opens the idle reward popup over the main menu.
    virtual void OnOpenIdleReward() = 0;
};

/// The icon of a reward item: the item icons of the game, with the infinity gem's own (the shared rule
/// draws every item it does not name as a coin, which would show a gem reward as coins).
std::string RewardIconPath(int itemId);

/// Rolls the shown currency counters (the active object tagged "PlayerInventory") by a grant; the
/// inventory itself only tells the counters of payments.
void RollCounter(platform::World& world, int itemId, int amount);

/// The main menu of the world, or null (a battle scene, a test without one).
MainMenuPort* FindMainMenu(platform::World& world);
/// Returns to the main menu when there is one.
void ReturnToMainMenu(platform::World& world);

}  // namespace GameFeatures
