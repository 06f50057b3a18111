// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/side.h"
#include "platform/olecolor.h"

#include <string>

// The display items of the main window that the engine writes and never reads back:
// each player's face, its text (also in words) and colours, the move number, the run/stop
// captions and the status.
class ClockDisplay
{
public:
    virtual ~ClockDisplay() = default;

    virtual void setFaceText(Side face, const std::string &text) = 0;
    // The same time in words, for a screen reader ("Bianco 4 minuti e 32 secondi").
    virtual void setFaceWords(Side face, const std::string &words) = 0;
    virtual void setFaceBackColor(Side face, OleColor color) = 0;
    virtual void setFaceForeColor(Side face, OleColor color) = 0;
    virtual void setMoveNumberText(const std::string &text) = 0;
    virtual void setRunStopCaption(const std::string &text) = 0; // `Pulsante`
    virtual void setPauseMenuCaption(const std::string &text) = 0; // `mnuClockPause`
    virtual void setStatusText(const std::string &text) = 0;
};
