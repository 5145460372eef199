// Animator controller assets: parsing, checking and the shared cache by resource path.
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "platform/anim/StateHook.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace platform {

using Json = nlohmann::ordered_json;

/// Reads one controller document; stops at the first problem, which it keeps for the caller.
class ControllerParser {
  public:
    // The parser keeps a reference, so the controller must outlive it. Its methods fill that
    // controller in place, and after a failed Parse it is left partly filled, so the caller drops
    // it instead of using it.
    explicit ControllerParser(AnimatorController& out) : mOut(out) {}

    // Runs the passes in order over one document. The && chain stops at the first pass that fails,
    // so later passes can rely on the results of earlier ones.
    bool Parse(const Json& root) {
        if (!root.is_object()) return Fail("the document must be a JSON object");
        // Unknown keys are errors, so a misspelled optional key such as "transition" is reported
        // rather than silently ignored.
        if (!OnlyKeys(root, "the document",
                      {"defaultState", "parameters", "states", "transitions", "events"})) {
            return false;
        }
        // The order matters. Declared parameters come first, so their types and defaults win over
        // those implied by use. All states exist before any name is looked up, so a state may name
        // one that stands later in the document. The default state is settled before ReadExits,
        // which falls back on it.
        return ReadParameters(root) && ReadStates(root) && ReadDefaultState(root) &&
               ReadSpeedParameters(root) && ReadExits(root) && ReadTransitions(root) && ReadEvents(root);
    }
    const std::string& Error() const { return mError; }

  private:
    // Keeps the first message only and always returns false, so a check can end with "return
    // Fail(...)". Helpers that return an index call it and then give −1; their callers just stop,
    // as the message is already stored.
    bool Fail(std::string message) {
        if (mError.empty()) mError = std::move(message);
        return false;
    }

    // Expects an object that the caller has already checked. It compares names only; types and
    // values are left to the reader of each key.
    bool OnlyKeys(const Json& object, const std::string& where, std::initializer_list<const char*> known) {
        for (const auto& item : object.items()) {
            const std::string& key = item.key();
            const bool isKnown =
                std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
            if (!isKnown) return Fail(where + " has an unknown key \"" + key + "\"");
        }
        return true;
    }

    /// Reads an optional array member; false (with the error set) when it is there but not an array.
    bool OptionalArray(const Json& object, const char* key, const std::string& where, const Json** out) {
        *out = nullptr;
        auto it = object.find(key);
        // A missing array is not an error: the result stays true with a null list, and callers
        // must test that pointer before looping.
        if (it == object.end()) return true;
        if (!it->is_array()) return Fail(where + ": \"" + key + "\" must be an array");
        *out = &*it;
        return true;
    }

    bool ReadString(const Json& object, const char* key, const std::string& where, std::string& out) {
        auto it = object.find(key);
        // The type test must come before get, which throws on a value that is not a string. An
        // empty string counts as missing.
        if (it == object.end() || !it->is_string() || it->get<std::string>().empty()) {
            return Fail(where + " needs a non-empty string \"" + key + "\"");
        }
        out = it->get<std::string>();
        return true;
    }

    // When the key is absent the output keeps what the caller put there, so the default is
    // whatever it held before the call. ReadOptionalNumber follows the same rule.
    bool ReadOptionalBool(const Json& object, const char* key, const std::string& where, bool& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) return Fail(where + ": \"" + key + "\" must be true or false");
        out = it->get<bool>();
        return true;
    }

    bool ReadOptionalNumber(const Json& object, const char* key, const std::string& where, float& out) {
        auto it = object.find(key);
        if (it == object.end()) return true;
        // Integers pass too, so a speed of 2 and one of 2.0 read the same.
        if (!it->is_number()) return Fail(where + ": \"" + key + "\" must be a number");
        out = it->get<float>();
        return true;
    }

    /// The parameter of that name, declared on first use with the given type; −1 on a clash of types.
    int UseParameter(const std::string& name, AnimatorParameterType type, float defaultValue,
                     const std::string& where) {
        // A name already known keeps its first default; the one passed in counts only when the
        // parameter is created here. A float declared without a default therefore starts at 0,
        // while one first met as a "speedParameter" starts at 1.
        auto it = mOut.mParameterIndex.find(name);
        if (it != mOut.mParameterIndex.end()) {
            if (mOut.mParameters[static_cast<std::size_t>(it->second)].type != type) {
                Fail(where + ": parameter \"" + name + "\" is used as two different types");
                return -1;
            }
            return it->second;
        }
        // The index is the slot the new entry takes, so the list and the name map must grow
        // together. States and transitions store this number, so parameters must not be reordered
        // or removed afterwards.
        const int index = static_cast<int>(mOut.mParameters.size());
        mOut.mParameters.push_back({name, type, defaultValue});
        mOut.mParameterIndex.emplace(name, index);
        return index;
    }

    // Turns a state name into its index, or stores an error and gives −1. It finds only states
    // already filed by ReadStates, so it cannot be used before that pass has finished.
    int StateNamed(const Json& value, const std::string& where) {
        if (!value.is_string()) {
            Fail(where + ": a state name must be a string");
            return -1;
        }
        const std::string name = value.get<std::string>();
        const int index = mOut.FindState(name);
        if (index < 0) Fail(where + " names an unknown state \"" + name + "\"");
        return index;
    }

    bool ReadParameters(const Json& root) {
        const Json* list = nullptr;
        if (!OptionalArray(root, "parameters", "the document", &list)) return false;
        if (!list) return true;
        for (const Json& p : *list) {
            const std::string where = "a parameter";
            if (!p.is_object()) return Fail(where + " must be a JSON object");
            if (!OnlyKeys(p, where, {"name", "type", "default"})) return false;
            std::string name;
            std::string typeName;
            // The name is read first because || evaluates left to right: by the time the type is
            // checked, the message can already quote the name.
            if (!ReadString(p, "name", where, name) ||
                !ReadString(p, "type", "parameter \"" + name + "\"", typeName)) {
                return false;
            }
            const std::string here = "parameter \"" + name + "\"";
            // Needed because UseParameter would accept a repeated name of the same type as a
            // further use and silently drop the second default.
            if (mOut.mParameterIndex.count(name)) return Fail(here + " is declared twice");
            AnimatorParameterType type;
            float value = 0.0f;
            if (typeName == "float") {
                type = AnimatorParameterType::Float;
                if (!ReadOptionalNumber(p, "default", here, value)) return false;
            } else if (typeName == "bool") {
                type = AnimatorParameterType::Bool;
                bool flag = false;
                if (!ReadOptionalBool(p, "default", here, flag)) return false;
                // All parameter values are held as floats: true is stored as 1 and false as 0.
                value = flag ? 1.0f : 0.0f;
            } else if (typeName == "trigger") {
                type = AnimatorParameterType::Trigger;
                // The mere presence of the key is refused, whatever its value; triggers start at
                // 0.
                if (p.contains("default")) return Fail(here + ": a trigger has no default");
            } else {
                return Fail(here + " has an unknown type \"" + typeName + "\" (float, bool or trigger)");
            }
            if (UseParameter(name, type, value, here) < 0) return false;
        }
        return true;
    }

    // Builds the state list and its name index. Keys that refer to other things ("exit",
    // "speedParameter") are only admitted here and resolved by later passes.
    bool ReadStates(const Json& root) {
        auto it = root.find("states");
        if (it == root.end() || !it->is_array() || it->empty()) {
            return Fail("the document needs a non-empty array \"states\"");
        }
        for (const Json& s : *it) {
            if (!s.is_object()) return Fail("a state must be a JSON object");
            AnimatorState state;
            // Read ahead of the key check so that the messages that follow can name the state.
            if (!ReadString(s, "name", "a state", state.name)) return false;
            const std::string where = "state \"" + state.name + "\"";
            if (!OnlyKeys(s, where,
                          {"name", "length", "loop", "hold", "speed", "speedParameter", "exit", "hooks"})) {
                return false;
            }
            if (mOut.mStateIndex.count(state.name)) return Fail(where + " is declared twice");
            auto length = s.find("length");
            // The test is made on the float, the form that is stored, so a positive number too
            // small for a float becomes 0 and is refused as well. A length above 0 keeps division
            // by it defined.
            if (length == s.end() || !length->is_number() || length->get<float>() <= 0.0f) {
                return Fail(where + " needs a clip \"length\" above 0 seconds");
            }
            state.length = length->get<float>();
            if (!ReadOptionalBool(s, "loop", where, state.loop) ||
                !ReadOptionalBool(s, "hold", where, state.hold) ||
                !ReadOptionalNumber(s, "speed", where, state.speed)) {
                return false;
            }
            // A speed of 0 is allowed; only values below it are refused.
            if (state.speed < 0.0f) return Fail(where + ": \"speed\" must not be negative");
            if (!ReadHooks(s, where, state)) return false;
            // Must precede the push: the size is still the index the state is about to get, and
            // the name is still intact before the move. The first state gets 0, the second 1.
            mOut.mStateIndex.emplace(state.name, static_cast<int>(mOut.mStates.size()));
            // One state is added per array element, or the parse fails. ReadSpeedParameters and
            // ReadExits depend on this when they pair state i with element i of the JSON array.
            mOut.mStates.push_back(std::move(state));
        }
        return true;
    }

    // Takes every key except "type" as a field of the hook, without judging it, because the parser
    // has no hook registry. CheckFolder compares types and field names when it is given one.
    bool ReadHooks(const Json& s, const std::string& where, AnimatorState& state) {
        const Json* list = nullptr;
        if (!OptionalArray(s, "hooks", where, &list)) return false;
        if (!list) return true;
        for (const Json& h : *list) {
            if (!h.is_object()) return Fail(where + ": a hook must be a JSON object");
            StateHookEntry entry;
            if (!ReadString(h, "type", where + ": a hook", entry.type)) return false;
            // Starts as an empty object, so a hook with nothing but a type still has fields that
            // can be iterated.
            entry.fields = nlohmann::json::object();
            for (const auto& [key, value] : h.items()) {
                // Converts from the ordered JSON type used for parsing to the plain one in which
                // the entry keeps its fields.
                if (key != "type") (*entry.fields)[key] = nlohmann::json(value);
            }
            state.hooks.push_back(std::move(entry));
        }
        return true;
    }

    bool ReadDefaultState(const Json& root) {
        auto it = root.find("defaultState");
        // Without the key the controller keeps the default index it was constructed with.
        if (it == root.end()) return true;
        mOut.mDefaultState = StateNamed(*it, "\"defaultState\"");
        return mOut.mDefaultState >= 0;
    }

    // Runs after ReadStates, so "states" is known to be an array of objects and can be indexed
    // without further checks.
    bool ReadSpeedParameters(const Json& root) {
        auto list = root.find("states");
        for (std::size_t i = 0; i < mOut.mStates.size(); ++i) {
            const Json& s = (*list)[i];
            auto it = s.find("speedParameter");
            if (it == s.end()) continue;
            AnimatorState& state = mOut.mStates[i];
            const std::string where = "state \"" + state.name + "\"";
            if (!it->is_string() || it->get<std::string>().empty()) {
                return Fail(where + ": \"speedParameter\" must be a parameter name");
            }
            // An undeclared name becomes a float parameter starting at 1. A name declared as a
            // bool or trigger is a clash and ends the parse.
            state.speedParameter =
                UseParameter(it->get<std::string>(), AnimatorParameterType::Float, 1.0f, where);
            if (state.speedParameter < 0) return false;
        }
        return true;
    }

    bool ReadExits(const Json& root) {
        auto list = root.find("states");
        for (std::size_t i = 0; i < mOut.mStates.size(); ++i) {
            const Json& s = (*list)[i];
            AnimatorState& state = mOut.mStates[i];
            auto it = s.find("exit");
            // A state without "exit" gets the default state. This applies to every state, looping
            // ones included, so exitState is a valid index once the pass succeeds.
            state.exitState =
                it == s.end() ? mOut.mDefaultState : StateNamed(*it, "state \"" + state.name + "\" exit");
            if (state.exitState < 0) return false;
        }
        return true;
    }

    // Works in two stages: read and resolve all transitions, then hand each state the indices of
    // those that may leave it. The second stage needs the complete lists of both.
    bool ReadTransitions(const Json& root) {
        const Json* list = nullptr;
        if (!OptionalArray(root, "transitions", "the document", &list)) return false;
        if (!list) return true;
        for (const Json& t : *list) {
            if (!t.is_object()) return Fail("a transition must be a JSON object");
            if (!OnlyKeys(t, "a transition", {"trigger", "bool", "value", "to", "from"})) return false;
            auto to = t.find("to");
            if (to == t.end()) return Fail("a transition needs a state \"to\"");
            AnimatorTransition transition;
            // The target is resolved first because its name identifies the transition in later
            // messages; transitions have no name of their own.
            transition.to = StateNamed(*to, "a transition");
            if (transition.to < 0) return false;
            const std::string where =
                "the transition to \"" + mOut.mStates[static_cast<std::size_t>(transition.to)].name + "\"";
            if (!ReadTransitionConditions(t, where, transition) ||
                !ReadTransitionSources(t, where, transition)) {
                return false;
            }
            mOut.mTransitions.push_back(std::move(transition));
        }
        // Each state keeps the transitions that may leave it, so the frame looks at no others.
        for (std::size_t i = 0; i < mOut.mTransitions.size(); ++i) {
            const AnimatorTransition& t = mOut.mTransitions[i];
            for (std::size_t s = 0; s < mOut.mStates.size(); ++s) {
                // No sources means any state, the target itself included, and an explicit empty
                // "from" array counts the same as a missing one. With states 0, 1 and 2, a
                // transition from [2] is listed only in state 2, while one without "from" is
                // listed in all three. A state repeated in "from" still gets the index once.
                const bool leaves = t.from.empty() || std::find(t.from.begin(), t.from.end(),
                                                                static_cast<int>(s)) != t.from.end();
                // Transitions are the outer loop, so each state's list is in document order. The
                // animator takes the first one that holds, which makes this order the priority;
                // swapping in another order would change which transition wins.
                if (leaves) mOut.mStates[s].transitions.push_back(static_cast<int>(i));
            }
        }
        return true;
    }

    // Accepts a trigger, a bool or both, and refuses neither. Names not declared under
    // "parameters" are created here with value 0, meaning an unset trigger or a false bool.
    bool ReadTransitionConditions(const Json& t, const std::string& where, AnimatorTransition& transition) {
        auto trigger = t.find("trigger");
        if (trigger != t.end()) {
            if (!trigger->is_string() || trigger->get<std::string>().empty()) {
                return Fail(where + ": \"trigger\" must be a parameter name");
            }
            transition.trigger =
                UseParameter(trigger->get<std::string>(), AnimatorParameterType::Trigger, 0.0f, where);
            if (transition.trigger < 0) return false;
        }
        auto condition = t.find("bool");
        if (condition != t.end()) {
            if (!condition->is_string() || condition->get<std::string>().empty()) {
                return Fail(where + ": \"bool\" must be a parameter name");
            }
            transition.condition =
                UseParameter(condition->get<std::string>(), AnimatorParameterType::Bool, 0.0f, where);
            if (transition.condition < 0) return false;
            // Left out, "value" keeps the default that AnimatorTransition gives it.
            if (!ReadOptionalBool(t, "value", where, transition.conditionValue)) return false;
        } else if (t.contains("value")) {
            // Without a "bool" there is nothing to compare the value with, so it is refused rather
            // than ignored.
            return Fail(where + ": \"value\" belongs to a \"bool\" condition");
        }
        // Relies on a fresh AnimatorTransition holding negative indices for both, since a key that
        // is absent leaves its member untouched.
        if (transition.trigger < 0 && transition.condition < 0)
            return Fail(where + " needs a \"trigger\" or a \"bool\"");
        return true;
    }

    // Leaves the source list empty when "from" is missing, which ReadTransitions treats as leaving
    // from any state. One unknown name fails the whole document.
    bool ReadTransitionSources(const Json& t, const std::string& where, AnimatorTransition& transition) {
        auto from = t.find("from");
        if (from == t.end()) return true;
        if (!from->is_array()) return Fail(where + ": \"from\" must be an array of state names");
        for (const Json& name : *from) {
            const int index = StateNamed(name, where + " \"from\"");
            if (index < 0) return false;
            transition.from.push_back(index);
        }
        return true;
    }

    // Events stand in one list in the document but are stored with their states, each under the
    // state it names.
    bool ReadEvents(const Json& root) {
        const Json* list = nullptr;
        if (!OptionalArray(root, "events", "the document", &list)) return false;
        if (!list) return true;
        for (const Json& e : *list) {
            if (!e.is_object()) return Fail("an event must be a JSON object");
            if (!OnlyKeys(e, "an event", {"state", "time", "name"})) return false;
            AnimationEvent event;
            if (!ReadString(e, "name", "an event", event.name)) return false;
            const std::string where = "event \"" + event.name + "\"";
            auto state = e.find("state");
            if (state == e.end()) return Fail(where + " needs a \"state\"");
            const int index = StateNamed(*state, where);
            if (index < 0) return false;
            auto time = e.find("time");
            // Both ends are allowed: 0 is the start of a pass through the clip and 1 its end.
            // Anything outside would lie beyond a single pass.
            if (time == e.end() || !time->is_number() || time->get<float>() < 0.0f ||
                time->get<float>() > 1.0f) {
                return Fail(where + " needs a normalized \"time\" from 0 to 1");
            }
            event.time = time->get<float>();
            mOut.mStates[static_cast<std::size_t>(index)].events.push_back(std::move(event));
        }
        // Sorted only after the whole list is read, since events of one state may be scattered
        // through it. The stable sort keeps document order for equal times: A at 0.5, B at 0.2 and
        // C at 0.5 become B, A, C.
        for (AnimatorState& s : mOut.mStates) {
            std::stable_sort(
                s.events.begin(), s.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        return true;
    }

    AnimatorController& mOut;
    std::string mError;
};

namespace {

/// Parsed controllers by resource path; a bad path keeps its null so it is reported only once.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    // Created on first use, so a Load during static initialization still finds a constructed map.
    // It has no lock, so Load and ClearCache must not run on two threads at once.
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

}  // namespace

// Returns the shared controller for the path, parsing it on the first request only. Null means
// missing or invalid, with the reason already logged. Hook types are not checked here.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    const std::string path(resourcePath);
    auto& cache = Cache();
    // Finding the path is what counts, not a non-null value: a path that failed before returns its
    // null here without another read or log message.
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    std::shared_ptr<const AnimatorController> controller;
    const std::optional<std::string> text = Resources::LoadText(path);
    if (!text) {
        log::Error("Animator controller \"" + path + "\": no such resource");
    } else {
        std::string error;
        controller = Parse(*text, path, &error);
        if (!controller) log::Error("Animator controller \"" + path + "\": " + error);
    }
    // Stored on failure too. Until ClearCache is called, a corrected file is therefore not picked
    // up.
    cache.emplace(path, controller);
    return controller;
}

// Drops only the cache's own references; controllers still held elsewhere live on. The next Load
// of a path reads it afresh, so an object loaded before and one loaded after are distinct even for
// the same path.
void AnimatorController::ClearCache() {
    Cache().clear();
}

namespace {

/// The first hook of the controller whose type or fields the registry does not know, as a reason.
std::optional<std::string> UnknownHook(const AnimatorController& controller, const StateHookRegistry& hooks) {
    for (const AnimatorState& state : controller.States()) {
        for (const StateHookEntry& hook : state.hooks) {
            // Looks at the type first, since the field names can only be checked against the
            // type's own description. Values are not compared with field types here.
            const HookTypeInfo* info = hooks.Find(hook.type);
            if (!info) return "state \"" + state.name + "\": unknown hook type \"" + hook.type + "\"";
            if (!hook.fields->is_object()) continue;
            for (const auto& [key, value] : hook.fields->items()) {
                if (!info->FindField(key))
                    return "state \"" + state.name + "\": hook " + hook.type + " has no field \"" + key +
                           "\"";
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Parses each controller below the folder and stops at the first bad one, describing it in the
// optional problem string. It calls Parse directly, so the cache is neither used nor filled and
// nothing is logged here. With a null registry the hook check is skipped.
bool AnimatorController::CheckFolder(std::string_view folder, std::string* problem,
                                     const StateHookRegistry* hooks) {
    namespace fs = std::filesystem;
    const fs::path root = Resources::Root();
    std::error_code ec;
    std::vector<std::string> paths;
    // The error_code overloads report file system errors through ec instead of throwing; an error
    // while advancing ends the walk.
    for (fs::recursive_directory_iterator it(root / fs::path(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        // Turns a file path into a resource path: relative to the root, without extension and with
        // forward slashes. Below the root, Animators/Spearman.json becomes "Animators/Spearman",
        // the form LoadText is given.
        paths.push_back(it->path().lexically_relative(root).replace_extension().generic_string());
    }
    // Directory order is unspecified, so sorting makes the first problem reported the same on
    // every run.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        // This text stands when the resource cannot be loaded, as Parse is then not called; a
        // failed Parse replaces it with its own reason.
        std::string error = "cannot be read";
        const std::optional<std::string> text = Resources::LoadText(path);
        const std::shared_ptr<const AnimatorController> controller =
            text ? Parse(*text, path, &error) : nullptr;
        if (controller && hooks) {
            if (std::optional<std::string> unknown = UnknownHook(*controller, *hooks)) {
                if (problem) *problem = path + ": " + *unknown;
                return false;
            }
        }
        if (controller) continue;
        if (problem) *problem = path + ": " + error;
        return false;
    }
    return true;
}

// Turns text into a finished controller, or gives null with a reason. A null error pointer is
// allowed, and on success the string is left untouched. The result is handed out as const because
// several animators may share it.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string name,
                                                                    std::string* error) {
    std::string parseError;
    const std::optional<Json> root = json::ParseChecked(text, &parseError);
    if (!root) {
        if (error) *error = parseError;
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->mName = std::move(name);
    // The parser works on this still unshared object, so when it fails the half-filled controller
    // is freed on return and no caller sees it.
    ControllerParser parser(*controller);
    if (!parser.Parse(*root)) {
        if (error) *error = parser.Error();
        return nullptr;
    }
    return controller;
}

// Gives −1 for an unknown name, so callers must test the result before using it as an index;
// FindParameter does the same.
int AnimatorController::FindState(std::string_view name) const {
    auto it = mStateIndex.find(name);
    return it == mStateIndex.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = mParameterIndex.find(name);
    return it == mParameterIndex.end() ? -1 : it->second;
}

// Logs at most one problem per controller object, so many animators sharing one asset do not
// repeat the message. Later problems are dropped even if they differ from the first.
void AnimatorController::ReportHookProblem(const std::string& problem) const {
    if (mHookProblemReported) return;
    // Set from a const method, because users hold the controller as const; this flag is
    // bookkeeping and not part of the asset's content.
    mHookProblemReported = true;
    log::Error("Animator controller \"" + mName + "\": " + problem);
}

}  // namespace platform
