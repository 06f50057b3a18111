// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct xcb_connection_t;

// The X server's own screen saver and power saving, held off through the
// MIT-SCREEN-SAVER extension's suspend on the program's X connection: what a bare window
// manager has, and what desktops whose power manager blanks through the server follow.
// The server ends the suspension by itself when the connection closes. Requests only,
// no reply awaited; on Wayland, or on a server without the extension, it does nothing.
class X11SaverSuspend
{
public:
    X11SaverSuspend();

    void setSuspended(bool suspended);

private:
    bool available();

    xcb_connection_t *m_connection = nullptr;
    bool m_suspended = false;
};
