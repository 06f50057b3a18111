// SPDX-License-Identifier: GPL-3.0-or-later
#include "systemlocale.h"

#include <QLocale>

// Turns a Qt locale into the clock's separators, taking the decimal point as Qt gives it and
// cutting the time separator out of the short time format.
LocaleConventions localeConventions(const QLocale &locale)
{
    if (locale.language() == QLocale::Italian || locale.language() == QLocale::C)
        return LocaleConventions::italian();

    LocaleConventions conventions;
    conventions.decimalSeparator = locale.decimalPoint().toStdString();
    // The separator between hours and minutes in the locale's own time format.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    QString separator = QStringLiteral(":");
    const qsizetype hour = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    if (hour >= 0) {
        // Skips the run of hour letters, then takes everything up to the first minute letter:
        // "HH:mm" gives pos 2, end 3 and ":", while "HH 'h' mm" gives " h " once the quotes are
        // gone. With no text between, or no minutes after the hour, the colon stays.
        qsizetype pos = hour;
        while (pos < format.size() && format[pos].toLower() == QLatin1Char('h'))
            ++pos;
        qsizetype end = pos;
        while (end < format.size() && format[end] != QLatin1Char('m'))
            ++end;
        if (end > pos && end < format.size())
            separator = format.mid(pos, end - pos).remove(QLatin1Char('\''));
    }
    conventions.timeSeparator = separator.isEmpty() ? std::string(":") : separator.toStdString();
    return conventions;
}

LocaleConventions systemLocaleConventions()
{
    return localeConventions(QLocale::system());
}
