// SPDX-License-Identifier: GPL-3.0-or-later
// What a face shows for a remaining time, and how a settings field is read as a number.

#include "engine/spokentime.h"
#include "platform/localeconventions.h"

#include "engine/side.h"

#include <QTest>

#include <optional>
#include <string>

namespace {
// Checks the conversions between numbers and text: a remaining time as spoken words and as the
// digits on a face, and a typed settings field as a rounded or a real number. Qt Test calls each
// method ending in _data first, then runs the slot of the same name once for each row it added.
// Columns are fetched by name, so their names and types must agree in both methods. The rows share
// no state, and the locale's separators are passed in as data where a test varies them.
LocaleConventions conventions(const QString &timeSeparator, const QString &decimalSeparator)
{
    // Only the two separators are replaced; whatever else LocaleConventions holds keeps its
    // default.
    LocaleConventions locale;
    locale.timeSeparator = timeSeparator.toStdString();
    locale.decimalSeparator = decimalSeparator.toStdString();
    return locale;
}
} // namespace

// Two slots bear the names of the free functions they test, so their bodies write ::spokenFace and
// ::timeText. Without the colons the name would find the member, which takes no arguments.
class TestTimeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeText_data();
    void timeText();
    void spokenFace_data();
    void spokenFace();
    void fieldNumber_data();
    void fieldNumber();
    void decimal_data();
    void decimal();
};

void TestTimeText::spokenFace_data()
{
    // Index 0 gives Bianco and 1 gives Nero. The flag is a column of its own because the time
    // alone does not settle the words: 0.0 reads "0 secondi" unflagged and "tempo scaduto"
    // flagged.
    QTest::addColumn<int>("face");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<QString>("words");

    QTest::newRow("minutes and seconds") << 0 << 272.0 << false << "Bianco 4 minuti e 32 secondi";
    QTest::newRow("whole minutes") << 1 << 300.0 << false << "Nero 5 minuti";
    // 3661 is 3600 + 60 + 1, so all three units take their singular form, with a comma after the
    // first and "e" before the last.
    QTest::newRow("one of each") << 0 << 3661.0 << false << "Bianco 1 ora, 1 minuto e 1 secondo";
    // 7205 is 2 * 3600 + 5; the minutes are zero and are left out, not read as "0 minuti".
    QTest::newRow("hours, no minutes") << 1 << 7205.0 << false << "Nero 2 ore e 5 secondi";
    QTest::newRow("seconds only") << 0 << 45.0 << false << "Bianco 45 secondi";
    // Rounding comes before the split into units: 59.6 becomes 60, which is one minute and not "60
    // secondi".
    QTest::newRow("to the second the face shows") << 0 << 59.6 << false << "Bianco 1 minuto";
    QTest::newRow("zero, not yet flagged") << 0 << 0.0 << false << "Bianco 0 secondi";
    QTest::newRow("zero, flagged") << 1 << 0.0 << true << "Nero: tempo scaduto";
    QTest::newRow("overrun") << 1 << -16.0 << true << "Nero: tempo scaduto da 16 secondi";
    QTest::newRow("overrun of hours")
        << 0 << -3720.0 << true << "Bianco: tempo scaduto da 1 ora e 2 minuti";
    // A positive time is read as an ordinary one even though the flag is set.
    QTest::newRow("flagged, time given back") << 0 << 3.0 << true << "Bianco 3 secondi";
}

void TestTimeText::spokenFace()
{
    QFETCH(int, face);
    QFETCH(double, seconds);
    QFETCH(bool, flagged);
    QFETCH(QString, words);
    QCOMPARE(QString::fromStdString(::spokenFace(sideAt(face), fromSeconds(seconds), flagged)),
             words);
}

void TestTimeText::timeText_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    // Remaining times are computed in days, so feed them as the clock does.
    QTest::newRow("5 min") << "." << 300.0 << "0.05.00";
    QTest::newRow("zero") << "." << 0.0 << "0.00.00";
    QTest::newRow("minus 1 s shows its magnitude") << "." << -1.0 << "0.00.01";
    QTest::newRow("minus 3 s") << "." << -3.0 << "0.00.03";
    QTest::newRow("23:59:59") << "." << 86399.0 << "23.59.59";
    QTest::newRow("9:59:59") << "." << 35999.0 << "9.59.59";
    // 5940 seconds are 3600 + 39 * 60, so minutes carry over into hours.
    QTest::newRow("99 min") << "." << 5940.0 << "1.39.00";
    QTest::newRow("exactly 24 h") << "." << 86400.0 << "24.00.00";
    // 90000 / 3600 is 25: the hours go on counting and do not start again at 24.
    QTest::newRow("25 h, total hours") << "." << 90000.0 << "25.00.00";
    QTest::newRow("minus 25 h") << "." << -90000.0 << "25.00.00";
    QTest::newRow("nearest second, up") << "." << 299.6 << "0.05.00";
    QTest::newRow("nearest second, down") << "." << 300.4 << "0.05.00";
    QTest::newRow("other locale, 5 min") << ":" << 300.0 << "0:05:00";
    QTest::newRow("other locale, 24-hour") << ":" << 13.0 * 3600 + 5 << "13:00:05";
    QTest::newRow("other locale, 25 h") << ":" << 90000.0 << "25:00:00";
}

void TestTimeText::timeText()
{
    QFETCH(QString, separator);
    QFETCH(double, seconds);
    QFETCH(QString, text);

    const LocaleConventions locale = conventions(separator, QStringLiteral(","));
    QCOMPARE(QString::fromStdString(::timeText(fromSeconds(seconds), locale)), text);
    // The same time reached as hours, minutes and seconds, the way the settings add it.
    const double whole = seconds < 0 ? -seconds : seconds;
    // The cast drops any fraction, so the two sides are equal only for whole seconds. The rows
    // 299.6 and 300.4 skip this part, since the split below works on integers.
    if (whole == static_cast<double>(static_cast<long long>(whole))) {
        const auto s = static_cast<long long>(whole);
        // For 5940 this passes 1 hour, 99 % 60 = 39 minutes and 0 seconds. Negative rows arrive
        // here without their sign and must still give the same text, as a face shows the
        // magnitude.
        const TimeValue value = fromHoursMinutesSeconds(static_cast<double>(s / 3600),
                                                        static_cast<double>(s / 60 % 60),
                                                        static_cast<double>(s % 60));
        QCOMPARE(QString::fromStdString(::timeText(value, locale)), text);
    }
}

void TestTimeText::fieldNumber_data()
{
    QTest::addColumn<QString>("decimalSeparator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("number");

    const QString comma = QStringLiteral(",");
    QTest::newRow("leading zero") << comma << "07" << true << 7;
    // A tie goes to the even neighbour: 2,5 gives 2 while 3,5 in the next row gives 4. Rounding
    // halves up would pass the second row but not this one.
    QTest::newRow("two and a half to even") << comma << "2,5" << true << 2;
    QTest::newRow("three and a half to even") << comma << "3,5" << true << 4;
    QTest::newRow("below a half") << comma << "2,49" << true << 2;
    QTest::newRow("above a half") << comma << "2,51" << true << 3;
    QTest::newRow("minus two and a half") << comma << "-2,5" << true << -2;
    QTest::newRow("negative") << comma << "-3" << true << -3;
    QTest::newRow("blanks around") << comma << " 5 " << true << 5;
    QTest::newRow("tab around") << comma << "\t5\t" << true << 5;
    QTest::newRow("zero") << comma << "0" << true << 0;
    // The accepted range is that of a signed 16-bit integer, -32768 to 32767, and both ends belong
    // to it.
    QTest::newRow("highest") << comma << "32767" << true << 32767;
    QTest::newRow("lowest") << comma << "-32768" << true << -32768;
    QTest::newRow("many leading zeros") << comma << "0000000000000000000042" << true << 42;
    // The range applies to the rounded value: -32768,5 lies outside it, but the tie goes to the
    // even -32768, which fits.
    QTest::newRow("lowest, half to even") << comma << "-32768,5" << true << -32768;
    QTest::newRow("half below the top") << comma << "32766,5" << true << 32766;

    // In the refused rows the 0 is a filler; fieldNumber() does not compare it.
    QTest::newRow("empty") << comma << "" << false << 0;
    QTest::newRow("only blanks") << comma << "   " << false << 0;
    QTest::newRow("letters") << comma << "abc" << false << 0;
    QTest::newRow("digits then letters") << comma << "5a" << false << 0;
    QTest::newRow("above the range") << comma << "40000" << false << 0;
    QTest::newRow("just above the range") << comma << "32768" << false << 0;
    QTest::newRow("just below the range") << comma << "-32769" << false << 0;
    // Here the even neighbour is 32768, one past the top, so a text whose integer part fits is
    // still refused.
    QTest::newRow("top half rounds out of range") << comma << "32767,5" << false << 0;
    QTest::newRow("bottom rounds out of range") << comma << "-32768,51" << false << 0;
    QTest::newRow("separator without decimals") << comma << "5," << false << 0;
    QTest::newRow("decimals without integer") << comma << ",5" << false << 0;
    // An exponent, a hexadecimal prefix, "inf" and "nan" are all forms that the C library's strtod
    // accepts, so a field reader built on it alone would let them through.
    QTest::newRow("exponent") << comma << "1e3" << false << 0;
    QTest::newRow("minus alone") << comma << "-" << false << 0;
    QTest::newRow("two signs") << comma << "--5" << false << 0;
    QTest::newRow("blank inside") << comma << "1 2" << false << 0;
    QTest::newRow("point is no decimal separator in Italian") << comma << "2.5" << false << 0;
    QTest::newRow("two separators") << comma << "1,2,3" << false << 0;
    QTest::newRow("hexadecimal") << comma << "0x10" << false << 0;
    QTest::newRow("infinity") << comma << "inf" << false << 0;
    QTest::newRow("not a number") << comma << "nan" << false << 0;
    // Four hundred nines exceed even the largest double, about 1.8e308.
    QTest::newRow("huge") << comma << QString(400, QLatin1Char('9')) << false << 0;

    const QString point = QStringLiteral(".");
    QTest::newRow("point locale, two and a half") << point << "2.5" << true << 2;
    QTest::newRow("point locale, three and a half") << point << "3.5" << true << 4;
    QTest::newRow("point locale, comma") << point << "2,5" << false << 0;
}

void TestTimeText::fieldNumber()
{
    QFETCH(QString, decimalSeparator);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, number);

    const auto read
        = parseFieldNumber(text.toStdString(), conventions(QStringLiteral("."), decimalSeparator));
    // QCOMPARE leaves the slot on a mismatch, so the value is read below only when there is one.
    // The braces in int {*read} refuse a narrowing conversion at compile time.
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(int {*read}, number);
}

void TestTimeText::decimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    QTest::newRow("twenty and a half") << "20,5" << true << 20.5;
    QTest::newRow("whole") << "20" << true << 20.0;
    QTest::newRow("negative") << "-0,25" << true << -0.25;
    // Unlike a field number, a decimal is neither rounded nor held to 16 bits.
    QTest::newRow("beyond 16 bits still a real") << "40000,5" << true << 40000.5;
    QTest::newRow("letters") << "venti" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void TestTimeText::decimal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);

    const auto read = parseDecimal(text.toStdString(), LocaleConventions::italian());
    QCOMPARE(read.has_value(), valid);
    if (valid)
        QCOMPARE(*read, value);
}

// No widget is needed here, so this main creates a QCoreApplication and runs without a display.
QTEST_GUILESS_MAIN(TestTimeText)
#include "test_timetext.moc"
