// Starting another copy of the running game.
#include "platform/io/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/io/Resources.h"

extern char** environ;

namespace platform {

bool LaunchSelf(const std::vector<std::string>& args, std::string* error) {
    const std::filesystem::path self = Resources::ExecutablePath(nullptr);
    if (self.empty()) {
        if (error) *error = "the game's own program cannot be found";
        return false;
    }
    std::vector<std::string> words;
    words.push_back(self.string());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int status = posix_spawn(&child, words.front().c_str(), nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        if (error) *error = std::strerror(status);
        return false;
    }
    // Reaped off the main thread when it ends, so it leaves no zombie behind.
    std::thread([child] {
        int ignored = 0;
        waitpid(child, &ignored, 0);
    }).detach();
    return true;
}

}  // namespace platform
