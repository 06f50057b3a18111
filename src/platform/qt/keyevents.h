// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QKeyEvent;

// The character code a key press delivers to the main window, in Windows-1252: the
// character the keyboard typed, with Tab, Enter and Backspace as 9, 13 and 8. None for a
// key that types nothing (Shift alone, arrows, function keys).
std::optional<std::int16_t> keyCode(int qtKey, Qt::KeyboardModifiers modifiers,
                                    const QString &text);
std::optional<std::int16_t> keyCode(const QKeyEvent &event);
