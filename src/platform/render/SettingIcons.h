// Icons of the settings screen drawn by code: the speaker and the music note, each switched on and off.
#pragma once

#include "platform/render/Icons.h"

namespace platform::render {

constexpr const char* SOUND_ON_ICON = "UI/Settings/sound_on";
constexpr const char* SOUND_OFF_ICON = "UI/Settings/sound_off";
constexpr const char* MUSIC_ON_ICON = "UI/Settings/music_on";
constexpr const char* MUSIC_OFF_ICON = "UI/Settings/music_off";

/// Adds the four volume icons to the library.
void RegisterSettingIcons(IconLibrary& library);

}  // namespace platform::render
