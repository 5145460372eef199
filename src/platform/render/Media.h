// Starting SDL's video, fonts and images for the window or for offscreen frames, display or not.
#pragma once

#include <string>

namespace platform::render {

/// True when the environment names a display to open windows on (X11 or Wayland), or a video driver.
bool HasDisplay();

/// Starts what offscreen frames need: with no display SDL's "offscreen" (else "dummy") video driver,
/// then fonts. Frames are drawn by a software renderer on a surface, so a video driver that fails to
/// start is no failure. Safe to call again.
void StartOffscreenMedia();

/// Starts SDL's video for a window; false with *error when no display can be opened.
bool StartWindowMedia(std::string* error);

/// Starts the font library (once); false when it cannot start.
bool StartFonts();

/// The media layer's caches as at start-up: every font closed and its files as first named, the icons
/// back to the built-in drawings. For a fresh start, with no frame being drawn.
void RestoreMediaCaches();

}  // namespace platform::render
