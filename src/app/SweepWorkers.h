// Runs a range of battles in worker processes and hands their outcomes back in battle order.
#pragma once

#include <functional>
#include <string>

namespace app {

/// What one battle of a sweep gave: its output line, or the reason it could not be played.
struct SweepOutcome {
    bool mOk = false;
    std::string mText;  ///< one line without its newline: the output when ok, else the error
};

/// Plays battles `first`..`last` with `run` in `jobs` forked copies of this process, each taking the
/// next battle nobody has taken yet, and passes every outcome to `emit` in battle order as soon as the
/// ones before it are in. `prepare` runs once in each worker, before its first battle, with the worker's
/// index (a worker must not share files it writes with the others). `emit` returns false to stop the
/// sweep: the workers are ended and nothing more is emitted. A worker that dies leaves its battles
/// emitted as errors. False, with nothing emitted, when no worker could be started.
bool RunInWorkers(int first, int last, int jobs, const std::function<void(int worker)>& prepare,
                  const std::function<SweepOutcome(int battle)>& run,
                  const std::function<bool(int battle, const SweepOutcome&)>& emit);

}  // namespace app
