// What the input router tells the elements it routes a pointer to: the event data and the handler
// interface of buttons, sliders, scroll views and drag listeners.
#pragma once

#include "platform/core/Math.h"

namespace platform::ui {

/// One pointer event; positions are window pixels (top-left origin, y down).
struct PointerEventData {
    int pointerId = 0;      ///< 0 for the mouse or the first finger
    Vector2 position;       ///< where the pointer is now
    Vector2 pressPosition;  ///< where it went down
    Vector2 delta;          ///< pixels moved since the previous event of this pointer
    bool dragging = false;  ///< the pointer moved beyond the drag threshold since it went down
};

/// Implemented by the components that take pointers. The router sends presses to the nearest object
/// above the tapped graphic whose handlers take presses, and drags to the nearest whose handlers take
/// drags; the two may differ (a button inside a scroll view).
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }
    /// Drags without waiting for the threshold (a slider's handle follows at once).
    virtual bool DragsAtOnce() const { return false; }
    virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
    virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
    /// Down and up on the same element, with no drag of another element in between.
    virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
    virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
    virtual void OnDrag(const PointerEventData& e) { (void)e; }
    virtual void OnEndDrag(const PointerEventData& e) { (void)e; }
};

}  // namespace platform::ui
