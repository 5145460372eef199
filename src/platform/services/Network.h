// Network reachability and opening a web or mail link with the desktop's URL handler.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::services {

/// Starts the program that shows a link; tests install a recording one.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    /// True when the handler was started.
    virtual bool Open(const std::string& url) = 0;
};

/// `xdg-open URL`, started directly with an argument vector (never through a shell), not waited for.
class DesktopUrlOpener final : public UrlOpener {
  public:
    static constexpr const char* PROGRAM = "xdg-open";
    bool Open(const std::string& url) override;
};

class Network {
  public:
    /// The local stand-ins of the game's services need no network, so the answer is yes unless a test
    /// forced another.
    static bool IsReachable();
    /// Forces the answer of IsReachable; none restores the real one.
    static void ForceReachable(std::optional<bool> reachable);

    /// Only "http://", "https://" and "mailto:" links of printable ASCII without blanks are opened;
    /// anything else is refused with a warning, so a link can never start another program.
    static bool IsOpenableUrl(std::string_view url);
    /// Hands the link to the opener; false when refused or when the opener could not start.
    static bool OpenUrl(const std::string& url);
    /// The opener must outlive its installation; nullptr restores the desktop one.
    static void SetUrlOpener(UrlOpener* opener);

    /// Percent-encodes every byte but the unreserved ones (letters, digits, "-._~"), for a link's
    /// query values.
    static std::string EncodeUrlComponent(std::string_view text);
};

}  // namespace platform::services
