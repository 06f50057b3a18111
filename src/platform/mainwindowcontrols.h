// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The controls of the main window that the dialogs write: the status text and the left
// edge of each face. The main window implements it; a dialog never sees more of it.
class MainWindowControls
{
public:
    // Where the Options dialog's OK puts the face on the left and the one on the right.
    static constexpr int FaceLeftTwips = 360;
    static constexpr int FaceRightTwips = 6720;

    virtual void setStatusText(const std::string &text) = 0;
    virtual void setFaceLeft(int face, int leftTwips) = 0;

protected:
    ~MainWindowControls() = default;
};
