// Opening a recorded battle, and playing one through headless to check it.
#pragma once

#include <string>

#include "platform/core/World.h"
#include "replay/ReplayFile.h"

namespace replay {

inline constexpr const char* MAIN_SCENE = "MainGame";

/// Opens the main scene as the game has it when a battle is entered, then the recorded battle in
/// playback; the scenes' component types must be registered. False with the reason.
bool OpenRecordedBattle(platform::World& world, Replay recorded, std::string& problem);

/// Steps an opened playback to its recorded end: empty when every hash and the end matched, else the
/// first difference ("frame 120: state hash ..., recorded ...").
std::string PlayToTheEnd(platform::World& world);

}  // namespace replay
