// Delayed calls and routines of components.
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/io/Log.h"

namespace platform {

// Keeps the delayed calls and coroutines of components and runs those that have come due when a
// frame phase asks. Invoke only queues a call; RunDueInvokes runs it once game time reaches its
// due time. Start runs a routine at once to its first wait. After that ResumeRoutines tests a
// chain's innermost routine with Ready, and Resume runs it on until NoteSuspension records the
// next wait. Cancelling and stopping only set flags: cancelled calls are erased at the end of
// RunDueInvokes, stopped routines in Compact, which must wait until mRunningDepth is 0.
Scheduler::~Scheduler() {
    for (auto& r : mRoutines) {
        if (r->handle) DestroyChain(r->handle);
    }
}

// A negative delay counts as 0. Even then the call waits for the next RunDueInvokes, also when it
// is asked for by a call that is running now.
InvokeId Scheduler::Invoke(const Component* owner, std::function<void()> fn, float delay, float repeat) {
    InvokeEntry e{++mNextInvoke,
                  owner,
                  owner ? std::weak_ptr<const bool>(owner->Token()) : std::weak_ptr<const bool>{},
                  std::move(fn),
                  mTime.Now() + std::max(0.0f, delay),
                  repeat};
    mInvokes.push_back(std::move(e));
    return mNextInvoke;
}

void Scheduler::Cancel(InvokeId id) {
    for (auto& e : mInvokes) {
        if (e.id == id) e.cancelled = true;
    }
}

void Scheduler::CancelAll(const Component* owner) {
    for (auto& e : mInvokes) {
        if (e.owner == owner) e.cancelled = true;
    }
}

// A one-shot call is marked cancelled just before it runs, so it no longer counts itself here; a
// repeating one still does.
bool Scheduler::HasInvokes(const Component* owner) const {
    return std::any_of(mInvokes.begin(), mInvokes.end(),
                       [owner](const InvokeEntry& e) { return e.owner == owner && !e.cancelled; });
}

void Scheduler::RunDueInvokes() {
    const double now = mTime.Now();
    // Calls due now run in the order they fall due, ties in the order they were asked for.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < mInvokes.size(); ++i) {
        if (!mInvokes[i].cancelled && mInvokes[i].due <= now) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(),
                     [this](std::size_t a, std::size_t b) { return mInvokes[a].due < mInvokes[b].due; });
    // Ids, not indexes or iterators, are carried through the loop, because a call may add entries
    // and so move the vector's storage. Looking each one up again also skips a call that an
    // earlier one has just cancelled.
    std::vector<InvokeId> ids;
    ids.reserve(due.size());
    for (std::size_t i : due) ids.push_back(mInvokes[i].id);
    for (InvokeId id : ids) {
        auto it =
            std::find_if(mInvokes.begin(), mInvokes.end(), [id](const InvokeEntry& e) { return e.id == id; });
        if (it == mInvokes.end() || it->cancelled) continue;
        // A call without an owner has an empty weak pointer, which always reads as expired, so the
        // owner is tested first.
        if (it->owner && it->alive.expired()) {
            it->cancelled = true;
            continue;
        }
        std::function<void()> fn = it->fn;
        if (it->repeat > 0.0f) {
            // Counts from the due time, not from now, so lateness does not add up: due at 1.0 with
            // repeat 0.5 and run at 1.7, it is next due at 1.5 and runs again in the next
            // RunDueInvokes.
            it->due += it->repeat;
        } else {
            it->cancelled = true;
        }
        fn();  // may add or cancel calls: `it` is not used after this
    }
    std::erase_if(mInvokes, [](const InvokeEntry& e) { return e.cancelled; });
}

RoutineId Scheduler::Start(const Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++mNextRoutine;
    entry->owner = owner;
    if (owner) entry->alive = owner->Token();
    entry->handle = routine.Release();
    RoutineEntry& ref = *entry;
    mRoutines.push_back(std::move(entry));
    // While the depth is above 0, a Stop or Start made by the routine itself cannot reach Compact
    // and destroy the coroutine frame that is still running.
    ++mRunningDepth;
    const bool finished = Resume(ref);
    --mRunningDepth;
    if (finished) ref.stopped = true;
    // Read before Compact, which frees the entry if the routine has already finished.
    const RoutineId id = ref.id;
    if (mRunningDepth == 0) Compact();
    return id;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& r : mRoutines) {
        if (r->id == id) r->stopped = true;
    }
    if (mRunningDepth == 0) Compact();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& r : mRoutines) {
        if (r->owner == owner) r->stopped = true;
    }
    if (mRunningDepth == 0) Compact();
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(mRoutines.begin(), mRoutines.end(),
                       [id](const auto& r) { return r->id == id && !r->stopped; });
}

std::size_t Scheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(mRoutines.begin(), mRoutines.end(), [](const auto& r) { return !r->stopped; }));
}

void Scheduler::ForgetOwner(const Component* owner) {
    CancelAll(owner);
    StopAll(owner);
}

void Scheduler::ResumeFrameRoutines() {
    ResumeRoutines(Pass::Frame);
}
void Scheduler::ResumeEndOfFrameRoutines() {
    ResumeRoutines(Pass::EndOfFrame);
}

Routine::Handle Scheduler::Innermost(Routine::Handle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

// Each parent holds its child only as a plain handle, so destroying the outer frame alone would
// leak the inner ones. Frames go from the innermost outwards.
void Scheduler::DestroyChain(Routine::Handle h) {
    if (!h) return;
    Routine::Handle child = h.promise().child;
    h.promise().child = {};
    DestroyChain(child);
    h.destroy();
}

bool Scheduler::Ready(RoutineEntry& entry, Routine::Handle h, Pass pass) {
    WaitState& w = h.promise().wait;
    const bool laterPass = mPass > entry.suspendPass;
    const bool laterFrame = mTime.FrameCount() > entry.suspendFrame;
    switch (w.kind) {
        case WaitState::Kind::EndOfFrame:
            // Needs a later pass, not a later frame: a wait begun in pass 7 ends in pass 8 of the
            // same frame, while one begun in pass 8 itself must wait for the next end-of-frame
            // pass.
            return pass == Pass::EndOfFrame && laterPass;
        case WaitState::Kind::None:
        // None is also the state of a child that was just awaited and has not run yet, so its body
        // begins in the next frame.
        case WaitState::Kind::NextFrame:
            return pass == Pass::Frame && laterFrame;
        case WaitState::Kind::GameSeconds:
            // The small allowance absorbs rounding in the summed clock. A wait of 0 seconds still
            // lasts until the next frame.
            return pass == Pass::Frame && laterFrame && mTime.Now() + 1e-9 >= w.until;
        case WaitState::Kind::RealSeconds:
            return pass == Pass::Frame && laterFrame && mTime.UnscaledNow() + 1e-9 >= w.until;
        case WaitState::Kind::Until:
            return pass == Pass::Frame && laterFrame && (!w.predicate || w.predicate());
        case WaitState::Kind::Child:
            return false;  // handled through the chain
    }
    return false;
}

void Scheduler::NoteSuspension(RoutineEntry& entry) {
    entry.suspendFrame = mTime.FrameCount();
    entry.suspendPass = mPass;
    Routine::Handle h = Innermost(entry.handle);
    WaitState& w = h.promise().wait;
    if (!w.started) {
        w.started = true;
        // The end is fixed at suspension: 0.5 seconds asked for at 2.0 ends at 2.5.
        if (w.kind == WaitState::Kind::GameSeconds) w.until = mTime.Now() + w.seconds;
        if (w.kind == WaitState::Kind::RealSeconds) w.until = mTime.UnscaledNow() + w.seconds;
    }
}

bool Scheduler::Resume(RoutineEntry& entry) {
    for (;;) {
        Routine::Handle h = Innermost(entry.handle);
        h.promise().wait = WaitState{};
        h.resume();
        // An error in a child ends the whole chain: it is logged, not passed on to the parent, and
        // true makes the caller mark the entry stopped.
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                log::Error(std::string("routine stopped by an error: ") + e.what());
            } catch (...) {
                log::Error("routine stopped by an unknown error");
            }
            return true;
        }
        if (!h.done()) {
            NoteSuspension(entry);
            return false;
        }
        if (h == entry.handle) return true;
        // A child finished: its parent goes on at once, as a plain call would.
        Routine::Handle parent = entry.handle;
        while (parent.promise().child != h) parent = parent.promise().child;
        // Unlinked before it is destroyed, since Innermost would otherwise query a dead handle
        // when the loop comes round to resume the parent.
        parent.promise().child = {};
        h.destroy();
    }
}

void Scheduler::ResumeRoutines(Pass pass) {
    ++mPass;
    ++mRunningDepth;
    // Routines started during this pass have already run to their first wait.
    const std::size_t count = mRoutines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *mRoutines[i];
        if (entry.stopped) continue;
        if (entry.owner && entry.alive.expired()) {
            entry.stopped = true;
            continue;
        }
        if (!Ready(entry, Innermost(entry.handle), pass)) continue;
        if (Resume(entry)) entry.stopped = true;
    }
    --mRunningDepth;
    if (mRunningDepth == 0) Compact();
}

void Scheduler::Compact() {
    for (auto& r : mRoutines) {
        if (r->stopped && r->handle) {
            DestroyChain(r->handle);
            r->handle = {};
        }
    }
    std::erase_if(mRoutines, [](const auto& r) { return r->stopped; });
}

}  // namespace platform
