// The executable's path is set on this one file, so a changed build folder recompiles nothing else.
#include "support/TestPaths.h"

namespace support {

const char* IronvaleExe() {
    return IRONVALE_EXE;
}

}  // namespace support
