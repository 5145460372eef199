// Running a command line as a separate process for the tests of the executable.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  ///< -1 when the process did not end normally
    std::string out;    ///< what it wrote on its standard output (and more, as the command redirects)
};

/// Runs `command` through the shell and waits for it.
ProcessResult RunShell(const std::string& command);

/// RunShell with no file of the process growing past `bytes` (the file-size limit, its signal ignored):
/// every write past it fails as on a full disk, while pipes, and so `out`, are not limited.
ProcessResult RunShellWithFileSizeLimit(const std::string& command, std::uintmax_t bytes);

}  // namespace testsupport
