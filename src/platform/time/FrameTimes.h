// Time taken by simulated frames: stopwatches of real and of processor time, and the worst and
// 99th-percentile frame of a run.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace platform {

/// Real (wall-clock) time since it was made or last restarted; for measuring, never for game logic.
class Stopwatch {
  public:
    Stopwatch() : mStart(std::chrono::steady_clock::now()) {}
    void Restart() { mStart = std::chrono::steady_clock::now(); }
    double ElapsedMilliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStart).count();
    }
    double ElapsedSeconds() const { return ElapsedMilliseconds() / 1000.0; }

  private:
    std::chrono::steady_clock::time_point mStart;
};

/// Processor time the calling thread has spent since it was made or last restarted: what a frame costs,
/// which other programs sharing the machine do not inflate as they do the wall clock's reading; for
/// measuring, never for game logic.
class CpuStopwatch {
  public:
    CpuStopwatch() : mStart(ThreadMilliseconds()) {}
    void Restart() { mStart = ThreadMilliseconds(); }
    double ElapsedMilliseconds() const { return ThreadMilliseconds() - mStart; }
    /// The milliseconds since the start or the last lap, and a new start at the same reading: one clock
    /// read per frame where consecutive frames are timed (the clock is a system call).
    double Lap() {
        const double now = ThreadMilliseconds();
        const double lap = now - mStart;
        mStart = now;
        return lap;
    }

  private:
    static double ThreadMilliseconds();
    double mStart;  ///< milliseconds of the thread's processor time at the start
};

/// The milliseconds of each frame of a run, for its worst and its 99th-percentile frame.
class FrameTimes {
  public:
    void Add(double milliseconds) { mMilliseconds.push_back(milliseconds); }
    std::size_t Count() const { return mMilliseconds.size(); }
    /// Milliseconds of the slowest frame; 0 without frames.
    double MaxMilliseconds() const;
    /// Milliseconds within which `percent` of the frames ran (nearest rank: the smallest recorded time
    /// that at least that share of the frames does not exceed); 0 without frames.
    double PercentileMilliseconds(double percent) const;

  private:
    std::vector<double> mMilliseconds;  ///< in the order the frames ran
};

}  // namespace platform
