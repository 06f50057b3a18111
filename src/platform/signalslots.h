// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The two texts through which the dialogs signal the main window: one blank until the
// dialog is first closed, empty afterwards, and for the options slot two blanks while a
// new game is asked for. The main window keeps them as captions of two hidden labels.
class SignalSlots
{
public:
    virtual ~SignalSlots() = default;

    virtual std::string optionsSlot() const = 0;
    virtual void setOptionsSlot(const std::string &text) = 0;
    virtual std::string shortcutsSlot() const = 0;
    virtual void setShortcutsSlot(const std::string &text) = 0;
};

namespace SlotValue {
inline const std::string NotYetClosed = " ";
inline const std::string Closed = "";
inline const std::string NewGameRequested = "  ";
} // namespace SlotValue
