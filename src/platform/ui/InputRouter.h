// Routes pointers (mouse and touch alike) and keys: taps and drags to the topmost element under the
// pointer, everything that hits no UI to the world, keys to whoever listens.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/Pointer.h"

namespace platform::ui {

/// The window (or a test, or the --script runner) feeds pointer and key events; they are routed at the
/// start of the next frame, in Phase::Input, so that the frame's logic sees them.
///
/// What a pointer hits: the last element in drawing order (canvas sort order, then tree order, later
/// siblings on top) with an enabled Image or Text that is a raycast target, under the point, inside
/// every mask above it, with no canvas group above blocking raycasts, and — for an Image with an alpha
/// threshold — on a pixel at least that opaque. A graphic that belongs to a button (or other selectable)
/// that cannot be pressed is passed over, so the tap goes to what lies below it. Any other graphic stops
/// the tap, so a panel keeps taps from the field even where it has no button.
///
/// Presses go to the nearest object at or above the hit whose handlers take presses, drags to the
/// nearest whose handlers take drags. Down and up on the same press object is a click, unless a drag
/// of another object (a scroll view behind a list of buttons) took the pointer over in between: a drag
/// starts once the pointer has moved more than the drag threshold from where it went down (sliders
/// follow at once). A press that hits no UI goes to the world events instead.
class InputRouter : public WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Input;
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;  ///< pixels

    explicit InputRouter(World& world) : mWorld(world) {}

    void PointerDown(Vector2 screenPoint, int pointerId = 0);
    void PointerMove(Vector2 screenPoint, int pointerId = 0);
    void PointerUp(Vector2 screenPoint, int pointerId = 0);
    /// Key names as the window reports them: "1".."4", "A".."Z", "Escape", "Space", "Return", ...
    void KeyDown(std::string key);
    void KeyUp(std::string key);
    /// Routes every event fed so far, now.
    void Flush();

    /// Presses and releases at once at a point (after routing anything still queued); the object that
    /// took the click, or null.
    GameObject* Tap(Vector2 screenPoint, int pointerId = 0);
    /// Clicks an object's button or toggle directly, as a script does; false when it cannot be pressed.
    bool Click(GameObject& object);
    /// The graphic a tap at the point would hit, or null when it would reach the world.
    GameObject* Raycast(Vector2 screenPoint);

    bool IsKeyDown(std::string_view key) const;
    bool WasKeyPressedThisFrame(std::string_view key) const;
    bool IsPointerDown(int pointerId = 0) const;
    /// The last known position of the pointer (window pixels).
    Vector2 PointerPosition(int pointerId = 0) const;
    /// Some pointer went down (or up) during this frame.
    bool PointerPressedThisFrame() const { return mPressedThisFrame; }
    bool PointerReleasedThisFrame() const { return mReleasedThisFrame; }
    /// This frame's logic sees a pointer go down without any object taking it: a replayed press.
    void MarkPointerPressed() { mPressedThisFrame = true; }
    float DragThreshold() const { return mDragThreshold; }
    void SetDragThreshold(float pixels) { mDragThreshold = pixels > 0.0f ? pixels : 0.0f; }

    /// Pointers that went down on no UI: the battle's aimed skills and the camera pan listen here.
    Event<const PointerEventData&> onWorldPointerDown;
    Event<const PointerEventData&> onWorldPointerUp;
    /// Every move of such a pointer once it has passed the drag threshold.
    Event<const PointerEventData&> onWorldPointerDrag;
    /// A key went down (not repeated while held).
    Event<const std::string&> onKey;
    /// An object took a click, from a tap or from Click(), after its handlers ran: what a battle
    /// recording keeps of the player's taps.
    Event<GameObject&> onClicked;

    /// Input: route the queue. Destruction: forget this frame's presses and keys.
    void OnPhase(Phase phase, World& world) override;

  private:
    struct Pointer {
        int id = 0;
        bool down = false;
        Vector2 position;
        Vector2 pressPosition;
        Ref<GameObject> press;  ///< takes the press and, on release over it, the click
        Ref<GameObject> drag;   ///< takes the drag
        bool dragging = false;
        bool onWorld = false;  ///< went down on no UI
        bool clickable = false;
    };
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    struct Queued {
        Kind kind = Kind::Down;
        Vector2 position;
        int pointerId = 0;
        std::string key;
    };

    void Dispatch(const Queued& event);
    void HandleDown(Vector2 point, int pointerId);
    void HandleMove(Vector2 point, int pointerId);
    GameObject* HandleUp(Vector2 point, int pointerId);
    void HandleKeyDown(const std::string& key);
    Pointer& PointerFor(int pointerId);
    const Pointer* FindPointer(int pointerId) const;
    PointerEventData DataOf(const Pointer& pointer, Vector2 delta) const;

    World& mWorld;
    std::vector<Queued> mQueue;
    std::deque<Pointer> mPointers;  ///< a deque: handlers may add pointers while one is referenced
    std::vector<std::string> mKeysDown;
    std::vector<std::string> mKeysThisFrame;
    std::vector<GameObject*> mHits;  ///< candidates of a raycast, bottom to top
    float mDragThreshold = DEFAULT_DRAG_THRESHOLD;
    bool mPressedThisFrame = false;
    bool mReleasedThisFrame = false;
};

}  // namespace platform::ui
