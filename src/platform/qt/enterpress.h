// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractButton;

// Enter (the main key or the keypad's) on a focused command button presses it, as Space
// does and as desktop dialogs do generally. The button stays no default button: Enter
// typed anywhere else in its window does nothing it did not do before, and the button
// is drawn as before.
void pressOnEnter(QAbstractButton *button);
