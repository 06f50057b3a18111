// SPDX-License-Identifier: GPL-3.0-or-later
#include "keystroke.h"

#include "keyboard/windows1252.h"

#include <QChar>

std::optional<char32_t> pressableCharacter(int code)
{
    const bool typed = code == 8 || code == 9 || code == 13 || code == 27 || code >= 32;
    return typed ? windows1252Character(code) : std::nullopt;
}

Keystroke keystrokeFor(char32_t character)
{
    switch (character) {
    case 8:
        return {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")};
    case 9:
        return {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")};
    case 13:
        return {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
    case 27:
        return {Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))};
    case 32:
        return {Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")};
    default:
        break;
    }
    const QString text = QString::fromUcs4(&character, 1);
    Keystroke stroke {static_cast<int>(character), Qt::NoModifier, text};
    if (QChar::isLetter(character)) {
        // A letter sits on the key of its upper-case form; the upper-case form needs Shift.
        // ß and ÿ have no upper-case form in Latin-1 and keep their own keys.
        const char32_t upper = QChar::toUpper(character);
        if (upper != character && (character > 0xFF || upper <= 0xFF))
            stroke.key = static_cast<int>(upper);
        if (QChar::isUpper(character))
            stroke.modifiers = Qt::ShiftModifier;
    }
    return stroke;
}
