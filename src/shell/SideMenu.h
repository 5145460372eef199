// The main menu's side panel: the badges that count claimable daily missions and roulette spins.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

/// Refreshed every frame; a badge shows its count in the first text among its children.
class SideMenu : public platform::Component {
  public:
    platform::Ref<platform::GameObject> DailyNotification;
    platform::Ref<platform::GameObject> RouleteNotification;

    static void Describe(platform::FieldSet<SideMenu>& f) {
        f.Field("DailyNotification", &SideMenu::DailyNotification)
            .Field("RouleteNotification", &SideMenu::RouleteNotification);
    }

    void Update() override;

  private:
    static void ShowCount(platform::GameObject* badge, int count);
};
