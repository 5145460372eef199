// The window's size in pixels.
#include "platform/ui/Screen.h"

#include <algorithm>

namespace platform {
namespace {
// Keeps one window size for the whole process in two file-level integers, so a size given to
// SetSize shows in the next call of each getter.
int gWidth = Screen::DEFAULT_WIDTH;
int gHeight = Screen::DEFAULT_HEIGHT;
}  // namespace

void Screen::SetSize(int width, int height) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
}

int Screen::Width() {
    return gWidth;
}

int Screen::Height() {
    return gHeight;
}

Vector2 Screen::Size() {
    return {static_cast<float>(gWidth), static_cast<float>(gHeight)};
}

}  // namespace platform
