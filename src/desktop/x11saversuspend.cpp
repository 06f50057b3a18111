// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11saversuspend.h"

#include "platform/qt/windowsystem.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

X11SaverSuspend::X11SaverSuspend() : m_connection(WindowSystem::x11Connection())
{
    // Asked now, so the answer is in long before the clock first starts.
    if (m_connection)
        xcb_prefetch_extension_data(m_connection, &xcb_screensaver_id);
}

// A request to an extension the server lacks would close the connection: each one waits
// for the server's word that it has it.
bool X11SaverSuspend::available()
{
    if (!m_connection)
        return false;
    const xcb_query_extension_reply_t *extension
        = xcb_get_extension_data(m_connection, &xcb_screensaver_id);
    return extension && extension->present;
}

void X11SaverSuspend::setSuspended(bool suspended)
{
    // The server counts suspensions: each one is matched by exactly one resumption.
    if (suspended == m_suspended || !available())
        return;
    m_suspended = suspended;
    xcb_screensaver_suspend(m_connection, suspended ? 1 : 0);
    xcb_flush(m_connection);
}
