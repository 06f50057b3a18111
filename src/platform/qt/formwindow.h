// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCloseEvent;
class QWidget;

// What every window of the clock does alike, for the Form interface of its lifecycle.
namespace FormWindow {

// Shows the window modeless with no owner, centred on the screen the first time, and
// brings it to the front when it is already shown.
void show(QWidget *window);

// Takes an unloaded window off the screen and deletes it once the event that unloaded
// it has returned.
void dispose(QWidget *window);

// Centres the window on its screen.
void centre(QWidget *window);

} // namespace FormWindow
