// Delayed calls and routines of components, resumed on the main thread on game or unscaled time.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace platform {

class Scheduler {
  public:
    explicit Scheduler(const Time& time) : mTime(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// A call after `delay` game seconds (repeating every `repeat` seconds when repeat > 0). A null
    /// owner makes a call that only Cancel or the scheduler's end stops.
    InvokeId Invoke(const Component* owner, std::function<void()> fn, float delay, float repeat = 0.0f);
    void Cancel(InvokeId id);
    void CancelAll(const Component* owner);
    bool HasInvokes(const Component* owner) const;

    /// Runs the routine up to its first wait and keeps it until it ends.
    RoutineId Start(const Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t RunningCount() const;

    /// Frame phases, called by the world.
    void RunDueInvokes();
    void ResumeFrameRoutines();
    void ResumeEndOfFrameRoutines();
    /// Drops everything an owner left behind (called when it is destroyed).
    void ForgetOwner(const Component* owner);

  private:
    struct InvokeEntry {
        InvokeId id;
        const Component* owner;
        std::weak_ptr<const bool> alive;
        std::function<void()> fn;
        double due;
        float repeat;
        bool cancelled = false;
    };
    struct RoutineEntry {
        RoutineId id;
        const Component* owner;
        std::weak_ptr<const bool> alive;
        Routine::Handle handle;
        long long suspendFrame = 0;
        unsigned long long suspendPass = 0;
        bool stopped = false;
    };
    enum class Pass { Frame, EndOfFrame };

    void ResumeRoutines(Pass pass);
    bool Ready(RoutineEntry& entry, Routine::Handle h, Pass pass);
    /// Resumes the innermost routine of the chain; true when the entry's own routine has finished.
    bool Resume(RoutineEntry& entry);
    void NoteSuspension(RoutineEntry& entry);
    static Routine::Handle Innermost(Routine::Handle h);
    static void DestroyChain(Routine::Handle h);
    void Compact();

    const Time& mTime;
    std::vector<InvokeEntry> mInvokes;
    std::vector<std::unique_ptr<RoutineEntry>> mRoutines;
    InvokeId mNextInvoke = 0;
    RoutineId mNextRoutine = 0;
    unsigned long long mPass = 0;
    int mRunningDepth = 0;
};

}  // namespace platform
