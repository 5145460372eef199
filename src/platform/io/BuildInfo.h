// What the build knows of itself: the game's version and the assets folder of the source tree.
#pragma once

namespace platform {

/// "0.1.0": the project's version.
const char* GameVersion();
/// The assets folder of the checkout this binary was built from: the last place looked for assets.
const char* SourceAssetsDir();

}  // namespace platform
