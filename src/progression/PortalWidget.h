// A portal widget of the main menu as the app root sees it: child i of its portal list shows portal i.
#pragma once

class PortalWidget {
  public:
    virtual ~PortalWidget() = default;
    /// The widget's portal record: its id, level, seconds between spawns and the price of the next step.
    virtual void InitData(int id, int level, float speed, int unlockCost) = 0;
    /// Refreshes the display after a save of the profile.
    virtual void UpdateUI() = 0;
};
