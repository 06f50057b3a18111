// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QWindow;
struct wl_display;
struct wl_proxy;
struct wl_registry;
struct WaylandClient;

// On a native Wayland session, the compositor's idle-inhibit protocol
// (zwp_idle_inhibit_manager_v1: sway and the other wlroots compositors, KDE's kwin): an
// inhibitor on the main window's surface holds off idleness while the window is visible.
// The Wayland client library is the one Qt's Wayland plugin has already loaded, looked up
// at run time, so a program on X11 needs no Wayland package at all. Requests only, sent on
// Qt's own connection; without the protocol it does nothing.
class WaylandIdleInhibit
{
public:
    WaylandIdleInhibit();
    ~WaylandIdleInhibit();
    WaylandIdleInhibit(const WaylandIdleInhibit &) = delete;
    WaylandIdleInhibit &operator=(const WaylandIdleInhibit &) = delete;

    // The window whose surface carries the inhibitor; the clock's main window.
    void setWindow(QWindow *window);
    void setInhibited(bool inhibited);

private:
    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version);
    static void globalRemove(void *data, wl_registry *registry, uint32_t name);
    void update();

    WaylandClient *m_client = nullptr;
    wl_display *m_display = nullptr;
    wl_proxy *m_registry = nullptr;
    wl_proxy *m_manager = nullptr;
    uint32_t m_managerName = 0;
    wl_proxy *m_inhibitor = nullptr;
    QWindow *m_window = nullptr;
    bool m_wanted = false;
};
