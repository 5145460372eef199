// Pointer and key routing: hit tests, presses, clicks, drags and the world's share of the pointer.
#include "platform/ui/InputRouter.h"

#include <algorithm>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace platform::ui {
namespace {

// Queues pointer and key events and, on a flush, turns them into handler calls, world events and
// per-frame flags. A down raycasts and fixes the press and drag targets in that pointer's record;
// moves measure the distance from the press point to decide when a drag begins; an up runs one
// last move, settles the click and clears the record. The free helpers climb the object tree to
// find who takes a hit. Handlers run in the middle of these steps, so the targets are held as Refs
// and looked at again after calls.
GameObject* ParentOf(const GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

/// The live, enabled pointer handlers of an object, copied: a handler may add components as it runs.
std::vector<PointerHandler*> HandlersOf(const GameObject& object) {
    std::vector<PointerHandler*> out;
    // An object being destroyed yields an empty list, so climbs pass over it and SendTo does
    // nothing with it.
    if (object.IsDestroying()) return out;
    for (const auto& component : object.Components()) {
        if (!IsLive(*component)) continue;
        if (auto* handler = dynamic_cast<PointerHandler*>(component.get())) out.push_back(handler);
    }
    return out;
}

// Climbs from the starting object itself towards the root and stops at the first object with one
// handler that meets the predicate. A null start returns null, which lets HandleDown pass on the
// result of a raycast that hit nothing.
template <class Predicate>
GameObject* NearestHandlerObject(GameObject* from, Predicate takes) {
    for (GameObject* o = from; o; o = ParentOf(*o)) {
        for (PointerHandler* handler : HandlersOf(*o)) {
            if (takes(*handler)) return o;
        }
    }
    return nullptr;
}

GameObject* PressObjectOf(GameObject* hit) {
    return NearestHandlerObject(hit, [](const PointerHandler& h) { return h.TakesPress(); });
}

GameObject* DragObjectOf(GameObject* hit) {
    return NearestHandlerObject(hit, [](const PointerHandler& h) { return h.TakesDrag(); });
}

/// A graphic that belongs to a selectable which cannot be pressed (a disabled button, its label).
bool BelongsToDisabledSelectable(const GameObject& hit) {
    // The nearest live selectable at or above the hit decides alone: an interactable one inside a
    // blocked one still counts as pressable. Selectables that are not live are skipped and the
    // climb goes on.
    for (const GameObject* o = &hit; o; o = ParentOf(*o)) {
        for (const auto& component : o->Components()) {
            const auto* selectable = dynamic_cast<const Selectable*>(component.get());
            if (selectable && IsLive(*selectable)) return !selectable->IsInteractable();
        }
    }
    return false;
}

bool DragsAtOnce(const GameObject& object) {
    // One handler has to give both answers; a handler that takes drags and another that wants an
    // early start do not add up.
    for (PointerHandler* handler : HandlersOf(object)) {
        if (handler->TakesDrag() && handler->DragsAtOnce()) return true;
    }
    return false;
}

// Calls the handlers in the list copied beforehand, so one added during a call is first reached by
// the next SendTo. Callers filter by TakesPress or TakesDrag themselves.
template <class Call>
void SendTo(GameObject* object, Call call) {
    if (!object) return;
    for (PointerHandler* handler : HandlersOf(*object)) call(*handler);
}

}  // namespace

// Only stores the event; the hit test waits for the flush. Pointers and keys share one queue, so
// their relative order is kept.
void InputRouter::PointerDown(Vector2 screenPoint, int pointerId) {
    mQueue.push_back({Kind::Down, screenPoint, pointerId, {}});
}

void InputRouter::PointerMove(Vector2 screenPoint, int pointerId) {
    mQueue.push_back({Kind::Move, screenPoint, pointerId, {}});
}

void InputRouter::PointerUp(Vector2 screenPoint, int pointerId) {
    mQueue.push_back({Kind::Up, screenPoint, pointerId, {}});
}

void InputRouter::KeyDown(std::string key) {
    mQueue.push_back({Kind::KeyDown, {}, 0, std::move(key)});
}

void InputRouter::KeyUp(std::string key) {
    mQueue.push_back({Kind::KeyUp, {}, 0, std::move(key)});
}

void InputRouter::Flush() {
    if (mQueue.empty()) return;
    // Handlers may feed new events (or tap) while a batch runs; those wait for the next flush.
    std::vector<Queued> batch;
    batch.swap(mQueue);
    for (const Queued& event : batch) Dispatch(event);
    batch.clear();
    // Skipped when handlers queued something meanwhile: swapping then would move those new events
    // into the local batch and lose them.
    if (mQueue.empty()) mQueue.swap(batch);  // keeps the capacity for the next frame
}

void InputRouter::OnPhase(Phase phase, World& world) {
    (void)world;
    if (phase == Phase::Input) {
        Flush();
    } else if (phase == Phase::Destruction) {
        // These flags last from the Input phase to the Destruction phase, so the logic in between
        // sees them. mKeysDown is left alone, as held keys outlive the frame.
        mPressedThisFrame = false;
        mReleasedThisFrame = false;
        mKeysThisFrame.clear();
    }
}

void InputRouter::Dispatch(const Queued& event) {
    switch (event.kind) {
        case Kind::Down:
            HandleDown(event.position, event.pointerId);
            break;
        case Kind::Move:
            HandleMove(event.position, event.pointerId);
            break;
        case Kind::Up:
            HandleUp(event.position, event.pointerId);
            break;
        case Kind::KeyDown:
            HandleKeyDown(event.key);
            break;
        case Kind::KeyUp:
            // mKeysThisFrame keeps the key, so one pressed and released within a single flush
            // still reads as pressed this frame while IsKeyDown is already false.
            std::erase(mKeysDown, event.key);
            break;
    }
}

GameObject* InputRouter::Tap(Vector2 screenPoint, int pointerId) {
    // Queued events came first, so they are routed before the tap, which itself bypasses the
    // queue.
    Flush();
    HandleDown(screenPoint, pointerId);
    return HandleUp(screenPoint, pointerId);
}

// Sends just the click, without a down or an up, and touches neither pointer records nor per-frame
// flags. An inactive or dying object, or one where no handler takes presses, gives false and
// raises no onClicked.
bool InputRouter::Click(GameObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return false;
    PointerEventData data;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        data.position = rect->ScreenPivot(Screen::Size()).value_or(Vector2{});
        data.pressPosition = data.position;
    }
    bool clicked = false;
    SendTo(&object, [&](PointerHandler& handler) {
        if (!handler.TakesPress()) return;
        handler.OnPointerClick(data);
        clicked = true;
    });
    if (clicked) onClicked.Invoke(object);
    return clicked;
}

GameObject* InputRouter::Raycast(Vector2 screenPoint) {
    UiSystem& ui = mWorld.System<UiSystem>();
    // Layouts are applied first, so that the point is tested against where elements are placed
    // now.
    ui.ApplyLayouts();
    mHits.clear();
    ui.VisitElements(Screen::Size(), [&](const UiElement& e) {
        // The clip is compared in screen space, before the point is converted to the element's own
        // space.
        if (!e.blocksRaycasts || (e.clipped && !e.clip.Contains(screenPoint))) return;
        // A transform without an inverse has no local point to test, so the element cannot be hit.
        const auto toLocal = e.toScreen.Inverse();
        if (!toLocal) return;
        const Vector2 local = toLocal->Apply(screenPoint);
        if (local.x < 0.0f || local.y < 0.0f || local.x > e.size.x || local.y > e.size.y) return;
        for (const auto& component : e.object->Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic && IsLive(*graphic) && graphic->mRaycastTarget && graphic->HitsAt(local, e.size)) {
                // One graphic that accepts the point is enough; returning here enters the object
                // once, even if it has several.
                mHits.push_back(e.object);
                return;
            }
        }
    });
    // Elements were visited bottom to top, so the reverse walk meets the topmost first. Candidates
    // of blocked selectables are passed over until one remains that can stop the tap.
    for (auto it = mHits.rbegin(); it != mHits.rend(); ++it) {
        if (!BelongsToDisabledSelectable(**it)) return *it;
    }
    return nullptr;
}

InputRouter::Pointer& InputRouter::PointerFor(int pointerId) {
    for (Pointer& p : mPointers) {
        if (p.id == pointerId) return p;
    }
    // An unknown id gets a record on first use. Adding to the end of a deque leaves references to
    // existing records valid, which HandleDown and HandleMove need while handlers run.
    mPointers.push_back({});
    mPointers.back().id = pointerId;
    return mPointers.back();
}

const InputRouter::Pointer* InputRouter::FindPointer(int pointerId) const {
    for (const Pointer& p : mPointers) {
        if (p.id == pointerId) return &p;
    }
    return nullptr;
}

// The delta is passed in because the record's position has already moved on when the data is
// built.
PointerEventData InputRouter::DataOf(const Pointer& pointer, Vector2 delta) const {
    return {pointer.id, pointer.position, pointer.pressPosition, delta, pointer.dragging};
}

void InputRouter::HandleDown(Vector2 point, int pointerId) {
    // Finishing the old press first gives its targets their up and keeps them from being
    // overwritten. The release happens at the last known position.
    if (PointerFor(pointerId).down) HandleUp(PointerFor(pointerId).position, pointerId);  // a lost release
    Pointer& pointer = PointerFor(pointerId);
    pointer.down = true;
    pointer.position = point;
    pointer.pressPosition = point;
    pointer.dragging = false;
    mPressedThisFrame = true;
    GameObject* hit = Raycast(point);
    pointer.onWorld = hit == nullptr;
    // Both targets are chosen now and stay fixed for the whole press, whatever the pointer passes
    // over later. They may differ: a button can take the press while a scroll view above it in the
    // tree takes the drag.
    pointer.press.Reset(PressObjectOf(hit));
    pointer.drag.Reset(DragObjectOf(hit));
    pointer.clickable = static_cast<bool>(pointer.press);
    const PointerEventData data = DataOf(pointer, {});
    if (pointer.onWorld) {
        onWorldPointerDown.Invoke(data);
        return;
    }
    SendTo(pointer.press.Get(), [&](PointerHandler& h) {
        if (h.TakesPress()) h.OnPointerDown(data);
    });
}

void InputRouter::HandleMove(Vector2 point, int pointerId) {
    Pointer& pointer = PointerFor(pointerId);
    const Vector2 delta = point - pointer.position;
    pointer.position = point;
    // The position is stored even for a pointer that is up, so PointerPosition follows hovering.
    // Without a press or without movement nothing is sent.
    if (!pointer.down || (delta.x == 0.0f && delta.y == 0.0f)) return;
    // Measured from the press point, not from the last move, so slow drags add up. With the
    // default threshold of 10, an offset of (6, 8) is exactly 10 and does not start a drag; (6,
    // 9), about 10.8, does.
    const bool pastThreshold = (point - pointer.pressPosition).Magnitude() > mDragThreshold;
    if (pointer.onWorld) {
        pointer.dragging = pointer.dragging || pastThreshold;
        if (pointer.dragging) onWorldPointerDrag.Invoke(DataOf(pointer, delta));
        return;
    }
    GameObject* dragObject = pointer.drag.Get();
    if (!pointer.dragging && (pastThreshold || (dragObject && DragsAtOnce(*dragObject)))) {
        pointer.dragging = true;
        const PointerEventData begin = DataOf(pointer, delta);
        // Without a drag object the press is kept, so a finger may wander off a button and back
        // and still click it.
        if (dragObject && pointer.press.Get() != dragObject) {
            // Another element takes the pointer over: the press ends without a click.
            SendTo(pointer.press.Get(), [&](PointerHandler& h) { h.OnPointerUp(begin); });
            pointer.press.Reset();
            pointer.clickable = false;
        }
        SendTo(dragObject, [&](PointerHandler& h) {
            if (h.TakesDrag()) h.OnBeginDrag(begin);
        });
    }
    if (pointer.dragging) {
        const PointerEventData data = DataOf(pointer, delta);
        // Fetched again, since OnBeginDrag has run in between and may have changed the target.
        SendTo(pointer.drag.Get(), [&](PointerHandler& h) {
            if (h.TakesDrag()) h.OnDrag(data);
        });
    }
}

GameObject* InputRouter::HandleUp(Vector2 point, int pointerId) {
    if (!PointerFor(pointerId).down) return nullptr;
    // The release point counts as a move. Down at (100, 100) and up at (100, 112) with no move
    // between is 12 pixels, which starts a drag and can take the click away before it is judged.
    HandleMove(point, pointerId);
    Pointer& pointer = PointerFor(pointerId);
    mReleasedThisFrame = true;
    const PointerEventData data = DataOf(pointer, {});
    GameObject* clicked = nullptr;
    if (pointer.onWorld) {
        onWorldPointerUp.Invoke(data);
    } else {
        GameObject* press = pointer.press.Get();
        // Compares press objects rather than hits, so going down on a button's icon and up on its
        // label is still a click. It is worked out before OnPointerUp runs, so that handler cannot
        // shift the result.
        const bool overPress = press && PressObjectOf(Raycast(point)) == press;
        SendTo(press, [&](PointerHandler& h) { h.OnPointerUp(data); });
        // The Ref is checked again because OnPointerUp has just run.
        if (pointer.clickable && overPress && pointer.press) {
            bool taken = false;
            SendTo(press, [&](PointerHandler& h) {
                if (!h.TakesPress()) return;
                h.OnPointerClick(data);
                taken = true;
            });
            clicked = press;
            if (taken) onClicked.Invoke(*press);
        }
        if (pointer.dragging) SendTo(pointer.drag.Get(), [&](PointerHandler& h) { h.OnEndDrag(data); });
    }
    // Handlers may have fed or tapped with this pointer meanwhile: look it up again.
    Pointer& after = PointerFor(pointerId);
    after.down = false;
    after.press.Reset();
    after.drag.Reset();
    after.dragging = false;
    after.onWorld = false;
    after.clickable = false;
    return clicked;
}

void InputRouter::HandleKeyDown(const std::string& key) {
    // A key already held is ignored, which filters the window's auto-repeat; KeyUp has to arrive
    // before the key counts again.
    if (std::find(mKeysDown.begin(), mKeysDown.end(), key) != mKeysDown.end()) return;
    mKeysDown.push_back(key);
    mKeysThisFrame.push_back(key);
    onKey.Invoke(key);
}

bool InputRouter::IsKeyDown(std::string_view key) const {
    return std::find(mKeysDown.begin(), mKeysDown.end(), key) != mKeysDown.end();
}

bool InputRouter::WasKeyPressedThisFrame(std::string_view key) const {
    return std::find(mKeysThisFrame.begin(), mKeysThisFrame.end(), key) != mKeysThisFrame.end();
}

bool InputRouter::IsPointerDown(int pointerId) const {
    // Looks up without creating a record, so asking about an unseen pointer adds nothing and reads
    // as not down.
    const Pointer* pointer = FindPointer(pointerId);
    return pointer && pointer->down;
}

Vector2 InputRouter::PointerPosition(int pointerId) const {
    const Pointer* pointer = FindPointer(pointerId);
    return pointer ? pointer->position : Vector2{};
}

}  // namespace platform::ui
