// Opening a recorded battle, and playing one through headless to check it.
#include "replay/ReplayPlayback.h"

#include "platform/core/GameObject.h"
#include "replay/ReplaySystem.h"

namespace replay {

bool OpenRecordedBattle(platform::World& world, Replay recorded, std::string& problem) {
    ReplaySystem& system = world.System<ReplaySystem>();
    if (!world.Scenes().LoadSceneNow(MAIN_SCENE, &problem)) return false;
    // The app root starts in the first frame: catalogues, missions, the shop.
    world.Step();
    world.Step();
    // Entering a battle puts the main menu's canvas and world away, as the app root does.
    for (const char* kept : {"MainCanVas", "MainWorld"}) {
        if (platform::GameObject* object = world.Find(kept)) object->SetActive(false);
    }
    const char* scene = ReplaySystem::SceneOf(recorded.mMode);
    if (!scene) {
        problem = "no scene plays a '" + recorded.mMode + "' recording";
        return false;
    }
    system.PlayNext(std::move(recorded));
    return world.Scenes().LoadSceneNow(scene, &problem);
}

std::string PlayToTheEnd(platform::World& world) {
    ReplaySystem& system = world.System<ReplaySystem>();
    const long long endFrame = system.Current().mEndFrame;
    while (system.Mismatch().empty() && !system.Verified()) {
        if (!system.Playing() || system.Frame() > endFrame)
            return "the battle did not end at frame " + std::to_string(endFrame) + " as recorded";
        world.Step();
    }
    return system.Mismatch();
}

}  // namespace replay
