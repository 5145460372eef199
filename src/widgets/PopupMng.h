// The shared message popup (one OK button, or OK and cancel) and the rate-the-game popup (object "PopupMng").
#pragma once

#include <optional>
#include <utility>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "widgets/WidgetLinks.h"
// Selectable.h names RectTransform in field codecs without including it.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

/// `ePopupType`: POPUP_CONFIRM (0) shows one OK button, POPUP_OPTION (1) OK and cancel.
using ePopupType = MessagePopup::ePopupType;

/// One copy lives for the whole run. Its buttons are wired in code when it starts; the popups ease in.
class PopupMng : public platform::Component, public MessagePopup {
  public:
    /// What a popup button runs after the popup closed; may be empty.
    using ButtonClickCallback = std::function<void()>;

    /// The app root (object "GameMng") that opens the store page when the player agrees to rate.
    class RateGameHandler {
      public:
        virtual ~RateGameHandler() = default;
        virtual void RateUs() = 0;
    };

    platform::Ref<platform::GameObject> mPopup;         ///< the message popup, hidden until asked for
    platform::Ref<platform::ui::Text> mTextInfor;       ///< the message popup's text
    platform::Ref<platform::ui::Button> mOkBtn;         ///< always shown
    platform::Ref<platform::ui::Button> mCancleBtn;     ///< shown for POPUP_OPTION only
    platform::Ref<platform::GameObject> mRatePopup;     ///< the rate-the-game popup
    platform::Ref<platform::ui::Button> mRateBtn;       ///< the rate popup's rate button
    platform::Ref<platform::ui::Button> mRateLaterBtn;  ///< the rate popup's close button; optional
    ButtonClickCallback mOkCallback;
    ButtonClickCallback mCancleCallback;

    static void Describe(platform::FieldSet<PopupMng>& f) {
        f.Field("mPopup", &PopupMng::mPopup)
            .Field("mTextInfor", &PopupMng::mTextInfor)
            .Field("mOkBtn", &PopupMng::mOkBtn)
            .Field("mCancleBtn", &PopupMng::mCancleBtn)
            .Field("mRatePopup", &PopupMng::mRatePopup)
            .Field("mRateBtn", &PopupMng::mRateBtn)
            .Field("mRateLaterBtn", &PopupMng::mRateLaterBtn);
    }

    /// The copy that runs; null before the first one is created.
    static PopupMng* Instance();

    /// Sets the text and the buttons and shows the popup; a popup already open takes the new text and
    /// callbacks.
    void ShowPopup(const std::string& infor, ePopupType type, ButtonClickCallback okcb,
                   ButtonClickCallback canclecb);
    void ShowPopup(const std::string& infor, int popupType) override {
        ShowPopup(infor, static_cast<ePopupType>(popupType), nullptr, nullptr);
    }
    /// The two-button popup with its own button words ("Battles" / "Endless"); the next ShowPopup puts
    /// "OK" and "Cancel" back.
    void ShowChoice(const std::string& infor, const std::string& okLabel, ButtonClickCallback okcb,
                    const std::string& cancleLabel, ButtonClickCallback canclecb);
    void OnOkClick();
    void OnCancleClick();

    void ShowRateGame();
    void HideRateGame();
    void OnRateGameClick();

    bool IsDuplicate() const { return mIsDuplicate; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// The text on a button (its child "Label"); null when it has none.
    static platform::ui::Text* LabelOf(platform::ui::Button* button);
    /// Sets the button words, remembering the template's first so that they can be put back.
    void SetLabels(const std::string* okLabel, const std::string* cancleLabel);
    std::optional<std::pair<std::string, std::string>> mDefaultLabels;  ///< OK and cancel as authored
    void WireButtons();
    static void SetShown(platform::GameObject* object, bool shown);
    static void EaseIn(platform::GameObject& popup);

    bool mIsDuplicate = false;  ///< a later copy, destroying itself
    struct Wiring {
        platform::Ref<platform::ui::Button> button;
        platform::Event<>::Id id = 0;
    };
    std::vector<Wiring> mWiring;  ///< listeners this popup added to its buttons
};
