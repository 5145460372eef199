// The window's size in pixels, which the window updates and the UI scales its canvases to.
#pragma once

#include "platform/core/Math.h"

namespace platform {

/// The size of the drawing surface. Headless runs keep the default portrait window of 540 × 960.
class Screen {
  public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    /// Sizes below one pixel are raised to one, so that scale factors stay finite.
    static void SetSize(int width, int height);
    static int Width();
    static int Height();
    static Vector2 Size();
};

}  // namespace platform
