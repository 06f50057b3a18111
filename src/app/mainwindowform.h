// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/form.h"

#include <string>

class ClockSession;

// The main window as the program holds it: a form with the clock session, the two signal
// slots kept as captions of its labels, and the Load and Unload events that run start-up
// and shut-down.
class MainWindowForm : public Form
{
public:
    virtual ClockSession &session() = 0;

    virtual std::string slotCaption(int label) const = 0;
    virtual void setSlotCaption(int label, const std::string &text) = 0;

    virtual void Load() = 0;
    virtual void Unload() = 0;
};
