// SPDX-License-Identifier: GPL-3.0-or-later
#include "keystroke.h"

#include <QChar>

namespace {

// Windows-1252 at 128..159; zero where the set has no character.
constexpr char32_t High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

std::optional<char32_t> windows1252Character(int code)
{
    if (code == 8 || code == 9 || code == 13 || code == 27)
        return static_cast<char32_t>(code);
    if (code < 32 || code > 255)
        return std::nullopt;
    if (code >= 128 && code < 160) {
        const char32_t c = High[code - 128];
        return c ? std::optional<char32_t>(c) : std::nullopt;
    }
    return static_cast<char32_t>(code);
}

std::optional<int> windows1252CodeOf(char32_t character)
{
    if (character == 8 || character == 9 || character == 13 || character == 27)
        return static_cast<int>(character);
    if (character >= 32 && character <= 255 && (character < 128 || character >= 160))
        return static_cast<int>(character);
    for (int i = 0; i < 32; ++i) {
        if (High[i] != 0 && High[i] == character)
            return 128 + i;
    }
    return std::nullopt;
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
