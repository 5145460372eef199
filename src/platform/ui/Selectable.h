// Elements the player presses: the shared pressed/disabled look, buttons, toggles, sliders, and a
// listener for raw presses and drags.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

enum class SelectionState { Normal, Pressed, Disabled };

/// Something that can be pressed. The renderer reads its look from here and needs no rule of its own:
/// the state colour multiplies the graphic on the same object, the offset moves the whole subtree
/// (a pressed button sinks 4 units and darkens; a disabled one is grey at half alpha).
class Selectable : public Component, public PointerHandler {
  public:
    bool mInteractable = true;
    Color mNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color mPressedColor{0.78f, 0.78f, 0.78f, 1.0f};  ///< darkens while held
    Color mDisabledColor{0.6f, 0.6f, 0.6f, 0.5f};    ///< grey at half alpha; the alpha fades the subtree
    float mPressedOffset = 4.0f;                     ///< canvas units the subtree sinks while held

    /// Its own flag, enabled on an active object, and no canvas group above switching interaction off.
    bool IsInteractable() const;
    SelectionState State() const;
    Color StateColor() const;
    /// Canvas units, y up: (0, −mPressedOffset) while pressed.
    Vector2 StateOffset() const;
    bool IsPressed() const { return mPressed; }

    bool TakesPress() const override { return IsInteractable(); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override { mPressed = false; }

  protected:
    template <class T>
    static void DescribeSelectable(FieldSet<T>& f) {
        f.Field("mInteractable", Member<T>(&T::mInteractable))
            .Field("mNormalColor", Member<T>(&T::mNormalColor))
            .Field("mPressedColor", Member<T>(&T::mPressedColor))
            .Field("mDisabledColor", Member<T>(&T::mDisabledColor))
            .Field("mPressedOffset", Member<T>(&T::mPressedOffset));
    }

  private:
    bool mPressed = false;
};

class Button : public Selectable {
  public:
    /// Fired by a press and release on the button while it is interactable.
    Event<> onClick;

    Event<>::Id AddListener(std::function<void()> listener) { return onClick.Subscribe(std::move(listener)); }
    void RemoveListener(Event<>::Id id) { onClick.Unsubscribe(id); }
    void RemoveAllListeners() { onClick.Clear(); }

    /// Fires onClick as a tap would; false, and nothing happens, while the button cannot be pressed.
    bool Click();
    void OnPointerClick(const PointerEventData& e) override;

    static void Describe(FieldSet<Button>& f) { DescribeSelectable(f); }
};

/// An on/off switch; each click flips it.
class Toggle : public Selectable {
  public:
    Ref<GameObject> mGraphic;  ///< shown while on (the check mark)
    Event<bool> onValueChanged;

    bool IsOn() const { return mIsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// Flips as a tap would; false while the toggle cannot be pressed.
    bool Click();
    void OnPointerClick(const PointerEventData& e) override;
    void Start() override { ShowGraphic(); }

    static void Describe(FieldSet<Toggle>& f) {
        DescribeSelectable(f);
        f.Field("mIsOn", &Toggle::mIsOn).Field("mGraphic", &Toggle::mGraphic);
    }

  private:
    void ShowGraphic();
    bool mIsOn = true;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline std::span<const EnumName<SliderDirection>> EnumNames(SliderDirection) {
    static constexpr std::array<EnumName<SliderDirection>, 4> NAMES{
        {{SliderDirection::LeftToRight, "leftToRight"},
         {SliderDirection::RightToLeft, "rightToLeft"},
         {SliderDirection::BottomToTop, "bottomToTop"},
         {SliderDirection::TopToBottom, "topToBottom"}}};
    return NAMES;
}

}  // namespace platform::ui

namespace platform {
template <>
struct FieldCodec<ui::SliderDirection> : ui::NamedEnumCodec<ui::SliderDirection> {};
}  // namespace platform

namespace platform::ui {

/// A value between a minimum and a maximum, shown by a fill and a handle and set by pressing and
/// dragging along it; hit-point, progress and volume bars. Setting the range re-clamps the value, so
/// "maximum then value" and "value then maximum" give the same bar.
class Slider : public Selectable {
  public:
    Slider() { mPressedOffset = 0.0f; }

    SliderDirection mDirection = SliderDirection::LeftToRight;
    Ref<RectTransform> mFillRect;    ///< stretched from the start to the value along the slider
    Ref<RectTransform> mHandleRect;  ///< anchored at the value; its parent is the track a press measures
    /// Fired with the new value whenever SetValue, a range change or the pointer changes it.
    Event<float> onValueChanged;

    float Value() const { return mValue; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return mMinValue; }
    void SetMinValue(float value);
    float MaxValue() const { return mMaxValue; }
    void SetMaxValue(float value);
    bool WholeNumbers() const { return mWholeNumbers; }
    void SetWholeNumbers(bool whole);
    /// 0..1 from the minimum to the maximum (0 when they are equal).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    bool TakesDrag() const override { return IsInteractable(); }
    bool DragsAtOnce() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override { UpdateVisuals(); }

    static void Describe(FieldSet<Slider>& f) {
        DescribeSelectable(f);
        f.Field("mDirection", &Slider::mDirection)
            .Field("mFillRect", &Slider::mFillRect)
            .Field("mHandleRect", &Slider::mHandleRect)
            .Field("mMinValue", &Slider::mMinValue)
            .Field("mMaxValue", &Slider::mMaxValue)
            .Field("mWholeNumbers", &Slider::mWholeNumbers)
            .Field("mValue", &Slider::mValue);
    }

  private:
    float Clamped(float value) const;
    void Apply(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);

    float mMinValue = 0.0f;
    float mMaxValue = 1.0f;
    bool mWholeNumbers = false;  ///< values are rounded to integers
    float mValue = 0.0f;
};

/// Passes the raw presses and drags that reach its object to game code (aimed skills, a tap area).
class DragListener : public Component, public PointerHandler {
  public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onBeginDrag;
    Event<const PointerEventData&> onDrag;
    Event<const PointerEventData&> onEndDrag;

    bool TakesPress() const override { return IsActiveAndEnabled(); }
    bool TakesDrag() const override { return IsActiveAndEnabled(); }
    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

}  // namespace platform::ui
