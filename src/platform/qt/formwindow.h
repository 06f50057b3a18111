// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QCloseEvent;
class QMargins;
class QWidget;

// What every window of the clock does alike, for the Form interface of its lifecycle.
namespace FormWindow {

// Readies a window just built for its first show: it takes its final size, and the window
// manager, if there is one, is asked now for the frame it will give it, so that the first
// show can centre the frame without moving the window once it is on the screen.
void prepare(QWidget *window);

// Calls `ready` once the window manager has announced the frame of a window prepared for
// its first show, so that the show can centre it for good: at once without a window
// manager or when the frame is known already, and after `patienceMs` at the latest.
void whenFrameKnown(QWidget *window, int patienceMs, std::function<void()> ready);

// Shows the window modeless with no owner, its frame centred on the screen the first time
// (over a window of the program in full screen: above it, centred on its screen),
// and brings it to the front when it is already shown.
void show(QWidget *window);

// Takes an unloaded window off the screen and deletes it once the event that unloaded
// it has returned.
void dispose(QWidget *window);

// Centres the window on its screen, given the frame the window manager puts around it.
void centre(QWidget *window, const QMargins &frame);

} // namespace FormWindow
