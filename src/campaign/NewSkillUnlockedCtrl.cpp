// The new-skill popup's OK button.
#include "campaign/NewSkillUnlockedCtrl.h"

#include "campaign/BattlefieldMng.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Selectable.h"

// Binds the OK button to OnOKClick, which hides the popup and then informs the battle manager;
// without the button nothing is bound.
void NewSkillUnlockedCtrl::Awake() {
    platform::Transform* ok = GetTransform().Find("Panel/OKBtn");
    auto* button = ok ? ok->GetGameObject().GetComponent<platform::ui::Button>() : nullptr;
    if (!button) return;
    platform::Ref<NewSkillUnlockedCtrl> self(this);
    button->AddListener([self] {
        if (NewSkillUnlockedCtrl* popup = self.Get()) popup->OnOKClick();
    });
}

void NewSkillUnlockedCtrl::OnOKClick() {
    GetGameObject().SetActive(false);
    // The search includes inactive objects, so the manager is found even while its object is
    // switched off.
    platform::GameObject* holder = GetWorld().FindIncludingInactive("BattlefieldMng");
    auto* battle = holder ? holder->GetComponent<BattlefieldComponent::BattlefieldMng>() : nullptr;
    if (battle) battle->OnNewSkillPopupClosed();
}
