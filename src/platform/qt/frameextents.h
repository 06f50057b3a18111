// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

#include <functional>
#include <optional>

class QWidget;

// The frame an X11 window manager puts around a top-level window: asked for before the
// window is mapped and read back once the window manager has announced it. Only the X
// server is ever waited for, never the window manager; without one, and on any other
// platform, nothing is asked and nothing is announced.
namespace FrameExtents {

// True on X11 while a window manager that follows the desktop conventions runs.
bool windowManagerRunning();

// Asks the window manager for the frame it will give the window when it is mapped. The
// answer comes later, if at all.
void request(QWidget *window);

// The frame the window manager has announced for the window, if it has.
std::optional<QMargins> announced(QWidget *window);

// Calls back once, on the GUI thread, when the window manager announces the window's
// frame, unless it has not within `patienceMs`; the watch ends with the window.
void onAnnounced(QWidget *window, int patienceMs, std::function<void(QMargins)> callback);

} // namespace FrameExtents
