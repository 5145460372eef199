// A particle effect on an object: play state kept on the world clock, so a paused game freezes it.
#include "platform/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/World.h"

namespace platform {

void ParticleEffect::Describe(FieldSet<ParticleEffect>& f) {
    f.Field("mKind", &ParticleEffect::mKind)
        .Field("mColor", &ParticleEffect::mColor)
        .Field("mDuration", &ParticleEffect::mDuration)
        .Field("mLoop", &ParticleEffect::mLoop)
        .Field("mPlayOnAwake", &ParticleEffect::mPlayOnAwake)
        .Field("mSize", &ParticleEffect::mSize)
        .Field("mPulses", &ParticleEffect::mPulses)
        .Field("mUnscaledTime", &ParticleEffect::mUnscaledTime);
}

void ParticleEffect::OnEnable() {
    if (mPlayOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    Clear();
}

double ParticleEffect::Now() const {
    const Time& time = GetWorld().GetTime();
    return mUnscaledTime ? time.UnscaledNow() : time.Now();
}

void ParticleEffect::Play() {
    mPlayed = true;
    mCleared = false;
    mPlayedAt = Now();
    mStoppedAt = mLoop ? std::numeric_limits<double>::infinity() : mPlayedAt + std::max(0.0f, mDuration);
}

void ParticleEffect::Stop() {
    if (!mPlayed) return;
    mStoppedAt = std::min(mStoppedAt, Now());
}

void ParticleEffect::Clear() {
    Stop();
    mCleared = true;
}

bool ParticleEffect::IsPlaying() const {
    return IsAlive() && Now() < mStoppedAt;
}

float ParticleEffect::SecondsSincePlay() const {
    return mPlayed ? static_cast<float>(Now() - mPlayedAt) : 0.0f;
}

float ParticleEffect::SecondsSinceStop() const {
    if (!mPlayed) return 0.0f;
    const double now = Now();
    return now < mStoppedAt ? 0.0f : static_cast<float>(now - mStoppedAt);
}

int ParticleEffect::PulsesLanded() const {
    if (!IsAlive()) return 0;
    const float every = PulseSeconds();
    if (every <= 0.0f) return Pulses();
    // A hair of slack, so the strike at the very end of the duration counts on its frame.
    const int landed = static_cast<int>(std::floor(SecondsSincePlay() / every + 1.0e-4f));
    return std::clamp(landed, 0, Pulses());
}

}  // namespace platform
