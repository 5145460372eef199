// Frame time of the world: the fixed step, the time scale (0 stops game time) and the clocks it drives.
#pragma once

namespace platform {

class Time {
  public:
    static constexpr float DEFAULT_STEP = 1.0f / 60.0f;  ///< seconds of one frame

    /// Advances one frame of `realSeconds`; game time moves by realSeconds × time scale.
    void Advance(float realSeconds) {
        mUnscaledDeltaTime = realSeconds;
        mDeltaTime = realSeconds * mTimeScale;
        mUnscaledTime += realSeconds;
        mTime += mDeltaTime;
        ++mFrameCount;
    }

    float DeltaTime() const { return mDeltaTime; }                  ///< game seconds of this frame
    float UnscaledDeltaTime() const { return mUnscaledDeltaTime; }  ///< real seconds of this frame
    double Now() const { return mTime; }                            ///< game seconds since the world began
    double UnscaledNow() const { return mUnscaledTime; }            ///< real seconds since the world began
    float TimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale < 0.0f ? 0.0f : scale; }
    float FixedStep() const { return mFixedStep; }
    void SetFixedStep(float seconds) { mFixedStep = seconds > 0.0f ? seconds : DEFAULT_STEP; }
    long long FrameCount() const { return mFrameCount; }
    /// Fixed steps the window runs per step of real time: 2 plays the game twice as fast with every step
    /// the same as at 1, so a battle stays identical at either speed. Headless runs step as fast as they can.
    int StepsPerFrame() const { return mStepsPerFrame; }
    void SetStepsPerFrame(int steps) {
        mStepsPerFrame = steps < 1 ? 1 : (steps > MAX_STEPS_PER_FRAME ? MAX_STEPS_PER_FRAME : steps);
    }
    static constexpr int MAX_STEPS_PER_FRAME = 8;

    /// The clocks at one moment: a world restored to them counts on exactly as the saved one did (the same
    /// double sums, so timers fall due in the same frames).
    struct Clocks {
        double now = 0.0;
        double unscaledNow = 0.0;
        long long frameCount = 0;
    };
    Clocks SaveClocks() const { return {mTime, mUnscaledTime, mFrameCount}; }
    void RestoreClocks(const Clocks& clocks) {
        mTime = clocks.now;
        mUnscaledTime = clocks.unscaledNow;
        mFrameCount = clocks.frameCount;
    }

    /// The current world's time, for game code (`Time::Delta()` reads like the engine's own).
    static Time& Current();
    static float Delta() { return Current().DeltaTime(); }
    static double Seconds() { return Current().Now(); }
    static float Scale() { return Current().TimeScale(); }
    static void SetScale(float scale) { Current().SetTimeScale(scale); }

  private:
    float mDeltaTime = 0.0f;
    float mUnscaledDeltaTime = 0.0f;
    double mTime = 0.0;
    double mUnscaledTime = 0.0;
    float mTimeScale = 1.0f;
    float mFixedStep = DEFAULT_STEP;
    long long mFrameCount = 0;
    int mStepsPerFrame = 1;
};

}  // namespace platform
