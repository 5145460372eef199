// The portal popup (MENU_PORTAL_POPUP): one portal's spawn interval, the price and the unlock / upgrade
// button.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

class PortalCtrl;

class PortalPopup : public platform::Component {
  public:
    static constexpr platform::Color LOCKED_TINT{0.5f, 0.5f, 0.5f, 1.0f};

    platform::Ref<PortalCtrl> mPortal;
    platform::Ref<platform::ui::Text> mCostTxt;
    platform::Ref<platform::ui::Text> mUpgradeTxt;
    platform::Ref<platform::ui::Text> mSpeedTxt;
    platform::Ref<platform::GameObject> mVfx;            ///< shown for an unlocked portal
    platform::Ref<platform::ui::Image> mIgame;           ///< the portal's picture
    platform::Ref<platform::ui::Button> mUpgradeBtn;     ///< children 1 and 2: price icon and price
    platform::Ref<platform::GameObject> upgadeValueTxt;  ///< shown when the step is affordable

    static void Describe(platform::FieldSet<PortalPopup>& f);

    void OnEnter(PortalCtrl* p);
    void UpdateUI();
    void OnUpgrade();
    void OnExit();

    void Start() override;

  private:
    void BindButtons();
    bool mBound = false;
};
