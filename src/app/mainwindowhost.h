// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ClockSession;

// What the main window asks of the program around it: its menus open the other windows,
// Esci and the close box end the program, and its Load and Unload run the start-up and
// shut-down sequences, which reach windows the main window does not hold.
class MainWindowHost
{
public:
    enum class Window { Options, Shortcuts, About, Correction, Record };

    virtual void showWindow(Window window) = 0;
    virtual void closeMainWindow() = 0;

    virtual void startUp(ClockSession &session) = 0;
    virtual void shutDown() = 0;

protected:
    ~MainWindowHost() = default;
};
