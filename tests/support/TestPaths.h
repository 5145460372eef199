// Where the tests find the built executable and the source tree's assets.
#pragma once

#include "platform/io/BuildInfo.h"

namespace support {

/// The built `ironvale` executable.
const char* IronvaleExe();

}  // namespace support
