// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class KeySides;
class MainWindowControls;

// What the Shortcuts dialog reaches outside itself: the key sides its OK stores into, the
// main window's status text that OK and Annulla write, and the clock's voice, which tells a
// repainted key's new side.
class ShortcutsDialogHost
{
public:
    virtual KeySides &keySides() = 0;
    virtual MainWindowControls &mainWindowControls() = 0;
    virtual void announce(const std::string &message) = 0;

protected:
    ~ShortcutsDialogHost() = default;
};
