// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class KeySides;
class MainWindowControls;

// What the Shortcuts dialog reaches outside itself: the key sides its OK stores into, and
// the main window's status text that OK and Annulla write.
class ShortcutsDialogHost
{
public:
    virtual KeySides &keySides() = 0;
    virtual MainWindowControls &mainWindowControls() = 0;

protected:
    ~ShortcutsDialogHost() = default;
};
