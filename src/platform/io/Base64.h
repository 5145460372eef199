// Base64 text encoding of raw bytes (standard alphabet, '=' padding), used by the save files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::base64 {

std::string Encode(std::string_view bytes);

/// None for anything that is not canonical standard Base64 (bad characters, bad padding, wrong length).
/// ASCII whitespace (\r \n space \t) is skipped, so files edited by hand still decode.
std::optional<std::string> Decode(std::string_view text);

}  // namespace platform::base64
