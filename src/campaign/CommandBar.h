// The battle's command bar and its bonus panel, as the campaign battle and the infinite mode both show
// them: child 0 of the bar is the attack button and child i the button of formation i − 1, each with a
// "highlight" child and each formation button with a lock overlay "Panel"; the panel's five texts show the
// active formation's bonuses.
#pragma once

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

namespace commandBar {

/// Lights the highlight of child `child` only; -1 lights none.
void Highlight(platform::GameObject* bar, int child);
/// Locks (overlay shown, not clickable) the buttons of the formations the player does not own.
void LockUnownedFormations(platform::GameObject* bar);

/// The bonus panel's texts; any may be missing.
struct BonusTexts {
    platform::ui::Text* hp = nullptr;
    platform::ui::Text* atk = nullptr;
    platform::ui::Text* def = nullptr;
    platform::ui::Text* atkSpd = nullptr;
    platform::ui::Text* range = nullptr;
};
/// "+12%" (or "+0.5" without the percent), red above zero and white otherwise.
void SetBonusText(platform::ui::Text* text, float value, bool percent);
/// Every text back to "+0%" ("+0" for the range).
void ShowNoBonus(const BonusTexts& texts);
/// The bonuses of formation `formId` at the player's level of it (hit points always +0%); false, and the
/// texts stay as they were, when the player does not own it.
bool ShowFormationBonus(const BonusTexts& texts, int formId);

}  // namespace commandBar
