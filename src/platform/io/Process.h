// Starting another copy of the running game with its own arguments (no shell in between).
#pragma once

#include <string>
#include <vector>

namespace platform {

/// Starts the running executable again with `args`, as a process of its own that the game does not
/// wait for. The arguments go to the program as they are: nothing in them is read by a shell. False with
/// *error when it cannot be started.
bool LaunchSelf(const std::vector<std::string>& args, std::string* error);

}  // namespace platform
