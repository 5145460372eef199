// The message popup and the rate popup: showing, hiding and the buttons' callbacks.
#include "widgets/PopupMng.h"

#include "platform/core/SceneInstance.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"

namespace {

// Runs two popups, a message with one or two buttons and a request to rate the game. Start hides
// the message popup and wires the buttons, and OnDestroy takes the listeners off again. ShowPopup
// stores the callbacks that the button handlers later run, and ShowChoice adds its own button
// labels on top. A copy that loses the claim in Awake wires no buttons.
platform::Ref<PopupMng>& CurrentPopupMng() {
    static platform::Ref<PopupMng> current;
    return current;
}

constexpr float EASE_IN_SECONDS = 0.2f;  ///< real seconds of the popup's grow-in
constexpr float EASE_IN_FROM = 0.85f;    ///< scale the popup grows from

}  // namespace

PopupMng* PopupMng::Instance() {
    return CurrentPopupMng().Get();
}

void PopupMng::Awake() {
    if (!ClaimSceneInstance(CurrentPopupMng(), *this)) {
        mIsDuplicate = true;
        return;
    }
}

void PopupMng::Start() {
    if (mIsDuplicate) return;
    SetShown(mPopup.Get(), false);
    WireButtons();
}

void PopupMng::OnDestroy() {
    for (Wiring& wiring : mWiring) {
        // The listeners capture this object, so one left on a surviving button would call into a
        // destroyed popup manager.
        if (platform::ui::Button* button = wiring.button.Get()) button->RemoveListener(wiring.id);
    }
    mWiring.clear();
}

void PopupMng::WireButtons() {
    auto wire = [this](const platform::Ref<platform::ui::Button>& ref, void (PopupMng::*action)()) {
        platform::ui::Button* button = ref.Get();
        if (!button) return;
        mWiring.push_back({ref, button->AddListener([this, action] { (this->*action)(); })});
    };
    wire(mOkBtn, &PopupMng::OnOkClick);
    wire(mCancleBtn, &PopupMng::OnCancleClick);
    wire(mRateBtn, &PopupMng::OnRateGameClick);
    wire(mRateLaterBtn, &PopupMng::HideRateGame);
}

platform::ui::Text* PopupMng::LabelOf(platform::ui::Button* button) {
    if (!button) return nullptr;
    // The text is looked for on a child named "Label"; a button without one keeps whatever it
    // shows.
    platform::Transform* label = button->GetGameObject().GetTransform().Find("Label");
    return label ? label->GetGameObject().GetComponent<platform::ui::Text>() : nullptr;
}

void PopupMng::SetLabels(const std::string* okLabel, const std::string* cancleLabel) {
    platform::ui::Text* ok = LabelOf(mOkBtn.Get());
    platform::ui::Text* cancle = LabelOf(mCancleBtn.Get());
    // Captured once, before the first custom label is written. Reading again later would take a
    // custom label for the default: after a choice showing "Buy", "Buy" would stay on the next
    // plain popup.
    if (!mDefaultLabels) mDefaultLabels.emplace(ok ? ok->mText : "OK", cancle ? cancle->mText : "Cancel");
    if (ok) ok->mText = okLabel ? *okLabel : mDefaultLabels->first;
    if (cancle) cancle->mText = cancleLabel ? *cancleLabel : mDefaultLabels->second;
}

void PopupMng::ShowChoice(const std::string& infor, const std::string& okLabel, ButtonClickCallback okcb,
                          const std::string& cancleLabel, ButtonClickCallback canclecb) {
    // ShowPopup puts the default labels back, so the custom ones have to be set after it.
    ShowPopup(infor, POPUP_OPTION, std::move(okcb), std::move(canclecb));
    SetLabels(&okLabel, &cancleLabel);
}

void PopupMng::ShowPopup(const std::string& infor, ePopupType type, ButtonClickCallback okcb,
                         ButtonClickCallback canclecb) {
    // Until the first ShowChoice no label has been changed, so there is nothing to restore.
    if (mDefaultLabels) SetLabels(nullptr, nullptr);
    if (platform::ui::Text* text = mTextInfor.Get()) text->mText = infor;
    SetShown(mOkBtn ? &mOkBtn->GetGameObject() : nullptr, true);
    SetShown(mCancleBtn ? &mCancleBtn->GetGameObject() : nullptr, type == POPUP_OPTION);
    // Showing a message over an open one replaces its callbacks without running them.
    mOkCallback = std::move(okcb);
    mCancleCallback = std::move(canclecb);
    if (platform::GameObject* popup = mPopup.Get()) {
        // Read before the popup is shown, so a popup that is already open changes its text without
        // growing in again.
        const bool wasShown = popup->ActiveSelf();
        SetShown(popup, true);
        if (!wasShown) EaseIn(*popup);
    }
}

void PopupMng::OnOkClick() {
    SetShown(mPopup.Get(), false);
    // The callback may open the next popup, so it runs with the fields already cleared.
    ButtonClickCallback callback = std::move(mOkCallback);
    // A moved-from std::function has no specified content, so it is cleared explicitly.
    mOkCallback = nullptr;
    mCancleCallback = nullptr;
    if (callback) callback();
}

void PopupMng::OnCancleClick() {
    SetShown(mPopup.Get(), false);
    ButtonClickCallback callback = std::move(mCancleCallback);
    // The answer not chosen is dropped too, so it cannot run for a later popup.
    mOkCallback = nullptr;
    mCancleCallback = nullptr;
    if (callback) callback();
}

void PopupMng::ShowRateGame() {
    platform::GameObject* popup = mRatePopup.Get();
    if (!popup) return;
    const bool wasShown = popup->ActiveSelf();
    SetShown(popup, true);
    if (!wasShown) EaseIn(*popup);
}

void PopupMng::HideRateGame() {
    SetShown(mRatePopup.Get(), false);
}

void PopupMng::OnRateGameClick() {
    HideRateGame();
    platform::GameObject* root = GetWorld().Find("GameMng");
    // The handler is found by its interface on "GameMng"; when either is absent the popup just
    // closes.
    if (auto* handler = root ? root->GetComponent<RateGameHandler>() : nullptr) handler->RateUs();
}

void PopupMng::SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void PopupMng::EaseIn(platform::GameObject& popup) {
    // Popups also open over a paused battle, so the ease runs on real time.
    platform::Tween::KillTweensOf(popup);
    // Set after the older tweens are stopped, as one still running would overwrite this starting
    // scale.
    popup.GetTransform().SetLocalScale({EASE_IN_FROM, EASE_IN_FROM, 1.0f});
    platform::Tween::ScaleTo(popup, {1.0f, 1.0f, 1.0f}, EASE_IN_SECONDS, platform::Ease::OutBack)
        .SetUnscaled();
}
