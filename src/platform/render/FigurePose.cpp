// Poses from animator states.
#include "platform/render/FigurePose.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Math.h"

namespace platform::render {
namespace {

// Turns an animator's state into the numbers a drawing is posed by. PoseOf reads the state,
// reduces its time to a phase and elapsed seconds, and hands both to PoseFor with the action
// ActionOfState finds for the state's name. PoseFor starts from a default pose and sets just the
// fields its action uses, so the others keep their resting values. Nothing is stored between
// calls, so a pose can be asked for at any point of a clip.
constexpr float HIT_FLASH_SECONDS = 0.1f;
constexpr float WIND_UP_END = 0.35f;  ///< share of an attack clip spent drawing back
constexpr float STRIKE_END = 0.55f;   ///< the blow lands by here; the rest follows through

float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Wave(float turns) {
    return std::sin(turns * 2.0f * PI);
}

// The three pieces meet at −1 and +1, so the weapon never jumps between them. Phase 0.45 is half
// way through the strike: Smooth gives 0.5 and the swing is 0.
float AttackSwing(float phase) {
    if (phase < WIND_UP_END) return -Smooth(0.0f, WIND_UP_END, phase);
    if (phase < STRIKE_END) return -1.0f + 2.0f * Smooth(WIND_UP_END, STRIKE_END, phase);
    return 1.0f - Smooth(STRIKE_END, 1.0f, phase);
}

}  // namespace

Action ActionOfState(std::string_view name) {
    if (name == "Run") return Action::Run;
    if (name.starts_with("Atk") || name.starts_with("Skill")) return Action::Attack;
    if (name == "TakeDame") return Action::Hit;
    if (name == "Die") return Action::Die;
    if (name == "Victory") return Action::Victory;
    if (name == "Def") return Action::Defend;
    return Action::Idle;
}

FigurePose PoseFor(Action action, float phase, float seconds, float clock) {
    FigurePose pose;
    pose.action = action;
    pose.phase = phase;
    pose.wingBeat = Wave(clock * 1.6f);
    switch (action) {
        case Action::Idle:
            pose.bob = 0.015f * Wave(clock * 0.7f);
            break;
        case Action::Run:
            pose.stride = Wave(phase);
            // The stride swings once per pass while the absolute value lifts the body twice, once
            // for each step.
            pose.bob = 0.06f * std::fabs(Wave(phase));
            pose.lean = 0.12f;
            pose.wingBeat = Wave(clock * 2.4f);
            break;
        case Action::Attack:
            pose.swing = AttackSwing(phase);
            pose.lean = 0.1f * std::max(0.0f, pose.swing);
            pose.stride = 0.35f * std::max(0.0f, pose.swing);
            break;
        case Action::Hit:
            pose.flash = seconds < HIT_FLASH_SECONDS ? 1.0f : 0.0f;
            pose.lean = -0.18f * (1.0f - Smooth(0.0f, 1.0f, phase));
            break;
        case Action::Die:
            // The body is down by phase 0.35 and starts to fade at 0.45, so it is seen lying
            // before it goes.
            pose.fall = Smooth(0.0f, 0.35f, phase);
            pose.alpha = 1.0f - Smooth(0.45f, 1.0f, phase);
            pose.flash = seconds < HIT_FLASH_SECONDS ? 1.0f : 0.0f;
            break;
        case Action::Victory:
            pose.bob = 0.35f * std::fabs(Wave(phase * 0.5f));
            pose.raise = 1.0f;
            pose.stride = 0.3f * Wave(phase);
            break;
        case Action::Defend:
            pose.guard = 1.0f;
            pose.bob = 0.01f * Wave(clock * 0.7f);
            pose.lean = -0.05f;
            break;
    }
    return pose;
}

FigurePose PoseOf(const Animator* animator, float clock) {
    if (!animator || !animator->HasController()) return PoseFor(Action::Idle, 0.0f, 0.0f, clock);
    const AnimatorStateInfo info = animator->CurrentStateInfo();
    const Action action = ActionOfState(info.name);
    float phase = info.normalizedTime;
    // A looping clip at 2.25 passes becomes phase 0.25; any other clip is clamped to 1 below and
    // holds its last pose.
    if (info.loop) phase -= std::floor(phase);
    phase = std::clamp(phase, 0.0f, 1.0f);
    // Taken from the unwrapped time, so a hit flashes when its state begins and not again on each
    // loop.
    const float seconds = info.normalizedTime * info.length / std::max(info.speed, 1e-3f);
    return PoseFor(action, phase, seconds, clock);
}

}  // namespace platform::render
