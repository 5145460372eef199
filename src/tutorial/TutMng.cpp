// The guided tutorials: framing the next button, the tap that presses it, the pauses between steps and
// the preference that makes each guide run once.
#include "tutorial/TutMng.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "services/AnalyticsMng.h"
#include "tutorial/TutorialPrefs.h"

using platform::GameObject;
using platform::Ref;
using platform::SetShown;
using platform::ui::Button;
using platform::ui::UiRect;

// Runs the guide chosen by mType as a queue of buttons to press. StartTut resolves the buttons and
// copies them into mListUIObjStepClone, and ShowTutUI frames the front one. A tap on the area over
// it reaches OnUserClick, which presses the button, takes it off the queue and schedules
// ShowNextStep after a pause. LateUpdate frames the current button anew, and jumps ahead if it is
// off screen while a later one shows. Once the queue is empty, CompleteTut stores the guide's
// preference and the menu closes, at once or after a delay.
void TutMng::Describe(platform::FieldSet<TutMng>& f) {
    f.Field("mTutMenu", &TutMng::mTutMenu)
        .Field("mHighLighUI", &TutMng::mHighLighUI)
        .Field("mPointerUI", &TutMng::mPointerUI)
        .Field("mFormBonusHLight", &TutMng::mFormBonusHLight)
        .Field("mText", &TutMng::mText)
        .Field("mListUIObjStep", &TutMng::mListUIObjStep)
        .Field("mType", &TutMng::mType)
        .Field("mListFrameStep", &TutMng::mListFrameStep)
        .Field("mFormBonusFrame", &TutMng::mFormBonusFrame)
        .Field("mTapArea", &TutMng::mTapArea)
        .Field("mDim", &TutMng::mDim)
        .Field("mBlocker", &TutMng::mBlocker)
        .Field("mFrameMargin", &TutMng::mFrameMargin)
        .Field("mBubbleWidth", &TutMng::mBubbleWidth)
        .Field("mBubbleHeight", &TutMng::mBubbleHeight);
}

// ---- The guides' words and preferences -------------------------------------------------------------

const char* TutMng::DoneKey(int type) {
    // CompleteTut and ForceFinishBattleTut write these same keys as literals of their own, so a
    // key has to be changed in all of these places or a finished guide would start again.
    switch (type) {
        case TUT_FIRST_OPEN:
            return "FirstOpen";
        case TUT_FIRST_BATTLE:
            return "FirstBattle";
        case TUT_INFINITI_BATTLE:
            return "FirstInfinitiBattle";
        default:
            return "";
    }
}

bool TutMng::IsDone(int type) {
    const std::string key = DoneKey(type);
    return !key.empty() && tutorial::ReadGuideDone(key);
}

// Looks the words up by guide and step. A step without a line is normal: steps 2 and 3 of the
// first battle have none, and ShowTutUI then leaves the bubble hidden.
std::string TutMng::MessageFor(int type, int step) {
    struct Line {
        int type;
        int step;
        const char* text;
    };
    static constexpr Line LINES[] = {
        {TUT_FIRST_OPEN, 0, "My Commander, fight your first battle"},
        // Set as the next words after the first and the fourth tap of the first-open guide, and shown with
        // the button they are about.
        {TUT_FIRST_OPEN, 1, "Open the magic portal to transform your troops"},
        {TUT_FIRST_OPEN, 4, "Let open a battle!"},
        {TUT_FIRST_BATTLE, 0, "Choose your booster"},
        {TUT_FIRST_BATTLE, 1, "Choose your troops"},
        {TUT_FIRST_BATTLE, 4, "Speed up your portal to spawn troops faster"},
        {TUT_FIRST_BATTLE, 5, "Troops are stronger when in forms"},
        {TUT_FIRST_BATTLE, 6, "Attack enemy when your troop has advantage"},
        {TUT_INFINITI_BATTLE, 0, "Choose your initial troops for the battle"},
        {TUT_INFINITI_BATTLE, 1, "Roll to get more new troops."},
        {TUT_INFINITI_BATTLE, 2, "Start battle. Keep your army survives as long as possible."},
    };
    for (const Line& line : LINES) {
        if (line.type == type && line.step == step) return line.text;
    }
    return {};
}

// ---- Start -----------------------------------------------------------------------------------------

void TutMng::Start() {
    mListUIObjStepClone.clear();
    // Added before the check for a finished guide, so OnDestroy has a listener to remove whichever
    // way Start ends.
    if (Button* tap = mTapArea.Get()) mTapId = tap->AddListener([this] { OnUserClick(); });
    if (IsDone(mType)) {
        HideTutMenu();
        return;
    }
    SetShown(mTutMenu, true);
    StartTut();
}

void TutMng::OnDestroy() {
    if (Button* tap = mTapArea.Get()) tap->RemoveListener(mTapId);
    mTapId = 0;
}

void TutMng::StartTut() {
    ResolveSteps();
    // The queue is a copy that shrinks with each press. mResolvedSteps stays whole, so ListIndexOf
    // can still give a button's original step number.
    mListUIObjStepClone = mResolvedSteps;
    mStep = 0;
    HideFraming();
    HideMessage();
    SetShown(mFormBonusHLight, false);
    // Steps that ended up without a button are dropped first, so the front of the queue is a
    // button that exists.
    DropVanishedButtons();
    SetBlocking(false);
    if (mListUIObjStepClone.empty()) return;
    ShowTutUI(true, true, mListUIObjStepClone.front().Get());
}

void TutMng::DropVanishedButtons() {
    std::erase_if(mListUIObjStepClone, [](const Ref<Button>& button) { return !button; });
}

// The menu's own active flag doubles as the guide's running state: hiding the menu is what stops
// LateUpdate from framing.
bool TutMng::IsRunning() const {
    const GameObject* menu = mTutMenu.Get();
    return menu && menu->ActiveSelf();
}

// ---- Framing ---------------------------------------------------------------------------------------

void TutMng::ShowTutUI(bool showHighLight, bool showPointer, Button* button) {
    mCurrentObjectUI.Reset(button);
    // The index counts in the full list and not in the queue, because mListFrameStep is laid out
    // step by step like the full list.
    mCurrentListIndex = button ? ListIndexOf(*button) : -1;
    mShowHighLight = showHighLight;
    mShowPointer = showPointer;
    HideMessage();
    const std::string message = MessageFor(mType, mStep);
    if (!message.empty()) ShowMessage(message);
    FrameCurrent();
}

// A step with a frame path lights the object at that path while the tap still presses the button,
// so the two may differ. Without a path, or when mListFrameStep is too short, the button itself is
// framed. A path that leads nowhere gives null and does not fall back to the button.
GameObject* TutMng::FrameTargetOf(int listIndex, Button& button) const {
    if (listIndex >= 0 && listIndex < static_cast<int>(mListFrameStep.size()) &&
        !mListFrameStep[listIndex].empty()) {
        return ResolvePath(mListFrameStep[listIndex]);
    }
    return &button.GetGameObject();
}

// Finds an object by a path in which a part such as `#2` picks a child by position, for children
// whose names cannot tell them apart. `List/#2/Buy` finds List, takes its child at index 2, the
// third one, and looks for Buy in it. Paths without `#` go to the world's lookup whole. The walk
// stops with null at the first part that is not found.
GameObject* TutMng::ResolvePath(const std::string& path) const {
    if (path.find('#') == std::string::npos) return GetWorld().FindIncludingInactive(path);
    std::istringstream parts(path);
    std::string part;
    std::getline(parts, part, '/');
    GameObject* object = GetWorld().FindIncludingInactive(part);
    while (object && std::getline(parts, part, '/')) {
        if (part.starts_with('#')) {
            int index = -1;
            const auto parsed = std::from_chars(part.data() + 1, part.data() + part.size(), index);
            // Everything after `#` has to be a number: `#2` passes, while `#` and `#2x` give null
            // instead of some wrong child.
            if (parsed.ec != std::errc() || parsed.ptr != part.data() + part.size()) return nullptr;
            object = platform::ChildAt(object, index);
        } else {
            object = platform::FindChild(object, part);
        }
    }
    return object;
}

void TutMng::FrameCurrent() {
    Button* button = mCurrentObjectUI.Get();
    GameObject* menu = mTutMenu.Get();
    GameObject* target = button ? FrameTargetOf(mCurrentListIndex, *button) : nullptr;
    const std::optional<UiRect> seen = target && menu ? tutorial::RectSeenFrom(*target, *menu) : std::nullopt;
    if (!seen) {
        // When this succeeds it has already gone through ShowTutUI and back into FrameCurrent, so
        // the new step is framed and nothing is left to do. The recursion ends because each jump
        // takes at least one entry off the queue.
        if (SkipToShownStep()) return;
        // What the step is about is not on screen (yet): nothing is lit and nothing blocks, so a guide
        // whose button never comes cannot lock the screen.
        HideFraming();
        SetBlocking(mNextStepPending);
        return;
    }
    SetBlocking(true);
    PlaceAround(*seen);
}

bool TutMng::SkipToShownStep() {
    GameObject* menu = mTutMenu.Get();
    if (!menu) return false;
    // Entry 0 is the current step, whose target has just been found off screen, so the search
    // begins with the one after it and takes the first that shows.
    for (std::size_t i = 1; i < mListUIObjStepClone.size(); ++i) {
        Button* later = mListUIObjStepClone[i].Get();
        const int index = later ? ListIndexOf(*later) : -1;
        GameObject* target = later ? FrameTargetOf(index, *later) : nullptr;
        if (!target || !tutorial::RectSeenFrom(*target, *menu)) continue;
        // The player got past the current step some other way (a key, a button outside the guide): the
        // guide goes on from the step now on screen, with its words.
        platform::log::Info("tutorial: step " + std::to_string(mStep) + " is behind the player; on to step " +
                            std::to_string(index));
        // Removes the entries ahead of the shown step. With four queued and i = 2, two go and the
        // shown step becomes the front, where OnUserClick and ShowNextStep expect it.
        mListUIObjStepClone.erase(mListUIObjStepClone.begin(),
                                  mListUIObjStepClone.begin() + static_cast<long>(i));
        // Set before ShowTutUI, which picks the words by mStep. The pause after the next press
        // depends on it too.
        mStep = index;
        ShowTutUI(mShowHighLight, mShowPointer, later);
        return true;
    }
    return false;
}

int TutMng::ListIndexOf(const Button& button) const {
    // The first match wins, so a button listed for two steps gives the earlier index.
    for (std::size_t i = 0; i < mResolvedSteps.size(); ++i) {
        if (mResolvedSteps[i].Get() == &button) return static_cast<int>(i);
    }
    return -1;
}

void TutMng::ResolveSteps() {
    mResolvedSteps = mListUIObjStep;
    for (std::size_t i = 0; i < mResolvedSteps.size() && i < mListFrameStep.size(); ++i) {
        // A button that was given takes precedence over the path, which then only says what to
        // frame. A step with neither stays null here, and DropVanishedButtons removes it from the
        // queue.
        if (mResolvedSteps[i] || mListFrameStep[i].empty()) continue;
        // No button given: the step presses the button it frames, which the screen made at run time.
        mResolvedSteps[i].Reset(platform::ComponentOn<Button>(ResolvePath(mListFrameStep[i])));
        if (!mResolvedSteps[i]) {
            platform::log::Warn("tutorial: step " + std::to_string(i) + " has no button at '" +
                                mListFrameStep[i] + "'; the guide goes without it");
        }
    }
}

void TutMng::PlaceAround(const UiRect& framed) {
    // The margin is added on all four sides, hence twice in width and height: with a margin of 10,
    // a target at (100, 50) of 200 by 80 gives a frame at (90, 40) of 220 by 100.
    const UiRect lit{framed.x - mFrameMargin, framed.y - mFrameMargin, framed.width + 2.0f * mFrameMargin,
                     framed.height + 2.0f * mFrameMargin};
    if (TutorialDim* dim = mDim.Get()) {
        dim->GetGameObject().SetActive(true);
        dim->SetHole(lit);
    }
    // The tap area covers the whole lit frame, so a tap on the margin, or on a framed object
    // larger than the button, counts as well.
    if (Button* tap = mTapArea.Get()) {
        tap->GetGameObject().SetActive(true);
        tutorial::PlaceInSpace(tap->GetGameObject(), lit);
    }
    if (GameObject* highlight = mHighLighUI.Get()) {
        highlight->SetActive(mShowHighLight);
        tutorial::PlaceInSpace(*highlight, lit);
    }
    // Needs a living mTutMenu. FrameCurrent, the caller, has a rectangle to pass only after
    // finding the menu.
    const platform::Vector2 space = tutorial::SpaceSize(*mTutMenu.Get());
    // Without a visible pointer the frame stands in for it, so the bubble's placement has a
    // rectangle to work with either way.
    UiRect pointerRect = lit;
    if (GameObject* pointer = mPointerUI.Get()) {
        const auto* rect = pointer->GetComponent<platform::ui::RectTransform>();
        const platform::Vector2 size = rect ? rect->Size() : platform::Vector2{};
        const tutorial::PointerPlace place = tutorial::PlacePointer(lit, size, space);
        pointer->SetActive(mShowPointer);
        tutorial::PlaceInSpace(*pointer, place.rect);
        // The pointer's drawing points down; under the button it is turned to point up.
        pointer->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, place.below ? 180.0f : 0.0f});
        if (mShowPointer) pointerRect = place.rect;
    }
    GameObject* bubble = Bubble();
    // Only a visible bubble is placed. ShowTutUI therefore shows the message before it frames; the
    // other way round, the bubble would keep its old place until the next LateUpdate.
    if (bubble && bubble->ActiveSelf()) {
        tutorial::PlaceInSpace(*bubble,
                               tutorial::PlaceBubble(lit, pointerRect, mBubbleWidth, mBubbleHeight, space));
    }
}

void TutMng::LateUpdate() {
    if (!IsRunning()) return;
    // Buttons move (screens slide, the camera follows the battle): the frame follows them.
    if (mCurrentObjectUI) FrameCurrent();
    // Handled apart from the current button, because this highlight comes up with the press of
    // step 5, lasts through the pause when no button is current, and goes with the press of step
    // 6.
    if (mFormBonusHLight && mFormBonusHLight->ActiveSelf()) PlaceFormBonusHighlight();
}

void TutMng::PlaceFormBonusHighlight() {
    GameObject* highlight = mFormBonusHLight.Get();
    GameObject* target = mFormBonusFrame.empty() ? nullptr : ResolvePath(mFormBonusFrame);
    GameObject* menu = mTutMenu.Get();
    const std::optional<UiRect> seen = target && menu ? tutorial::RectSeenFrom(*target, *menu) : std::nullopt;
    // While the target is off screen the highlight keeps its last place; it is not hidden.
    if (!highlight || !seen) return;
    tutorial::PlaceInSpace(*highlight,
                           {seen->x - mFrameMargin, seen->y - mFrameMargin, seen->width + 2.0f * mFrameMargin,
                            seen->height + 2.0f * mFrameMargin});
}

// Leaves the blocker and the bubble alone. They are switched separately, since during a pause the
// framing is gone while the blocker stays up.
void TutMng::HideFraming() {
    SetShown(mHighLighUI, false);
    SetShown(mPointerUI, false);
    if (TutorialDim* dim = mDim.Get()) dim->GetGameObject().SetActive(false);
    if (Button* tap = mTapArea.Get()) tap->GetGameObject().SetActive(false);
}

void TutMng::SetBlocking(bool blocking) {
    SetShown(mBlocker, blocking);
}

// ---- The message -----------------------------------------------------------------------------------

GameObject* TutMng::Bubble() const {
    // The bubble has no field of its own: it is whatever object is the direct parent of mText.
    // Putting another object between the two would change what is shown, hidden and placed.
    const platform::ui::Text* label = mText.Get();
    platform::Transform* parent = label ? label->GetTransform().Parent() : nullptr;
    return parent ? &parent->GetGameObject() : nullptr;
}

void TutMng::ShowMessage(const std::string& text) {
    platform::ui::Text* label = mText.Get();
    if (!label) return;
    label->mText = text;
    SetShown(Bubble(), true);
}

void TutMng::HideMessage() {
    SetShown(Bubble(), false);
}

bool TutMng::IsMessageShown() const {
    const GameObject* bubble = Bubble();
    // Asks for the whole hierarchy, so a bubble that is switched on under a hidden parent does not
    // count as shown.
    return bubble && bubble->ActiveInHierarchy();
}

// ---- Taps ------------------------------------------------------------------------------------------

void TutMng::OnUserClick() {
    Button* button = mCurrentObjectUI.Get();
    DropVanishedButtons();
    // Between two steps nothing is framed: a tap then presses nothing, so a button is never pressed twice
    // and the words stay with the step they belong to.
    if (!button || mListUIObjStepClone.empty()) return;
    // A helper button that stands for something made at run time is hidden: its handlers are run as they
    // stand. A real button is pressed as a finger would, so a disabled one (cooling down, too dear) does
    // nothing; the guide moves on either way and cannot get stuck on it.
    if (button->GetGameObject().ActiveInHierarchy()) {
        button->Click();
    } else {
        button->onClick.Invoke();
    }
    // Drops every entry of the pressed button, so one that is listed for two steps is pressed only
    // once.
    std::erase_if(mListUIObjStepClone, [button](const Ref<Button>& b) { return b.Get() == button; });
    HideMessage();
    // With no current button, taps during the pause do nothing and LateUpdate leaves the framing
    // hidden.
    mCurrentObjectUI.Reset();
    mCurrentListIndex = -1;
    // The guide is recorded with its last press and not after the pause that follows, so leaving
    // the screen in between does not bring it back.
    if (mListUIObjStepClone.empty()) CompleteTut();
    HideFraming();
    // Receives the step just pressed, before mStep is raised, because the pauses are chosen by
    // that step.
    ScheduleNextStep(mStep);
    mStep += 1;
}

void TutMng::CompleteTut() {
    GameFeatures::AnalyticsMng& analytics = GameFeatures::AnalyticsMng::Instance();
    switch (mType) {
        case TUT_INFINITI_BATTLE:
            analytics.LogEvent("TUT_Infinity", "TUT", 1);
            platform::Preferences::SetInt("FirstInfinitiBattle", 1);
            break;
        case TUT_FIRST_BATTLE:
            platform::Preferences::SetInt("FirstBattle", 1);
            analytics.LogEvent("TUT_FirstBattle", "TUT", 1);
            break;
        case TUT_FIRST_OPEN:
            analytics.LogEvent("TUT_FirstOpen", "TUT", 1);
            platform::Preferences::SetInt("FirstOpen", 1);
            // The first-open guide closes right here. The other two stay open for now: the
            // infinite battle still has a closing hint to show, and the first battle closes after
            // a delay of its own, both started by ShowNextStep.
            HideTutMenu();
            break;
        default:
            break;
    }
}

void TutMng::ScheduleNextStep(int pressedStep) {
    // Negative means that no step follows: a type missing from the switch keeps this value, and
    // the blocker is lifted without starting a timer.
    float delay = -1.0f;
    switch (mType) {
        case TUT_FIRST_OPEN:
            // Changes the label only. OnUserClick has already hidden the bubble, so these words
            // are not seen before the bubble is shown again.
            if (pressedStep == 0 && mText) mText->mText = MessageFor(TUT_FIRST_OPEN, 1);
            if (pressedStep == 3 && mText) mText->mText = MessageFor(TUT_FIRST_OPEN, 4);
            delay = NEXT_STEP_DELAY;
            break;
        case TUT_INFINITI_BATTLE:
            delay = NEXT_STEP_DELAY;
            break;
        case TUT_FIRST_BATTLE:
            switch (pressedStep) {
                case 3:
                    delay = 1.2f;
                    break;
                case 4:
                    delay = 2.8f;
                    break;
                case 5:
                    delay = 3.5f;
                    SetShown(mFormBonusHLight, true);
                    // Placed at once so that it does not appear at an old position first;
                    // LateUpdate keeps it in place from then on.
                    PlaceFormBonusHighlight();
                    break;
                case 6:
                    delay = 1.3f;
                    SetShown(mFormBonusHLight, false);
                    break;
                default:
                    delay = NEXT_STEP_DELAY;
                    break;
            }
            break;
        default:
            break;
    }
    if (delay < 0.0f) {
        SetBlocking(false);
        return;
    }
    mNextStepPending = true;
    // Keeps the blocker up through the pause, when no button is framed. ShowNextStep then either
    // frames the next button or lifts it.
    SetBlocking(true);
    Invoke(&TutMng::ShowNextStep, delay);
}

void TutMng::ShowNextStep() {
    mNextStepPending = false;
    // Buttons may have been destroyed during the pause, which can empty the queue and end the
    // guide here.
    DropVanishedButtons();
    if (!mListUIObjStepClone.empty()) {
        ShowTutUI(true, true, mListUIObjStepClone.front().Get());
        return;
    }
    // The guide has no more buttons, so the blocker goes at once, even while the menu stays up for
    // a closing hint or delay.
    SetBlocking(false);
    switch (mType) {
        case TUT_INFINITI_BATTLE:
            ShowMessage("Tap to screen to speed up troops.");
            // No button is framed any more, so PlaceAround will not position the bubble and it
            // needs a place of its own.
            PlaceBubbleAtCentre();
            Invoke(&TutMng::HideTutMenu, INFINITE_HINT_SECONDS);
            break;
        case TUT_FIRST_BATTLE:
            Invoke(&TutMng::HideTutMenu, FIRST_BATTLE_CLOSE_DELAY);
            break;
        default:
            HideTutMenu();
            break;
    }
}

void TutMng::PlaceBubbleAtCentre() {
    GameObject* bubble = Bubble();
    GameObject* menu = mTutMenu.Get();
    if (!bubble || !menu) return;
    const platform::Vector2 space = tutorial::SpaceSize(*menu);
    // Narrows the bubble on a small screen so that the margin remains on both sides. With a bubble
    // width of 600, a space of 500 and a margin of 20, the width becomes 460 and the left edge
    // (500 - 460) / 2 = 20.
    const float width = std::min(mBubbleWidth, space.x - 2.0f * tutorial::SAFE_MARGIN);
    tutorial::PlaceInSpace(
        *bubble, {(space.x - width) * 0.5f, (space.y - mBubbleHeight) * 0.5f, width, mBubbleHeight});
}

void TutMng::HideTutMenu() {
    SetShown(mTutMenu, false);
}

// Ends the guide from any point and logs no event, unlike CompleteTut. It stores the first
// battle's preference whatever mType is, so it is meant for that guide alone.
void TutMng::ForceFinishBattleTut() {
    platform::Preferences::SetInt("FirstBattle", 1);
    // A pending ShowNextStep or HideTutMenu would otherwise still run on the closed guide.
    // Clearing the current button and the queue below makes a late tap do nothing.
    CancelInvoke();
    mNextStepPending = false;
    mCurrentObjectUI.Reset();
    mListUIObjStepClone.clear();
    HideTutMenu();
    mStep = 0;
}
