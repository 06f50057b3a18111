// SPDX-License-Identifier: GPL-3.0-or-later
// The correction window's fields: how they open on the clock's state, the two minutes of a
// penalty, and which field is refused, with what message, before anything is applied.

#include "app/correctionfields.h"

#include <QTest>

namespace {

// Baseline that passes the check in full, so a test that changes one field knows any refusal comes
// from that field. Index 0 is White and index 1 is Black, as the expected names "Bianco" and
// "Nero" show.
CorrectionTexts soundTexts()
{
    CorrectionTexts texts;
    texts.hours = {"0", "1"};
    texts.minutes = {"4", "59"};
    texts.seconds = {"30", "0"};
    texts.move = "12";
    texts.playerToMove = Side::Black;
    return texts;
}

// The field named as the tests write it: "h0", "m1", "s0", "move".
std::string &fieldText(CorrectionTexts &texts, const QString &field)
{
    // Tested before the one-letter prefixes because "move" also begins with 'm'; further down it
    // would be taken for White's minutes, since "ove" converts to 0.
    if (field == QLatin1String("move"))
        return texts.move;
    // The digit after the letter is the player's index: "m1" gives 1, Black. It must be 0 or 1, as
    // it is used as an index without a range check.
    const auto player = static_cast<std::size_t>(field.mid(1).toInt());
    if (field.startsWith(QLatin1Char('h')))
        return texts.hours[player];
    if (field.startsWith(QLatin1Char('m')))
        return texts.minutes[player];
    // Whatever is neither "move" nor begins with 'h' or 'm' ends here, so a misspelt name in a row
    // changes a seconds field instead of failing.
    return texts.seconds[player];
}

// A TimeValue counts in days, hence the multiplication. The result is rounded because a fraction
// such as 300/86400 need not multiply back to exactly 300, and truncating a value just below it
// would give 299.
long long secondsOf(TimeValue value)
{
    return std::llround(value * kSecondsPerDay);
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus "_data" and runs it once per row, so
// the two names must change together. The tests take three routes to checkCorrectionTexts: typed
// text directly, a clock state turned into text first, and text changed by the added minutes.
class TestCorrectionFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data();
    void check();
    void opening_data();
    void opening();
    void addMinutes_data();
    void addMinutes();
};

void TestCorrectionFields::check_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused"); // the field's name, or empty when all are sound
    // Fills the end of the expected message after "da", so "0 a 59" reads "da 0 a 59". Rows
    // without a refusal leave it unread.
    QTest::addColumn<QString>("range");

    QTest::newRow("all sound") << "s0"
                               << "30"
                               << ""
                               << "";
    // This asks only that the text be accepted. The number read from such text is checked by the
    // "written as numbers" row of addMinutes_data.
    QTest::newRow("blanks around, leading zeros") << "m1"
                                                  << " 007 "
                                                  << ""
                                                  << "";
    // The highest values accepted, 99 hours here and move 32767 below, have partners in the
    // refused rows for 100 and 32768, which fix each limit from both sides.
    QTest::newRow("99 hours") << "h1"
                              << "99"
                              << ""
                              << "";
    QTest::newRow("the highest move") << "move"
                                      << "32767"
                                      << ""
                                      << "";
    QTest::newRow("letters") << "m0"
                             << "cinque"
                             << "Bianco, minuti"
                             << "0 a 59";
    // An empty field is refused and not read as zero, although zero seconds would be in range.
    QTest::newRow("empty") << "s1"
                           << ""
                           << "Nero, secondi"
                           << "0 a 59";
    QTest::newRow("blanks only") << "h0"
                                 << "  "
                                 << "Bianco, ore"
                                 << "0 a 99";
    QTest::newRow("60 seconds") << "s0"
                                << "60"
                                << "Bianco, secondi"
                                << "0 a 59";
    QTest::newRow("60 minutes") << "m1"
                                << "60"
                                << "Nero, minuti"
                                << "0 a 59";
    QTest::newRow("100 hours") << "h1"
                               << "100"
                               << "Nero, ore"
                               << "0 a 99";
    QTest::newRow("a sign") << "h0"
                            << "-1"
                            << "Bianco, ore"
                            << "0 a 99";
    // 5 is within the range, so it is the sign itself that is refused.
    QTest::newRow("a plus sign") << "s1"
                                 << "+5"
                                 << "Nero, secondi"
                                 << "0 a 59";
    QTest::newRow("a decimal") << "m0"
                               << "2,5"
                               << "Bianco, minuti"
                               << "0 a 59";
    // Blanks are accepted around a number but not inside it: this is neither 3 nor 35.
    QTest::newRow("two numbers") << "m0"
                                 << "3 5"
                                 << "Bianco, minuti"
                                 << "0 a 59";
    QTest::newRow("move 0") << "move"
                            << "0"
                            << "Numero di mossa"
                            << "1 a 32767";
    QTest::newRow("move 32768") << "move"
                                << "32768"
                                << "Numero di mossa"
                                << "1 a 32767";
    // Too large for a 64-bit integer. It must get the ordinary range message, so the conversion
    // may neither wrap round to an accepted value nor let an error escape.
    QTest::newRow("a number past any integer") << "move"
                                               << "99999999999999999999999"
                                               << "Numero di mossa"
                                               << "1 a 32767";
}

// A check yields either a correction or a refusal, and both members are tested in each case so
// that a result carrying both, or neither, fails.
void TestCorrectionFields::check()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    QFETCH(QString, range);

    CorrectionTexts texts = soundTexts();
    fieldText(texts, field) = typed.toStdString();
    const CorrectionCheck check = checkCorrectionTexts(texts);
    if (refused.isEmpty()) {
        QVERIFY(!check.refusal);
        QVERIFY(check.correction);
        return;
    }
    QVERIFY(!check.correction);
    // QVERIFY returns from the test on failure, so the refusal is dereferenced below only when it
    // exists.
    QVERIFY(check.refusal);
    QCOMPARE(QString::fromStdString(correctionFieldName(check.refusal->field)), refused);
    // For "m0" with "cinque" the whole text is "Il valore di «Bianco, minuti» non è valido: scrivi
    // un numero intero da 0 a 59."
    QCOMPARE(QString::fromStdString(check.refusal->message),
             QStringLiteral("Il valore di «%1» non è valido: scrivi un numero intero da %2.")
                 .arg(refused, range));
}

void TestCorrectionFields::opening_data()
{
    QTest::addColumn<int>("remaining");
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("ranOut");

    QTest::newRow("4 min 30 s") << 270 << false << QStringList {"0", "4", "30"} << false;
    // Hours do not wrap at a day: 93600 / 3600 gives 26, with nothing left for minutes and
    // seconds.
    QTest::newRow("a day and two hours") << 93600 << false << QStringList {"26", "0", "0"} << false;
    QTest::newRow("flagged at zero") << 0 << true << QStringList {"0", "0", "0"} << true;
    QTest::newRow("past the flag") << -16 << true << QStringList {"0", "0", "0"} << true;
    // Time below zero counts as run out even though the flag has not fallen, which is why ranOut
    // has a column apart from flagged.
    QTest::newRow("below zero, not yet flagged")
        << -60 << false << QStringList {"0", "0", "0"} << true;
}

void TestCorrectionFields::opening()
{
    QFETCH(int, remaining);
    QFETCH(bool, flagged);
    QFETCH(QStringList, fields);
    QFETCH(bool, ranOut);

    ClockCorrection state;
    // Black takes the row's values while White stays at 300 seconds with the flag up, so a mix-up
    // of the two sides shows in the checks on White.
    state.remaining = {fromSeconds(300), fromSeconds(remaining)};
    state.flagFallen = {false, flagged};
    state.moveNumber = 41;
    state.playerToMove = Side::Black;
    const CorrectionTexts texts = correctionTexts(state);
    // The extra parentheses keep the commas inside the braces from being read by the preprocessor
    // as further macro arguments.
    QCOMPARE((QStringList {QString::fromStdString(texts.hours[1]),
                           QString::fromStdString(texts.minutes[1]),
                           QString::fromStdString(texts.seconds[1])}),
             fields);
    QCOMPARE(correctionTimeRanOut(state, Side::Black), ranOut);
    QVERIFY(!correctionTimeRanOut(state, Side::White));
    QCOMPARE(texts.move, std::string("41"));
    QCOMPARE(texts.playerToMove, Side::Black);

    // Applied unchanged, the fields give the clock's state back, a run-out time as zero.
    const CorrectionCheck check = checkCorrectionTexts(texts);
    QVERIFY(check.correction);
    // Text cannot carry a negative time, so -16 comes back as 0, while 270 comes back as 270.
    QCOMPARE(secondsOf(check.correction->remaining[Side::Black]), std::max(remaining, 0));
    QCOMPARE(secondsOf(check.correction->remaining[Side::White]), 300);
    QCOMPARE(int {check.correction->moveNumber}, 41);
    QCOMPARE(check.correction->playerToMove, Side::Black);
}

void TestCorrectionFields::addMinutes_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after"); // empty: refused
    QTest::addColumn<QString>("refused");

    QTest::newRow("4.30 gives 6.30")
        << QStringList {"0", "4", "30"} << QStringList {"0", "6", "30"} << "";
    // 0.59.30 plus two minutes is 1.01.30; the minutes are written back as "1", without a leading
    // zero.
    QTest::newRow("the minutes carry")
        << QStringList {"0", "59", "30"} << QStringList {"1", "1", "30"} << "";
    // The fields are read as 2, 7 and 5 and rewritten as plain numbers, so the blanks and zeros
    // disappear even from the hours and seconds.
    QTest::newRow("written as numbers")
        << QStringList {" 02", "007", "5 "} << QStringList {"2", "9", "5"} << "";
    QTest::newRow("from a run-out zero")
        << QStringList {"0", "0", "0"} << QStringList {"0", "2", "0"} << "";
    // The sum stops at the longest time OK takes.
    QTest::newRow("up to the longest time")
        << QStringList {"99", "57", "59"} << QStringList {"99", "59", "59"} << "";
    // The plain sum would be 100.00.00, one second past the limit, so the seconds change from 0 to
    // 59 as well.
    QTest::newRow("from 99.58.00, the longest time")
        << QStringList {"99", "58", "0"} << QStringList {"99", "59", "59"} << "";
    QTest::newRow("from 99.59.30, the longest time")
        << QStringList {"99", "59", "30"} << QStringList {"99", "59", "59"} << "";
    QTest::newRow("at the longest time, unchanged")
        << QStringList {"99", "59", "59"} << QStringList {"99", "59", "59"} << "";
    // The minutes are sound here, yet the addition needs all three fields and names the one it
    // cannot read.
    QTest::newRow("letters in the seconds")
        << QStringList {"0", "4", "x"} << QStringList {} << "Nero, secondi";
    QTest::newRow("empty hours") << QStringList {"", "4", "0"} << QStringList {} << "Nero, ore";
}

void TestCorrectionFields::addMinutes()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, refused);

    CorrectionTexts texts = soundTexts();
    texts.hours[1] = before[0].toStdString();
    texts.minutes[1] = before[1].toStdString();
    texts.seconds[1] = before[2].toStdString();
    // Copied before the call because addCorrectionMinutes changes the texts in place.
    const CorrectionTexts unchanged = texts;
    // Player 1 is Black, and 2 is the number of minutes to add.
    const std::optional<CorrectionRefusal> refusal = addCorrectionMinutes(texts, 1, 2);

    if (refused.isEmpty()) {
        QVERIFY(!refusal);
        QCOMPARE((QStringList {QString::fromStdString(texts.hours[1]),
                               QString::fromStdString(texts.minutes[1]),
                               QString::fromStdString(texts.seconds[1])}),
                 after);
        // What the button writes, OK takes.
        QVERIFY(checkCorrectionTexts(texts).correction);
    } else {
        QVERIFY(refusal);
        QCOMPARE(QString::fromStdString(correctionFieldName(refusal->field)), refused);
        // A refusal leaves all three fields as typed, including the sound ones, so nothing is half
        // applied.
        QCOMPARE(texts.hours, unchanged.hours);
        QCOMPARE(texts.minutes, unchanged.minutes);
        QCOMPARE(texts.seconds, unchanged.seconds);
    }
    // The other player's fields and the move are never touched.
    QCOMPARE(texts.hours[0], unchanged.hours[0]);
    QCOMPARE(texts.minutes[0], unchanged.minutes[0]);
    QCOMPARE(texts.seconds[0], unchanged.seconds[0]);
    QCOMPARE(texts.move, unchanged.move);
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc file included after it is
// needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCorrectionFields)
#include "test_correctionfields.moc"
