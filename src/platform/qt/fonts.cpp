// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRect>

// Maps the requested font families to substitutes, turns a FontSpec into a font and tests whether
// wrapped text fits a rectangle. The application font is itself built by windowFont from a family
// substituted here.
void installFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Bookman Old Style"), QStringLiteral("URW Bookman"));
    QApplication::setFont(windowFont({"MS Sans Serif", 8.25}));
}

QFont windowFont(const FontSpec &spec)
{
    QFont font(QString::fromLatin1(spec.family));
    font.setPointSizeF(spec.pointSize);
    font.setWeight(static_cast<QFont::Weight>(spec.weight));
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

bool wrappedTextFits(const QFont &font, const QString &text, const QRect &room)
{
    // Ten times the height leaves room to measure overflow: in a room 20 high, three lines of 15
    // need 45 and fail. The width test catches a word too long to wrap.
    const QRect needed = QFontMetrics(font).boundingRect(
        QRect(0, 0, room.width(), 10 * room.height()), Qt::TextWordWrap, text);
    return needed.height() <= room.height() && needed.width() <= room.width();
}
