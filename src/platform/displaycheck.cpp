// SPDX-License-Identifier: GPL-3.0-or-later
#include "displaycheck.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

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

std::string waylandSocketPath(const DisplayEnvironment &environment)
{
    const std::string &name = environment.waylandDisplay;
    if (name.front() == '/')
        return name;
    if (environment.runtimeDirectory.empty())
        return {};
    return environment.runtimeDirectory + "/" + name;
}

std::string quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

} // namespace

DisplayEnvironment DisplayEnvironment::fromProcess(int argc, char **argv)
{
    DisplayEnvironment environment;
    environment.x11Display = environmentValue("DISPLAY");
    environment.waylandDisplay = environmentValue("WAYLAND_DISPLAY");
    environment.runtimeDirectory = environmentValue("XDG_RUNTIME_DIR");
    environment.platformChosen = !environmentValue("QT_QPA_PLATFORM").empty();
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-platform" || argument == "--platform")
            environment.platformChosen = true;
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
    if (environment.platformChosen)
        return std::nullopt;
    const bool hasX11 = !environment.x11Display.empty();
    const bool hasWayland = !environment.waylandDisplay.empty();
    if (!hasX11 && !hasWayland)
        return "Velanto non trova uno schermo grafico: non è indicato né un display X11 "
               "(DISPLAY) né una sessione Wayland (WAYLAND_DISPLAY).";
    if (hasX11 && probe.x11Reachable(environment.x11Display))
        return std::nullopt;
    if (hasWayland && probe.waylandReachable(waylandSocketPath(environment)))
        return std::nullopt;

    std::string unreachable;
    if (hasX11)
        unreachable = "il display X11 " + quoted(environment.x11Display) + " non risponde";
    if (hasWayland) {
        if (!unreachable.empty())
            unreachable += " e ";
        unreachable
            += "la sessione Wayland " + quoted(environment.waylandDisplay) + " non risponde";
    }
    return "Velanto non riesce a raggiungere lo schermo grafico: " + unreachable + ".";
}
