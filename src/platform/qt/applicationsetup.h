// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program sets up once, after the QApplication exists and before its first window:
// the windows' fonts, Qt's own texts in Italian (the "Sì" and "No" of a message box), and
// an end that comes from unloading the main window, never from the last window hiding.
// The executable, the scenario player and the widget tests share it.
void setUpApplication();
