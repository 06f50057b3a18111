// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What the environment says about the graphical display the windows would open on.
struct DisplayEnvironment
{
    std::string x11Display; // DISPLAY, or the toolkit's -display argument
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string runtimeDirectory; // XDG_RUNTIME_DIR, where a relative Wayland socket lives
    // The toolkit's platform as the user named it ("xcb", "wayland;xcb", "offscreen"),
    // empty when the toolkit picks one itself; and where it was named, "-platform" or
    // "QT_QPA_PLATFORM", which the message quotes back.
    std::string platform;
    std::string platformSource;

    static DisplayEnvironment fromProcess(int argc, char **argv);
};

// Whether a named display answers. The program's own probe really connects; tests pass
// their own answers.
class DisplayProbe
{
public:
    virtual ~DisplayProbe() = default;
    virtual bool x11Reachable(const std::string &display) const = 0;
    virtual bool waylandReachable(const std::string &socketPath) const = 0;
};

// Connects to the X server through the toolkit's own libxcb (loaded only for the probe,
// so nothing is linked that Qt's X11 plugin does not already bring) and to the Wayland
// compositor's socket.
class SystemDisplayProbe final : public DisplayProbe
{
public:
    bool x11Reachable(const std::string &display) const override;
    bool waylandReachable(const std::string &socketPath) const override;
};

// Without a display Qt aborts with advice to reinstall; the program instead says in one
// sentence what it looked for. Empty when a display answers, or when the platform named
// is one that needs no display of ours (offscreen, minimal, vnc...).
std::optional<std::string> missingDisplayMessage(const DisplayEnvironment &environment,
                                                 const DisplayProbe &probe);
