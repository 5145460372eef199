// The side panel's badges: claimable daily missions and the roulette's spins left.
#include "shell/SideMenu.h"

#include <string>

#include "features/DailyMission.h"
#include "features/Roulette.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

// Polls the two feature singletons on each update and pushes their counts into the badges, so
// nothing has to tell the panel when a count changes. A badge that is not set is passed over, and
// a count of zero or less hides it.
void SideMenu::Update() {
    ShowCount(DailyNotification.Get(), GameFeatures::DailyMissionSystem::Instance().GetClaimableCount());
    ShowCount(RouleteNotification.Get(), GameFeatures::RouletteSystem::Instance().GetSpinsLeft());
}

void SideMenu::ShowCount(platform::GameObject* badge, int count) {
    if (!badge) return;
    const bool shown = count > 0;
    if (badge->ActiveSelf() != shown) badge->SetActive(shown);
    if (!shown) return;
    if (auto* text = badge->GetComponentInChildren<platform::ui::Text>(true))
        text->mText = std::to_string(count);
}
