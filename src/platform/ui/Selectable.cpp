// Buttons, toggles and sliders: states, clicks and values.
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace platform::ui {
namespace {

// Turns pointer events and direct calls into clicks, toggle flips and slider values. Presses,
// clicks and slider drags take effect only while IsInteractable() holds, whereas the value setters
// work regardless. Slider values set after Awake() pass through Apply(), which clamps, stores,
// moves the fill and handle anchors, and then notifies if asked. Colour and offset are worked out
// from State() on request, so there is no stored look to keep in step. Along() returns a
// reference, which lets the slider write either axis of an anchor with the same code.
float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return mInteractable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

SelectionState Selectable::State() const {
    // Disabled wins over a press: an element disabled while held looks disabled at once, and
    // pressed again if it is re-enabled before the release.
    if (!IsInteractable()) return SelectionState::Disabled;
    return mPressed ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::StateColor() const {
    switch (State()) {
        case SelectionState::Pressed:
            return mPressedColor;
        case SelectionState::Disabled:
            return mDisabledColor;
        case SelectionState::Normal:
            break;
    }
    return mNormalColor;
}

Vector2 Selectable::StateOffset() const {
    return State() == SelectionState::Pressed ? Vector2{0.0f, -mPressedOffset} : Vector2{};
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    (void)e;
    // A press that starts while the element is disabled is not remembered, so enabling it under a
    // held pointer does not make it look pressed.
    mPressed = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    (void)e;
    // Cleared without asking IsInteractable(), or an element disabled during a press would keep
    // the flag.
    mPressed = false;
}

bool Button::Click() {
    // Checked again at the click, because the element may have been disabled since the pointer
    // went down.
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& e) {
    (void)e;
    Click();
}

void Toggle::SetIsOn(bool on) {
    if (on == mIsOn) return;
    // State and graphic change before the event, so listeners already find the new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(mIsOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    mIsOn = on;
    ShowGraphic();
}

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    SetIsOn(!mIsOn);
    return true;
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    (void)e;
    Click();
}

void Toggle::ShowGraphic() {
    if (GameObject* graphic = mGraphic.Get()) graphic->SetActive(mIsOn);
}

float Slider::Clamped(float value) const {
    // NaN would pass through std::clamp, since its comparisons are all false, and would then
    // differ from every stored value.
    if (std::isnan(value)) value = mMinValue;
    // std::clamp needs its bounds in order, so a reversed range such as 10 to 0 is sorted first.
    value = std::clamp(value, std::min(mMinValue, mMaxValue), std::max(mMinValue, mMaxValue));
    return mWholeNumbers ? std::round(value) : value;
}

void Slider::Apply(float value, bool notify) {
    const float next = Clamped(value);
    const bool changed = next != mValue;
    mValue = next;
    // Done even for an unchanged value, because a new minimum or maximum moves the handle while
    // the value stays.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(mValue);
}

void Slider::SetValue(float value) {
    Apply(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

void Slider::SetMinValue(float value) {
    mMinValue = value;
    // Applies the present value to the new range: raising the minimum from 0 to 5 lifts a value of
    // 3 to 5 and fires the event.
    Apply(mValue, true);
}

void Slider::SetMaxValue(float value) {
    mMaxValue = value;
    Apply(mValue, true);
}

void Slider::SetWholeNumbers(bool whole) {
    mWholeNumbers = whole;
    Apply(mValue, true);
}

float Slider::NormalizedValue() const {
    const float span = mMaxValue - mMinValue;
    // A range without extent counts as 0 instead of dividing by zero. A reversed range works:
    // value 7 in 10 to 0 gives -3 / -10 = 0.3.
    if (std::fabs(span) < 1e-9f) return 0.0f;
    return std::clamp((mValue - mMinValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(mMinValue + (mMaxValue - mMinValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Awake() {
    // A document may write a value outside its range: hold it to the range from the start.
    mValue = Clamped(mValue);
    // Apply() is not used here, so correcting the initial value fires no event.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis =
        mDirection == SliderDirection::LeftToRight || mDirection == SliderDirection::RightToLeft ? 0 : 1;
    const bool reversed =
        mDirection == SliderDirection::RightToLeft || mDirection == SliderDirection::TopToBottom;
    const float n = NormalizedValue();
    if (RectTransform* fill = mFillRect.Get()) {
        // The fill stretches between its anchors: at 0.25 it spans 0 to 0.25, or 0.75 to 1 when
        // reversed. The other axis keeps its anchors.
        Along(fill->mAnchorMin, axis) = reversed ? 1.0f - n : 0.0f;
        Along(fill->mAnchorMax, axis) = reversed ? 1.0f : n;
    }
    if (RectTransform* handle = mHandleRect.Get()) {
        // Both anchors meet at one point, so along this axis the handle's size is its size delta
        // and does not change with the value.
        Along(handle->mAnchorMin, axis) = reversed ? 1.0f - n : n;
        Along(handle->mAnchorMax, axis) = reversed ? 1.0f - n : n;
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The handle moves inside its parent, so that parent is the track; else the fill's, else the slider.
    const GameObject* track = &GetGameObject();
    const RectTransform* guide = mHandleRect ? mHandleRect.Get() : mFillRect.Get();
    if (guide && guide->GetTransform().Parent()) track = &guide->GetTransform().Parent()->GetGameObject();
    const Vector2 screenSize = Screen::Size();
    const auto local = ScreenToLocal(*track, screenPoint, screenSize);
    const Vector2 size = FrameOf(*track, screenSize).size;
    const bool horizontal =
        mDirection == SliderDirection::LeftToRight || mDirection == SliderDirection::RightToLeft;
    const float length = horizontal ? size.x : size.y;
    // Leaves the value alone when the point cannot be mapped or the track has no length to divide
    // by.
    if (!local || !(length > 0.0f)) return;
    float t = std::clamp((horizontal ? local->x : local->y) / length, 0.0f, 1.0f);
    // The fraction is measured from the left or bottom end, so the reversed directions flip it: 30
    // along a track of 200 is 0.15 and becomes 0.85.
    if (mDirection == SliderDirection::RightToLeft || mDirection == SliderDirection::TopToBottom)
        t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // Uses the pointer's position rather than its delta, so after overshooting an end the handle
    // moves again just when the pointer is back over the track.
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform::ui
