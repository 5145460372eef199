// Network reachability and the desktop URL handler.
#include "platform/services/Network.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <thread>
#include <vector>

#include "platform/io/Log.h"

// Checks links and hands them to an opener, answers whether the network is reachable, and
// percent-encodes text for links. OpenUrl runs IsOpenableUrl first, so an installed opener and the
// desktop one both receive only links that passed. The forced reachability and the installed
// opener are process-wide statics. POSIX leaves it to the program to declare `environ`, which the
// started handler inherits.
extern char** environ;

namespace platform::services {
namespace {

std::optional<bool>& ForcedReachability() {
    static std::optional<bool> forced;
    return forced;
}

UrlOpener*& InstalledOpener() {
    static UrlOpener* opener = nullptr;
    return opener;
}

bool HasPrefix(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool DesktopUrlOpener::Open(const std::string& url) {
    std::string program = PROGRAM;
    std::string argument = url;
    // The argument vector needs writable, null-terminated strings, hence the local copies, and a
    // null pointer to end it.
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int status = posix_spawnp(&child, PROGRAM, nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself, so zero is the only success.
    if (status != 0) {
        log::Warn(std::string("cannot start ") + PROGRAM + " to open a link");
        return false;
    }
    // The handler hands the link on and ends soon; reaping it off the main thread leaves no zombie.
    std::thread([child] {
        int ignored = 0;
        waitpid(child, &ignored, 0);
    }).detach();
    return true;
}

bool Network::IsReachable() {
    return ForcedReachability().value_or(true);
}

void Network::ForceReachable(std::optional<bool> reachable) {
    ForcedReachability() = reachable;
}

bool Network::IsOpenableUrl(std::string_view url) {
    const bool web = HasPrefix(url, "http://") || HasPrefix(url, "https://");
    const bool mail = HasPrefix(url, "mailto:");
    if (!web && !mail) return false;
    const std::size_t schemeEnd = url.find(':') + 1;
    if (url.size() <= schemeEnd + (web ? 2 : 0)) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // Rejects control characters, the space, DEL and all non-ASCII bytes. The unsigned cast
        // keeps bytes from 0x80 up from turning negative.
        if (byte <= 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

bool Network::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        log::Warn("refused to open a link that is not a plain http(s) or mailto address");
        return false;
    }
    if (UrlOpener* opener = InstalledOpener()) return opener->Open(url);
    DesktopUrlOpener desktop;
    return desktop.Open(url);
}

void Network::SetUrlOpener(UrlOpener* opener) {
    InstalledOpener() = opener;
}

std::string Network::EncodeUrlComponent(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            // High four bits first, then the low four: '/' is 0x2F and becomes "%2F".
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0f];
        }
    }
    return out;
}

}  // namespace platform::services
