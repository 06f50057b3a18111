// SPDX-License-Identifier: GPL-3.0-or-later
#include "displaycheck.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// libwayland-client's own choice when WAYLAND_DISPLAY is not set.
constexpr const char *DefaultWaylandDisplay = "wayland-0";

std::string waylandSocketPath(const std::string &name, const std::string &runtimeDirectory)
{
    if (name.front() == '/')
        return name;
    if (runtimeDirectory.empty())
        return {};
    return runtimeDirectory + "/" + name;
}

std::string quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

std::string x11Unreachable(const std::string &display)
{
    return "il display X11 " + quoted(display) + " non risponde";
}

std::string waylandUnreachable(const std::string &display)
{
    return "la sessione Wayland " + quoted(display) + " non risponde";
}

enum class PlatformKind { X11, Wayland, Other };

PlatformKind kindOf(std::string_view name)
{
    // Qt's X11 plugin is "xcb"; its Wayland plugins are "wayland" and "wayland-egl" and
    // the like.
    if (name == "xcb")
        return PlatformKind::X11;
    if (name.substr(0, 7) == "wayland")
        return PlatformKind::Wayland;
    return PlatformKind::Other;
}

// A platform list as the toolkit reads it: names separated by ';', each possibly followed
// by ':' and the plugin's options ("xcb:nograb").
std::vector<PlatformKind> platformKinds(const std::string &platform)
{
    std::vector<PlatformKind> kinds;
    std::string_view rest(platform);
    while (!rest.empty()) {
        const auto end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty())
            kinds.push_back(kindOf(entry));
    }
    return kinds;
}

// The display the user asked for by its platform: each platform of the list is probed in
// turn, and the first that answers lets the toolkit start.
std::optional<std::string> missingNamedDisplay(const DisplayEnvironment &environment,
                                               const std::vector<PlatformKind> &kinds,
                                               const DisplayProbe &probe)
{
    std::string details;
    bool onlyMissing = true;
    const auto add = [&details](const std::string &detail) {
        if (details.find(detail) != std::string::npos)
            return;
        details += (details.empty() ? "" : " e ") + detail;
    };
    for (const PlatformKind kind : kinds) {
        if (kind == PlatformKind::X11) {
            if (environment.x11Display.empty()) {
                add("non è indicato un display X11 (DISPLAY)");
                continue;
            }
            if (probe.x11Reachable(environment.x11Display))
                return std::nullopt;
            onlyMissing = false;
            add(x11Unreachable(environment.x11Display));
        } else {
            const std::string &name = environment.waylandDisplay.empty()
                ? std::string(DefaultWaylandDisplay)
                : environment.waylandDisplay;
            if (probe.waylandReachable(waylandSocketPath(name, environment.runtimeDirectory)))
                return std::nullopt;
            onlyMissing = false;
            add(waylandUnreachable(name));
        }
    }
    const std::string asked = environment.platformSource == "-platform"
        ? "-platform " + environment.platform
        : environment.platformSource + "=" + environment.platform;
    return std::string(onlyMissing ? "Velanto non trova lo schermo grafico chiesto ("
                                   : "Velanto non riesce a raggiungere lo schermo grafico "
                                     "chiesto (")
        + asked + "): " + details + ".";
}

} // namespace

DisplayEnvironment DisplayEnvironment::fromProcess(int argc, char **argv)
{
    DisplayEnvironment environment;
    environment.x11Display = environmentValue("DISPLAY");
    environment.waylandDisplay = environmentValue("WAYLAND_DISPLAY");
    environment.runtimeDirectory = environmentValue("XDG_RUNTIME_DIR");
    environment.platform = environmentValue("QT_QPA_PLATFORM");
    if (!environment.platform.empty())
        environment.platformSource = "QT_QPA_PLATFORM";
    // The toolkit's own arguments win over the environment, as they do in the toolkit.
    for (int i = 1; i + 1 < argc && argv[i] && argv[i + 1]; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-platform" || argument == "--platform") {
            environment.platform = argv[i + 1];
            environment.platformSource = "-platform";
        } else if (argument == "-display" || argument == "--display") {
            environment.x11Display = argv[i + 1];
        }
    }
    return environment;
}

bool SystemDisplayProbe::x11Reachable(const std::string &display) const
{
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    // Without libxcb the toolkit has no X11 plugin either; it is left to say so itself.
    if (!xcb)
        return true;
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool reachable = true;
    if (connect && hasError && disconnect) {
        // xcb_connect always returns a connection object, an errored one when the server
        // is missing or refuses us; it must be released either way.
        void *connection = connect(display.c_str(), nullptr);
        reachable = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return reachable;
}

bool SystemDisplayProbe::waylandReachable(const std::string &socketPath) const
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reachable
        = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    close(fd);
    return reachable;
}

std::optional<std::string> missingDisplayMessage(const DisplayEnvironment &environment,
                                                 const DisplayProbe &probe)
{
    const std::vector<PlatformKind> kinds = platformKinds(environment.platform);
    if (!kinds.empty()) {
        // A platform that is neither X11 nor Wayland (offscreen, vnc...) may start where
        // nothing of ours answers; the toolkit judges the whole list then.
        for (const PlatformKind kind : kinds) {
            if (kind == PlatformKind::Other)
                return std::nullopt;
        }
        return missingNamedDisplay(environment, kinds, probe);
    }

    const bool hasX11 = !environment.x11Display.empty();
    const bool hasWayland = !environment.waylandDisplay.empty();
    if (!hasX11 && !hasWayland)
        return "Velanto non trova uno schermo grafico: non è indicato né un display X11 "
               "(DISPLAY) né una sessione Wayland (WAYLAND_DISPLAY).";
    if (hasX11 && probe.x11Reachable(environment.x11Display))
        return std::nullopt;
    if (hasWayland
        && probe.waylandReachable(
            waylandSocketPath(environment.waylandDisplay, environment.runtimeDirectory)))
        return std::nullopt;

    std::string unreachable;
    if (hasX11)
        unreachable = x11Unreachable(environment.x11Display);
    if (hasWayland) {
        if (!unreachable.empty())
            unreachable += " e ";
        unreachable += waylandUnreachable(environment.waylandDisplay);
    }
    return "Velanto non riesce a raggiungere lo schermo grafico: " + unreachable + ".";
}
