// Animator controller assets: states, parameters, transitions and animation events, parsed once and shared.
//
// A controller is a JSON resource ("Animators/Spearman"):
//   {"defaultState": "Idle",
//    "parameters": [{"name": "AtkSpd", "type": "float", "default": 1}, {"name": "IsDead", "type": "bool"}],
//    "states": [{"name": "Idle", "length": 1.2, "loop": true},
//               {"name": "Atk1", "length": 0.9, "speedParameter": "AtkSpd", "exit": "Idle",
//                "hooks": [{"type": "CharactorAtkAnimCtrl"}]},
//               {"name": "Die", "length": 1.6, "hold": true}],
//    "transitions": [{"trigger": "Atk1", "to": "Atk1", "from": ["Idle", "Run"]},
//                    {"bool": "IsDead", "value": true, "to": "Die"}],
//    "events": [{"state": "Atk1", "time": 0.45, "name": "Hit"}]}
// Triggers named by transitions and speed parameters need no declaration (speed parameters start at 1).
// A state that does not loop leaves for its "exit" state (default: the default state) when its clip
// ends, unless it "hold"s on its last frame. A transition without "from" leaves any state.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/io/JsonBox.h"

namespace platform {

class StateHookRegistry;

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;  ///< the float itself, or 1 / 0 for a bool
};

struct AnimationEvent {
    float time = 0.0f;  ///< normalized time of the state, 0..1, at which it fires once per pass
    std::string name;   ///< handed to every AnimationEventReceiver of the animator's object
};

/// A state hook as the asset names it; every animator makes its own instance.
struct StateHookEntry {
    std::string type;     ///< registered hook type name
    JsonValueBox fields;  ///< editor-set fields of the hook, by field name
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  ///< seconds of the clip at speed 1
    bool loop = false;
    bool hold = false;                   ///< a one-shot that stays on its last frame when its clip ends
    float speed = 1.0f;                  ///< fixed playback factor of this state
    int speedParameter = -1;             ///< float parameter multiplying playback ("AtkSpd"), −1 for none
    int exitState = -1;                  ///< where a one-shot goes when its clip ends
    std::vector<AnimationEvent> events;  ///< in order of time
    std::vector<StateHookEntry> hooks;
    std::vector<int> transitions;  ///< transitions that can leave this state, in table order
};

struct AnimatorTransition {
    int to = -1;
    int trigger = -1;    ///< trigger parameter that fires it and is consumed by it, −1 for none
    int condition = -1;  ///< bool parameter that must equal conditionValue, −1 for none
    bool conditionValue = true;
    std::vector<int> from;  ///< states it leaves; empty for any state
};

class AnimatorController {
  public:
    /// The controller at a resource path, parsed at its first use and shared by every animator after.
    /// Null when the resource is missing or bad; the problem is logged once per path.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
    /// Forgets every cached controller (tests that rewrite assets).
    static void ClearCache();
    /// Parses every controller file under the assets folder's `folder` (in name order), so that a broken
    /// one stops the game at start instead of leaving its animators without states; false with *problem
    /// "<resource path>: <reason>" for the first that does not parse. With `hooks`, every hook a state
    /// names must be a type of it, with fields it knows. A missing folder holds no faults.
    static bool CheckFolder(std::string_view folder, std::string* problem,
                            const StateHookRegistry* hooks = nullptr);
    /// Builds a controller from document text; null with *error saying what is wrong.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string name,
                                                           std::string* error);

    const std::string& Name() const { return mName; }
    const std::vector<AnimatorState>& States() const { return mStates; }
    const std::vector<AnimatorParameter>& Parameters() const { return mParameters; }
    const std::vector<AnimatorTransition>& Transitions() const { return mTransitions; }
    int DefaultState() const { return mDefaultState; }
    /// Index of the state or parameter with that name, −1 when there is none.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    /// Logs a problem with the controller's hooks the first time only, so that a hundred animators
    /// sharing it do not repeat it.
    void ReportHookProblem(const std::string& problem) const;

  private:
    friend class ControllerParser;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    std::string mName;
    std::vector<AnimatorState> mStates;
    std::vector<AnimatorParameter> mParameters;
    std::vector<AnimatorTransition> mTransitions;
    NameIndex mStateIndex;
    NameIndex mParameterIndex;
    int mDefaultState = 0;
    mutable bool mHookProblemReported = false;
};

}  // namespace platform
