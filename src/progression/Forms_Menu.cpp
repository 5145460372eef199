// The formation screen.
#include "progression/Forms_Menu.h"

#include <optional>

#include "catalogue/ArmyConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "profile/ArmyRules.h"
#include "profile/PlayerProfile.h"
#include "progression/FormPreviewCtrl.h"
#include "progression/ProgressionRules.h"
#include "progression/ScreenSupport.h"
#include "services/AnalyticsMng.h"

namespace {

using platform::ui::SetText;

using platform::ChildAt;
using platform::FindChild;
using platform::GameObject;
using platform::SetShown;
using playerProfile::PlayerProfile;

// Shows one formation at a time with its bonuses and price, sells its unlock or next level, and
// stores the battle choice. OnEnter wires the buttons, turns on the live preview and passes
// formation 0 to ShowForm, which sets mpreviewForm and redraws from the catalogue and the player's
// profile. Buying and selecting then act on mpreviewForm. An upgrade redraws at once, while a
// first unlock runs a timed coroutine whose id in mUnlocking blocks further purchases until it
// ends or the screen is disabled.
constexpr platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

/// The sibling of a bonus text with that name.
GameObject* Sibling(const platform::Ref<platform::ui::Text>& text, std::string_view name) {
    platform::ui::Text* t = text.Get();
    platform::Transform* parent = t ? t->GetTransform().Parent() : nullptr;
    return parent ? FindChild(&parent->GetGameObject(), name) : nullptr;
}

GameObject* CaptionPanel(const platform::Ref<platform::ui::Text>& caption) {
    platform::ui::Text* text = caption.Get();
    platform::Transform* parent = text ? text->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

std::string Percent(int value) {
    return "+" + std::to_string(value) + "%";
}

void PlayEffect(const platform::Ref<GameObject>& fx) {
    // Shown before playing, so that the effect isn't started on a hidden object.
    SetShown(fx, true);
    if (GameObject* object = fx.Get()) {
        if (auto* effect = object->GetComponentInChildren<platform::ParticleEffect>()) effect->Play();
    }
}

}  // namespace

void Forms_Menu::Describe(platform::FieldSet<Forms_Menu>& f) {
    f.Field("mName", &Forms_Menu::mName)
        .Field("mDame", &Forms_Menu::mDame)
        .Field("mDef", &Forms_Menu::mDef)
        .Field("mAtkSpd", &Forms_Menu::mAtkSpd)
        .Field("mAtkRange", &Forms_Menu::mAtkRange)
        .Field("mUpgradeBtn", &Forms_Menu::mUpgradeBtn)
        .Field("mTextCost", &Forms_Menu::mTextCost)
        .Field("mUpgradeTxt", &Forms_Menu::mUpgradeTxt)
        .Field("mContentBtn", &Forms_Menu::mContentBtn)
        .Field("mFocusFormColor", &Forms_Menu::mFocusFormColor)
        .Field("mForm3DImage", &Forms_Menu::mForm3DImage)
        .Field("m3dTexture", &Forms_Menu::m3dTexture)
        .Field("mLockTexture", &Forms_Menu::mLockTexture)
        .Field("mWindowFX", &Forms_Menu::mWindowFX)
        .Field("mExplosionFX", &Forms_Menu::mExplosionFX);
}

void Forms_Menu::Start() {
    BindButtons();
}

void Forms_Menu::OnDisable() {
    // Hidden half way through an unlock: the formation shows its unlocked look when it opens again.
    if (mUnlocking != 0) StopCoroutine(mUnlocking);
    // The stopped routine can't clear its own id, and UpGradeForm refuses purchases while the id
    // is set.
    mUnlocking = 0;
    SetShown(mWindowFX, false);
    SetShown(mExplosionFX, false);
}

void Forms_Menu::BindButtons() {
    // Start and OnEnter both come here; without the flag a single tap would run its handler twice.
    if (mBound) return;
    mBound = true;
    if (platform::ui::Button* button = mUpgradeBtn.Get()) button->AddListener([this] { UpGradeForm(); });
    if (auto* select =
            platform::ComponentOn<platform::ui::Button>(FindChild(&GetGameObject(), "SelectBtn"))) {
        select->AddListener([this] { OnSelectedNewForm(); });
    }
    if (auto* back =
            platform::ComponentOn<platform::ui::Button>(FindChild(&GetGameObject(), "Header/BackBtn"))) {
        back->AddListener([] {
            if (MenuNavigator* menus = MenuNavigator::Instance()) menus->OnBackToMain();
        });
    }
    GameObject* list = mContentBtn.Get();
    for (int id = 0; list && id < list->GetTransform().ChildCount(); ++id) {
        if (auto* button = platform::ComponentOn<platform::ui::Button>(ChildAt(list, id))) {
            // The id is captured by value, so each button keeps its own formation after the loop
            // moves on.
            button->AddListener([this, id] { ShowForm(id); });
        }
    }
}

void Forms_Menu::ShowPreview(bool shown) {
    // Searched for by name while unset, then kept. ShowForm relies on this reference and doesn't
    // search for itself.
    if (!mFormPreview) mFormPreview.Reset(platform::FindComponentOn<FormPreviewCtrl>(GetWorld(), "Form3d"));
    if (FormPreviewCtrl* preview = mFormPreview.Get()) preview->GetGameObject().SetActive(shown);
}

void Forms_Menu::MarkOwned() {
    const playerProfile::ArmyProfile& army = PlayerProfile::Instance().GetArmyProfile();
    GameObject* list = mContentBtn.Get();
    for (int id = 0; list && id < list->GetTransform().ChildCount(); ++id) {
        SetShown(ChildAt(ChildAt(list, id), 0), army.GetFormDefineById(id) != nullptr);
    }
}

void Forms_Menu::OnEnter() {
    BindButtons();
    // Must come before ShowForm, which moves the soldiers through the mFormPreview found here; on
    // a first opening they would otherwise get no order.
    ShowPreview(true);
    progression::ShowScreen(*this, true);
    MarkOwned();
    ShowForm(0);
}

void Forms_Menu::OnExit() {
    // The preview gives the camera back at once, so the screen behind is seen as it is.
    ShowPreview(false);
    // The callback may run after the menu is gone, so it holds a checked reference instead of a
    // plain pointer.
    platform::Ref<Forms_Menu> self(this);
    progression::Slide(&GetGameObject(), E_ANIM_VERTICAL_RTL, E_JUMP_OUT, [self] {
        if (Forms_Menu* menu = self.Get()) progression::ShowScreen(*menu, false);
    });
}

void Forms_Menu::ShowNextValues(int level) {
    const armyConfig::FormConfig* form = armyConfig::ArmyConfig::Instance().GetFormConfigById(mpreviewForm);
    const armyConfig::FormAttribute* next = form ? form->GetAttributeByLevel(level + 1) : nullptr;
    if (!next) return;
    const auto show = [](const platform::Ref<platform::ui::Text>& bonus, const std::string& value) {
        GameObject* update = Sibling(bonus, "Text_ValueUpdate");
        SetShown(update, true);
        if (auto* text = platform::ComponentOn<platform::ui::Text>(update)) text->mText = value;
        SetShown(Sibling(bonus, "arrow"), true);
    };
    show(mDame, Percent(next->mAtkBonus));
    show(mDef, Percent(next->mDefBonus));
    show(mAtkSpd, Percent(next->mAtkSpdBonus));
    show(mAtkRange, "+" + progression::ShortestDecimal(next->mAtkRangeBonus));
}

void Forms_Menu::ShowForm(int formId) {
    mpreviewForm = formId;
    if (GameObject* list = mContentBtn.Get()) {
        for (int id = 0; id < list->GetTransform().ChildCount(); ++id) {
            if (auto* focus =
                    platform::ComponentOn<platform::ui::Image>(FindChild(ChildAt(list, id), "FocusImg"))) {
                focus->mColor = id == formId ? mFocusFormColor : WHITE;
            }
        }
    }
    const armyConfig::FormConfig* form = armyConfig::ArmyConfig::Instance().GetFormConfigById(formId);
    SetText(mName, form ? form->GetName() : "");
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::optional<int> owned = progression::FormLevel(profile.GetArmyProfile(), formId);
    // A formation that isn't owned has no level, so it is shown with its level 1 bonuses and
    // price.
    const int level = owned.value_or(1);
    // The soldiers march for owned formations; for a locked one they keep their last layout while
    // the lock picture is shown.
    if (owned) {
        if (FormPreviewCtrl* preview = mFormPreview.Get()) preview->ActiveFrom(formId);
    }
    // Hidden first, since the formation shown before may have left its next-level values and
    // arrows on.
    for (const auto* bonus : {&mDame, &mDef, &mAtkSpd, &mAtkRange}) {
        SetShown(Sibling(*bonus, "Text_ValueUpdate"), false);
        SetShown(Sibling(*bonus, "arrow"), false);
    }
    const armyConfig::FormAttribute* now = form ? form->GetAttributeByLevel(level) : nullptr;
    if (now) {
        SetText(mTextCost, std::to_string(now->mCost));
        SetText(mDame, Percent(now->mAtkBonus));
        SetText(mDef, Percent(now->mDefBonus));
        SetText(mAtkSpd, Percent(now->mAtkSpdBonus));
        SetText(mAtkRange, "+" + progression::ShortestDecimal(now->mAtkRangeBonus));
    }
    platform::ui::Button* button = mUpgradeBtn.Get();
    if (button) {
        button->GetGameObject().SetActive(true);
        // Switched on first, as the previous formation may have switched it off; the checks below
        // only switch it off again.
        button->mInteractable = true;
    }
    SetShown(CaptionPanel(mUpgradeTxt), true);
    SetShown(mWindowFX, false);
    SetShown(mExplosionFX, false);
    platform::ui::Image* picture = mForm3DImage.Get();
    if (owned) {
        if (picture) {
            picture->mSprite = m3dTexture;
            // With no picture set the image is made fully transparent, so the live preview behind
            // it can be seen.
            picture->mColor = {1.0f, 1.0f, 1.0f, m3dTexture.empty() ? 0.0f : 1.0f};
        }
        if (form && form->GetAttributeByLevel(level + 1)) {
            // The next step's price replaces the current level's price set above. At level 2 the
            // bonuses are those of level 2, while the caption reads "Lvl 3 Upgrade" and the price
            // is that of level 3.
            SetText(mUpgradeTxt, "Lvl " + std::to_string(level + 1) + " Upgrade");
            SetText(mTextCost, std::to_string(form->GetAttributeByLevel(level + 1)->mCost));
            // The gain is previewed when the step can be bought now; otherwise the caption and
            // price stay, and the last check turns the button off.
            if (playerProfile::CanBuyFormStep(profile.GetArmyProfile(), profile.GetInventoryProfile(),
                                              formId)) {
                ShowNextValues(level);
            }
        } else {
            // Reached at the top level, where there is no further step to sell.
            if (button) button->mInteractable = false;
            SetShown(CaptionPanel(mUpgradeTxt), false);
        }
    } else {
        SetShown(mWindowFX, true);
        SetShown(mExplosionFX, true);
        if (picture) {
            picture->mSprite = mLockTexture;
            picture->mColor = WHITE;
        }
        SetText(mUpgradeTxt, "Locked");
    }
    UpdateSelectLabel();
    // The step this button buys must be affordable now; a formation the catalogue lacks sells nothing.
    if (button &&
        !playerProfile::CanBuyFormStep(profile.GetArmyProfile(), profile.GetInventoryProfile(), formId)) {
        button->mInteractable = false;
    }
}

void Forms_Menu::UpGradeForm() {
    // Tapping another formation during an unlock runs ShowForm, which can enable the button again,
    // so the purchase is refused here.
    if (mUnlocking != 0) return;
    PlayerProfile& profile = PlayerProfile::Instance();
    // Read before buying, because the purchase itself makes the formation owned and the two cases
    // part below.
    const bool wasOwned = profile.GetArmyProfile().GetFormDefineById(mpreviewForm) != nullptr;
    // A second tap before the screen refreshed finds the step already bought or unaffordable.
    if (!progression::BuyFormStep(profile, mpreviewForm)) return;
    if (!wasOwned) GameFeatures::AnalyticsMng::Instance().LogUserUnlockForm(mpreviewForm);
    // Saved before the effects start, so leaving the screen during them doesn't lose the purchase.
    profile.SaveProfile();
    SetShown(ChildAt(ChildAt(mContentBtn.Get(), mpreviewForm), 0), true);
    if (wasOwned) {
        ShowForm(mpreviewForm);
        return;
    }
    if (platform::ui::Button* button = mUpgradeBtn.Get()) button->mInteractable = false;
    mUnlocking = StartCoroutine(UnlockRoutine());
}

// The glow lasts 1.2 s and the burst 0.15 s, so the formation is redrawn after about 1.35 s and
// the id is cleared after about 3.35 s. OnDisable can stop the routine at a wait, so it must do
// nothing that has to last; the purchase is already saved by then.
platform::Routine Forms_Menu::UnlockRoutine() {
    progression::PlayUnlockSound(GetWorld());
    PlayEffect(mWindowFX);
    co_await platform::WaitForSeconds{UNLOCK_GLOW_SECONDS};
    PlayEffect(mExplosionFX);
    co_await platform::WaitForSeconds{UNLOCK_BURST_SECONDS};
    // Takes the formation on display now, which differs from the one bought if another was tapped
    // meanwhile.
    ShowForm(mpreviewForm);
    co_await platform::WaitForSeconds{UNLOCK_SHOW_SECONDS};
    SetShown(mWindowFX, false);
    SetShown(mExplosionFX, false);
    mUnlocking = 0;
}

void Forms_Menu::UpdateSelectLabel() {
    GameObject* label = FindChild(&GetGameObject(), "SelectBtn/Label");
    if (auto* text = platform::ComponentOn<platform::ui::Text>(label)) {
        // Depends on both mpreviewForm and the stored choice, so the label must be refreshed
        // whenever either changes.
        const bool chosen = PlayerProfile::Instance().GetArmyProfile().GetSelectedFormId() == mpreviewForm;
        text->mText = chosen ? "Selected for battle" : "Select for battle";
    }
}

void Forms_Menu::OnSelectedNewForm() {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GetArmyProfile().SetSelectedForm(mpreviewForm);
    profile.SaveProfile();
    GameObject* list = mContentBtn.Get();
    for (int id = 0; list && id < list->GetTransform().ChildCount(); ++id) {
        SetShown(ChildAt(ChildAt(list, id), 0), id == mpreviewForm);
    }
    // Reads the choice back from the profile, so it has to follow SetSelectedForm.
    UpdateSelectLabel();
}
