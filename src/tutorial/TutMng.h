// A guided tutorial: an ordered list of buttons; the screen darkens, the next button is framed with a
// highlight and a pointer and explained by a short message, and a tap on it presses it and moves on.
// Each guide runs once: its preference remembers that it was done.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "campaign/CampaignLinks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialFrame.h"

enum eTutorialType : int {
    TUT_FIRST_OPEN = 0,
    TUT_FIRST_BATTLE = 1,
    TUT_INFINITI_BATTLE = 2,
};

/// A button and the words that go with it.
struct TutorialStep {
    platform::Ref<platform::ui::Button> mButton;
    std::string mText;
};

class TutMng : public platform::Component, public BattleTutorial {
  public:
    static constexpr float NEXT_STEP_DELAY = 0.3f;  ///< seconds from a tap to the next framing
    static constexpr float INFINITE_HINT_SECONDS =
        3.0f;  ///< seconds the last hint of the infinite guide stays
    static constexpr float FIRST_BATTLE_CLOSE_DELAY =
        0.2f;  ///< seconds from the last tap to the overlay going

    platform::Ref<platform::GameObject> mTutMenu;          ///< the guide's overlay, shown while it runs
    platform::Ref<platform::GameObject> mHighLighUI;       ///< the frame around the current button
    platform::Ref<platform::GameObject> mPointerUI;        ///< the pointer at the current button
    platform::Ref<platform::GameObject> mFormBonusHLight;  ///< frames the formation bonuses (first battle)
    platform::Ref<platform::ui::Text> mText;               ///< the message; its parent is the bubble
    std::vector<platform::Ref<platform::ui::Button>> mListUIObjStep;       ///< the guide's buttons in order
    std::vector<platform::Ref<platform::ui::Button>> mListUIObjStepClone;  ///< the buttons still to press
    int mType = TUT_FIRST_OPEN;                                            ///< eTutorialType
    int mStep = 0;                                                         ///< buttons pressed so far
    platform::Ref<platform::ui::Button> mCurrentObjectUI;  ///< the button framed now, none between steps
    TutorialStep mTestStep;

    /// What the highlight frames for the i-th button when the button itself has no place on screen (a
    /// hidden helper button that stands for something the battle makes at run time): a scene path, where
    /// a part "#N" is the N-th child. Empty or missing entries frame the button itself. Where the i-th
    /// button is none, the step presses the button found there when the guide starts.
    std::vector<std::string> mListFrameStep;
    /// Scene path of what the formation-bonus highlight frames.
    std::string mFormBonusFrame;
    platform::Ref<platform::ui::Button> mTapArea;  ///< lies over the framed button; its tap is OnUserClick
    platform::Ref<TutorialDim> mDim;               ///< the darkened screen around the framed button
    platform::Ref<platform::GameObject> mBlocker;  ///< stops every tap while the guide moves between steps
    float mFrameMargin = 14.0f;    ///< canvas units the highlight stands out around the button
    float mBubbleWidth = 920.0f;   ///< canvas units, at most
    float mBubbleHeight = 190.0f;  ///< canvas units

    static void Describe(platform::FieldSet<TutMng>& f);

    /// The preference that remembers the guide of that type; empty for an unknown type.
    static const char* DoneKey(int type);
    /// True when the guide of that type has been done (its preference says so).
    static bool IsDone(int type);
    /// The message for a guide type and step; empty when that step has none.
    static std::string MessageFor(int type, int step);

    /// The overlay's tap: presses the framed button for the player and moves on.
    void OnUserClick();
    /// Ends the first-battle guide where it stands (the end of battle 1 comes first).
    void ForceFinishBattleTut() override;

    void StartTut();
    void ShowNextStep();
    void ShowTutUI(bool showHighLight, bool showPointer, platform::ui::Button* button);

    /// True while the guide runs (its overlay is up).
    bool IsRunning() const;
    /// The button framed now, if any.
    platform::ui::Button* Current() const { return mCurrentObjectUI.Get(); }
    /// Whether the bubble shows now, and its words.
    bool IsMessageShown() const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void CompleteTut();
    void ScheduleNextStep(int pressedStep);
    void HideTutMenu();
    void HideFraming();
    platform::GameObject* Bubble() const;
    void PlaceBubbleAtCentre();
    void ShowMessage(const std::string& text);
    void HideMessage();
    void FrameCurrent();
    platform::GameObject* FrameTargetOf(int listIndex, platform::ui::Button& button) const;
    platform::GameObject* ResolvePath(const std::string& path) const;
    void PlaceAround(const platform::ui::UiRect& framed);
    void PlaceFormBonusHighlight();
    void SetBlocking(bool blocking);
    void DropVanishedButtons();
    /// Frames the first later step whose button is on screen; false when there is none.
    bool SkipToShownStep();
    int ListIndexOf(const platform::ui::Button& button) const;
    void ResolveSteps();

    bool mShowHighLight = false;
    bool mShowPointer = false;
    bool mNextStepPending = false;  ///< a framing is scheduled
    int mCurrentListIndex = -1;     ///< index in mListUIObjStep of the framed button
    std::vector<platform::Ref<platform::ui::Button>> mResolvedSteps;  ///< mListUIObjStep, gaps filled in
    platform::Event<>::Id mTapId = 0;
};
