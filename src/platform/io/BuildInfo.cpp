// The build's facts, set on this one file so a changed checkout path recompiles nothing else.
#include "platform/io/BuildInfo.h"

namespace platform {

const char* GameVersion() {
    return IRONVALE_VERSION;
}
const char* SourceAssetsDir() {
    return IRONVALE_SOURCE_ASSETS;
}

}  // namespace platform
