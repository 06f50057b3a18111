// SPDX-License-Identifier: GPL-3.0-or-later
// The user's locale as the clock sees it: the separators of its time and decimal numbers.

#include "platform/qt/systemlocale.h"

#include <QLocale>
#include <QTest>

class TestSystemLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conventions_data();
    void conventions();
};

void TestSystemLocale::conventions_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("timeSeparator");
    QTest::addColumn<QString>("decimalSeparator");
    QTest::addColumn<QString>("fiveMinutes");
    QTest::addColumn<QString>("twoAndAHalf");

    // The clock's own form for Italian, and for C/POSIX where no locale was chosen.
    QTest::newRow("it_IT") << QLocale(QStringLiteral("it_IT")) << "."
                           << ","
                           << "0.05.00"
                           << "2,5";
    QTest::newRow("it_CH") << QLocale(QStringLiteral("it_CH")) << "."
                           << ","
                           << "0.05.00"
                           << "2,5";
    QTest::newRow("C") << QLocale(QLocale::C) << "."
                       << ","
                       << "0.05.00"
                       << "2,5";
    // Another locale keeps its own separators; the face is still 24-hour, no AM/PM.
    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << ":"
                           << "."
                           << "0:05:00"
                           << "2.5";
    QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << ":"
                           << ","
                           << "0:05:00"
                           << "2,5";
    QTest::newRow("fi_FI") << QLocale(QStringLiteral("fi_FI")) << "."
                           << ","
                           << "0.05.00"
                           << "2,5";
}

void TestSystemLocale::conventions()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, timeSeparator);
    QFETCH(QString, decimalSeparator);
    QFETCH(QString, fiveMinutes);
    QFETCH(QString, twoAndAHalf);

    const LocaleConventions read = localeConventions(locale);
    QCOMPARE(QString::fromStdString(read.timeSeparator), timeSeparator);
    QCOMPARE(QString::fromStdString(read.decimalSeparator), decimalSeparator);
    QCOMPARE(QString::fromStdString(timeText(fromSeconds(300), read)), fiveMinutes);
    QCOMPARE(QString::fromStdString(timeText(fromSeconds(15 * 3600 + 7), read)),
             QStringLiteral("15") + timeSeparator + QStringLiteral("00") + timeSeparator
                 + QStringLiteral("07"));
    // A field typed in the locale's own decimal form reads half to even.
    const auto field = parseFieldNumber(twoAndAHalf.toStdString(), read);
    QVERIFY(field.has_value());
    QCOMPARE(int {*field}, 2);
}

QTEST_GUILESS_MAIN(TestSystemLocale)
#include "test_systemlocale.moc"
