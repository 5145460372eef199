// The command bar's highlights and locks and the bonus panel's texts.
#include "campaign/CommandBar.h"

#include <charconv>
#include <string>

#include "catalogue/ArmyConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/ui/ButtonActions.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"

namespace commandBar {
namespace {

/// "12", "0.5": the shortest decimal form of the value.
std::string ShortestDecimal(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the returned end pointer.
    // The shortest form of any float fits well within the 32 characters.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

}  // namespace

// Visits each child, so the same pass puts out the former highlight and lights the new one;
// children without a "highlight" are skipped. An index matching no child, such as -1, puts them
// all out.
void Highlight(platform::GameObject* bar, int child) {
    if (!bar) return;
    for (int i = 0; i < bar->GetTransform().ChildCount(); ++i) {
        if (platform::GameObject* light = platform::FindChild(platform::ChildAt(bar, i), "highlight"))
            light->SetActive(i == child);
    }
}

void LockUnownedFormations(platform::GameObject* bar) {
    if (!bar) return;
    const playerProfile::ArmyProfile& army = playerProfile::PlayerProfile::Instance().GetArmyProfile();
    // Starts at 1 so the attack button at child 0 is never locked. Child 3, for example, asks for
    // formation 2.
    for (int i = 1; i < bar->GetTransform().ChildCount(); ++i) {
        platform::GameObject* button = platform::ChildAt(bar, i);
        const bool owned = army.GetFormDefineById(i - 1) != nullptr;
        if (platform::GameObject* lock = platform::FindChild(button, "Panel")) lock->SetActive(!owned);
        // Outside the overlay's check, so a button without a "Panel" is still disabled while its
        // formation is not owned.
        platform::ui::SetInteractable(button, owned);
    }
}

void SetBonusText(platform::ui::Text* text, float value, bool percent) {
    if (!text) return;
    text->mText = "+" + ShortestDecimal(value) + (percent ? "%" : "");
    // Zero itself fails this test, so a "+0%" stays white.
    text->mColor =
        value > 0.0f ? platform::Color{1.0f, 0.0f, 0.0f, 1.0f} : platform::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void ShowNoBonus(const BonusTexts& texts) {
    SetBonusText(texts.hp, 0.0f, true);
    SetBonusText(texts.atk, 0.0f, true);
    SetBonusText(texts.def, 0.0f, true);
    SetBonusText(texts.atkSpd, 0.0f, true);
    // The range bonus is a flat amount, so it carries no percent sign.
    SetBonusText(texts.range, 0.0f, false);
}

bool ShowFormationBonus(const BonusTexts& texts, int formId) {
    const playerProfile::FormDefine* owned =
        playerProfile::PlayerProfile::Instance().GetArmyProfile().GetFormDefineById(formId);
    const armyConfig::FormConfig* form = armyConfig::ArmyConfig::Instance().GetFormConfigById(formId);
    // The level comes from the player's profile and the bonuses from the catalogue, so both
    // entries are needed. A missing one, or a level without attributes, leaves this null.
    const armyConfig::FormAttribute* bonus =
        owned && form ? form->GetAttributeByLevel(owned->FormLevel) : nullptr;
    // Leaves before any text is written; a caller that wants the panel cleared calls ShowNoBonus.
    if (!bonus) return false;
    SetBonusText(texts.hp, 0.0f, true);
    SetBonusText(texts.atk, static_cast<float>(bonus->mAtkBonus), true);
    SetBonusText(texts.def, static_cast<float>(bonus->mDefBonus), true);
    SetBonusText(texts.atkSpd, static_cast<float>(bonus->mAtkSpdBonus), true);
    SetBonusText(texts.range, bonus->mAtkRangeBonus, false);
    return true;
}

}  // namespace commandBar
