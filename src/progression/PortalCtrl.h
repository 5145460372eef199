// One portal of the player in the main menu's world: its marker, and the tap that opens its popup where
// it is unlocked and upgraded with cash.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "progression/PortalWidget.h"

/// Holds its own copy of the portal's record; each step writes it back to the army profile and saves.
class PortalCtrl : public platform::Component, public PortalWidget {
  public:
    static constexpr float COST_UP = 1.9f;   ///< price growth per step
    static constexpr float SPEED_UP = 0.5f;  ///< seconds an upgrade takes off the interval
    static constexpr platform::Color LOCKED_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr platform::Color OPEN_COLOR{0.0f, 0.0f, 1.0f, 1.0f};

    int mId = -1;          ///< portal id
    int mLevel = 0;        ///< 0 = locked; 1..MAX_LEVEL
    int mUpgradeCost = 0;  ///< cash of the next step
    float mSpd = 6.0f;     ///< seconds between spawns
    int MAX_LEVEL = 5;     ///< highest level; the layout may set another
    platform::Ref<platform::GameObject>
        mDetailPopup;  ///< the PortalPopup; found under "MainCanVas" when unset
    platform::Ref<platform::ui::Image> mPortalImage;  ///< the marker

    static void Describe(platform::FieldSet<PortalCtrl>& f);

    void InitData(int id, int level, float speed, int baseCost) override;
    void UpdateUI() override;
    void OnOpenDetailMenu();
    /// One step (unlock, then upgrades), paid with cash; nothing without the cash or at the top level.
    void OnUpgrade();

    void Start() override;

  private:
    void SetMarker();
    platform::Event<>::Id mClickId = 0;
};
