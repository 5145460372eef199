// A particle effect on an object: its look as the editor sets it and its play state, for the renderer.
#pragma once

#include <algorithm>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {

/// The simulation never looks at particles: it plays, stops and clears the effect, and the renderer
/// draws the kind from the effect's colour, size and the time since it was played or stopped. An
/// effect that does not loop stops by itself after its duration. Disabling the effect (or its object)
/// clears it; enabling it again plays it when it plays on awake.
class ParticleEffect final : public Component {
  public:
    static void Describe(FieldSet<ParticleEffect>& f);

    /// Starts emitting from the beginning, also when it was already playing.
    void Play();
    /// Stops emitting; what was emitted fades out as the renderer draws it.
    void Stop();
    /// Stops and removes everything emitted.
    void Clear();
    /// Emitting: played, not stopped or cleared, and (unless it loops) within its duration.
    bool IsPlaying() const;
    /// Played and not cleared: there may be something to draw.
    bool IsAlive() const { return mPlayed && !mCleared; }
    /// Seconds since the last Play, 0 when never played.
    float SecondsSincePlay() const;
    /// Seconds since emission stopped (by Stop or at the end of the duration); 0 while emitting.
    float SecondsSinceStop() const;

    const std::string& Kind() const { return mKind; }
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    float Duration() const { return mDuration; }
    bool Loop() const { return mLoop; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { mLoop = loop; }
    float Size() const { return mSize; }
    /// Strikes in one play, evenly spaced so the last comes at the end of the duration (a storm of bolts).
    int Pulses() const { return std::max(1, mPulses); }
    /// Seconds from one strike to the next, and from the play to the first.
    float PulseSeconds() const { return std::max(0.0f, mDuration) / static_cast<float>(Pulses()); }
    /// Strikes come so far in the current play, 0..Pulses; 0 when not alive.
    int PulsesLanded() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    double Now() const;

    std::string mKind;           ///< what the renderer draws: "breath", "explosion", "spark", "trail", ...
    Color mColor;                ///< main colour of the particles
    float mDuration = 1.0f;      ///< seconds of emission of one play
    bool mLoop = false;          ///< emits until stopped
    bool mPlayOnAwake = false;   ///< plays whenever the effect becomes enabled
    float mSize = 1.0f;          ///< world units; how far the effect reaches (ring radius, cone length)
    int mPulses = 1;             ///< strikes in one play ("lightning"); see Pulses
    bool mUnscaledTime = false;  ///< runs on real time (menu effects while the game is paused)

    bool mPlayed = false;
    bool mCleared = false;
    double mPlayedAt = 0.0;   ///< seconds of the world clock at the last Play
    double mStoppedAt = 0.0;  ///< seconds of the world clock at which emission stops or stopped
};

}  // namespace platform
