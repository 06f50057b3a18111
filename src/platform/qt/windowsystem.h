// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct xcb_connection_t;

// The window system the program's windows are on, as Qt's platform plugin tells, and the X
// connection Qt holds on X11: the one place the frame, the placement of a window and the
// screen-awake holders learn them from.
namespace WindowSystem {

enum class Kind { X11, Wayland, Other };

// X11 for Qt's xcb plugin (also under XWayland), Wayland for any of its Wayland plugins.
Kind current();

inline bool isWayland()
{
    return current() == Kind::Wayland;
}

// Qt's own connection to the X server on X11; null anywhere else.
xcb_connection_t *x11Connection();

} // namespace WindowSystem
