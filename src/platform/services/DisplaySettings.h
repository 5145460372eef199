// Display settings the game asks for and the window applies: vertical sync; the camera shake preference.
#pragma once

namespace platform::services {

/// The preference that turns the camera's shake on heavy blows off (0) or on (1, the default).
inline constexpr const char* CAMERA_SHAKE_PREFERENCE = "CameraShake";

/// The game sets, the window reads once a frame; a headless run only records the value.
class DisplaySettings {
  public:
    /// Display refreshes per frame: 0 presents at once, 1 waits for every refresh.
    static void SetVSyncCount(int count) { VSync() = count < 0 ? 0 : count; }
    static int VSyncCount() { return VSync(); }

  private:
    static int& VSync() {
        static int count = 1;  ///< the window opens with vsync on
        return count;
    }
};

}  // namespace platform::services
