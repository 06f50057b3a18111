// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The label array `Etichetta` of the main window, by what each label shows. The two faces
// are labels 0 and 1, so a face index is its label's index.
namespace MainWindowLabel {
enum : int {
    WhiteFace = 0,
    BlackFace = 1,
    LeftSlogan = 2, // "Velanto ?"
    RightSlogan = 3, // "esattamente !"
    MoveNumber = 4,
    FixedZero = 5, // the "0" above the heading, in the window's colour
    MoveNumberHeading = 6, // "CONTATORE"
    RunStopFrame = 7, // the grey frame around `Pulsante`; a click on it runs or stops
    OptionsSlot = 8,
    ShortcutsSlot = 9,
    Count = 10,
};
} // namespace MainWindowLabel
