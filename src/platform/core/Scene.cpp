// Scene loading: synchronous, at the end of the frame, or parsed in the background with held activation.
#include <deque>
#include <future>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Document.h"
#include "platform/core/World.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace platform {

/// A scene file read and parsed, or why it could not be; held by SceneManager::Pending, so not file-local.
struct ParsedScene {
    std::shared_ptr<const nlohmann::json> document;
    std::string error;
};

namespace {

/// The battle scene, the largest, is a third of a megabyte and nests 18 deep.
const json::Limits SCENE_LIMITS{16u << 20, 256};

std::string ScenePath(std::string_view name) {
    return "Scenes/" + std::string(name);
}

/// The last scene documents parsed, with the text each came from: loading a scene again (the battle scene,
/// battle after battle) parses it once while its file reads the same. Activation only reads a document.
struct ParsedText {
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
};
constexpr std::size_t PARSED_SCENES_KEPT = 2;  ///< the menu's and the battle's, which take turns
std::mutex gParsedLock;
std::deque<ParsedText> gParsed;  ///< newest first; guarded by gParsedLock

std::shared_ptr<const nlohmann::json> ParsedBefore(const std::string& text) {
    const std::lock_guard lock(gParsedLock);
    for (const ParsedText& parsed : gParsed) {
        if (parsed.text == text) return parsed.document;
    }
    return nullptr;
}

void KeepParsed(std::string text, std::shared_ptr<const nlohmann::json> document) {
    const std::lock_guard lock(gParsedLock);
    gParsed.push_front({std::move(text), std::move(document)});
    if (gParsed.size() > PARSED_SCENES_KEPT) gParsed.pop_back();
}

ParsedScene ReadScene(const std::string& name) {
    ParsedScene out;
    auto text = Resources::LoadText(ScenePath(name));
    if (!text) {
        out.error = "scene \"" + name + "\" not found (" + ScenePath(name) + ")";
        return out;
    }
    if (std::string tooLarge; !json::WithinLimits(*text, SCENE_LIMITS, &tooLarge)) {
        out.error = "scene \"" + name + "\" (" + ScenePath(name) + "): " + tooLarge;
        return out;
    }
    out.document = ParsedBefore(*text);
    if (out.document) return out;
    auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(*text, nullptr, false));
    if (document->is_discarded()) {
        out.error = "scene \"" + name + "\" (" + ScenePath(name) + ") is not valid JSON";
        return out;
    }
    out.document = document;
    KeepParsed(std::move(*text), std::move(document));
    return out;
}

}  // namespace

struct SceneManager::Pending {
    std::shared_ptr<AsyncOperation> operation;
    std::future<ParsedScene> parsing;
    std::optional<ParsedScene> parsed;
};

SceneManager::~SceneManager() {
    for (auto& p : mAsync) {
        if (p->parsing.valid()) p->parsing.wait();
    }
}

void SceneManager::LoadScene(std::string_view name) {
    mSyncPending = std::string(name);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string* error) {
    ParsedScene parsed = ReadScene(std::string(name));
    if (!parsed.error.empty()) {
        if (error) *error = parsed.error;
        log::Error(parsed.error);
        return false;
    }
    return Activate(name, parsed.document.get(), error);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto pending = std::make_shared<Pending>();
    pending->operation = std::make_shared<AsyncOperation>();
    pending->operation->sceneName = std::string(name);
    // Reading and parsing touch no game state, so they may run off the main thread.
    pending->parsing = std::async(std::launch::async, ReadScene, std::string(name));
    mAsync.push_back(pending);
    return pending->operation;
}

bool SceneManager::Activate(std::string_view name, const void* parsedDocument, std::string* error) {
    const auto& doc = *static_cast<const nlohmann::json*>(parsedDocument);
    sceneActivating.Invoke(std::string(name));
    // The old scene goes first, all but the objects kept across loads.
    for (GameObject* root : mWorld.Roots()) {
        if (!mWorld.IsPersistent(*root)) mWorld.DestroyImmediate(*root);
    }
    std::string err;
    if (!document::InstantiateScene(mWorld, doc, &err)) {
        const std::string message = "scene \"" + std::string(name) + "\": " + err;
        log::Error(message);
        if (error) *error = message;
        return false;
    }
    mActive = std::string(name);
    sceneLoaded.Invoke(mActive, LoadSceneMode::Single);
    return true;
}

void SceneManager::ProcessPending() {
    if (!mSyncPending.empty()) {
        std::string name = std::move(mSyncPending);
        mSyncPending.clear();
        LoadSceneNow(name);
    }
    for (auto it = mAsync.begin(); it != mAsync.end();) {
        Pending& p = **it;
        // The parse had the rest of the frame to itself; waiting for it here keeps the frame in which a
        // load completes the same on every run.
        if (!p.parsed && p.parsing.valid()) p.parsed = p.parsing.get();
        AsyncOperation& op = *p.operation;
        if (!p.parsed->error.empty()) {
            op.error = p.parsed->error;
            log::Error(op.error);
            op.progress = 1.0f;
            op.isDone = true;
            it = mAsync.erase(it);
            continue;
        }
        op.progress = 0.9f;
        if (!op.allowSceneActivation) {
            ++it;
            continue;
        }
        std::string err;
        if (!Activate(op.sceneName, p.parsed->document.get(), &err)) op.error = err;
        op.progress = 1.0f;
        op.isDone = true;
        it = mAsync.erase(it);
    }
}

}  // namespace platform
