// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyevents.h"

#include "keyboard/windows1252.h"

#include <QKeyEvent>

std::optional<std::int16_t> keyCode(int qtKey, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Alt and Super combinations are commands (menus, the desktop's own keys), not
    // characters typed, and never press a face.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab is still the Tab key
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    // One character typed: its code, whatever key typed it (a keypad digit acts as the
    // digit). Text from an input method with more than one character is no key press.
    const QList<uint> ucs4 = text.toUcs4();
    if (ucs4.size() != 1)
        return std::nullopt;
    return windows1252Code(static_cast<char32_t>(ucs4.front()));
}

std::optional<std::int16_t> keyCode(const QKeyEvent &event)
{
    return keyCode(event.key(), event.modifiers(), event.text());
}
