// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/form.h"
#include "platform/olecolor.h"

#include <string>

// The controls of the Shortcuts dialog `Scorciatoie` that the rest of the clock touches:
// the background colours of the keys `Tasto(0)` to `Tasto(61)` and the captions of the
// two colour selectors `Colore(0)` (yellow) and `Colore(1)` (red).
class ShortcutsForm : public Form
{
public:
    static constexpr int KeyCount = 62;
    // The first keys after the table keys: blanks, painted with the button face at
    // start-up.
    static constexpr int CapsLockKey = 51;
    static constexpr int ShiftKey = 52;
    // The two colour selectors.
    static constexpr int YellowSelector = 0;
    static constexpr int RedSelector = 1;

    virtual OleColor keyBackColor(int index) const = 0;
    virtual void setKeyBackColor(int index, OleColor color) = 0;

    virtual std::string selectorCaption(int index) const = 0;
    virtual void setSelectorCaption(int index, const std::string &caption) = 0;
};
