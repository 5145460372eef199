// Starting SDL for the window or for offscreen frames.
#include "platform/render/Media.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdlib>
#include <string_view>

#include "platform/io/Log.h"
#include "platform/render/Fonts.h"
#include "platform/render/Icons.h"

namespace platform::render {
namespace {

// Starts SDL video and the font library for two kinds of caller. The offscreen path looks for a
// display in the environment, falls back to drivers that need none and carries on when video
// fails. The window path reports a failure instead and refuses drivers that show nothing. Both
// leave video alone when it already runs, and both finish with StartFonts.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool TryVideoDriver(const char* driver) {
    // SDL reads the hint while it picks a driver, so it has to be set before the subsystem starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    return false;
}

}  // namespace

bool HasDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

bool StartFonts() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        log::Warn(std::string("fonts cannot start: ") + TTF_GetError());
        return false;
    }
    return true;
}

void StartOffscreenMedia() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        const bool started = HasDisplay() ? SDL_InitSubSystem(SDL_INIT_VIDEO) == 0
                                          : (TryVideoDriver("offscreen") || TryVideoDriver("dummy"));
        if (!started) log::Debug(std::string("no video driver for offscreen frames: ") + SDL_GetError());
    }
    StartFonts();
}

bool StartWindowMedia(std::string* error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    // SDL gives null when no driver is running, and a string_view must not be built from null.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        if (error) *error = "the '" + std::string(driver) + "' video driver shows no window";
        return false;
    }
    return StartFonts();
}

void RestoreMediaCaches() {
    FontLibrary::Shared().RestoreDefaults();
    IconLibrary::Shared().RestoreDefaults();
}

}  // namespace platform::render
