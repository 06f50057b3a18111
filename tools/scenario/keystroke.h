// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A key as a keyboard delivers it for one character: the Qt key, the modifiers held and
// the text typed. QTest::keyClick makes up the text from the key alone (and asserts on
// anything outside ASCII), so the player builds the events itself from this.
struct Keystroke
{
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The character a key types for a Windows-1252 code; none for the five codes that the set
// leaves out and for control codes that no key types (all but 8, 9, 13 and 27).
std::optional<char32_t> pressableCharacter(int code);

// The key a keyboard gives for a character: letters a-z on Qt::Key_A.., upper-case forms
// with Shift, Latin-1 letters on the key of their upper-case form, 8, 9, 13 and 27 on
// Backspace, Tab, Return and Escape, every other character on the key equal to its code.
Keystroke keystrokeFor(char32_t character);
