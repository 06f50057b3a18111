// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the moves on the clock's events told by hand: which events make rows, what
// a new game clears, the cells and the CSV, and what the screen reader and the PGN writer
// are given.

#include "record/moverecord.h"
#include "record/recordpgn.h"
#include "record/recordtext.h"

#include <QTest>

namespace {

// Drives a MoveRecord by calling its event handlers directly, with no clock or window behind it,
// then checks what it holds. Most checks go through RecordText, which turns a row into cells and a
// CSV line, so one expected string covers both the stored data and its formatting. The order of
// events matters: a record takes rows once it has been told RunState::Running, and newGame() puts
// it back to waiting. Each test builds its own record, so nothing carries over between tests.
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Times are whole seconds. moverLeft is derived from the mover's side so that it agrees with
// remaining: move(Side::Black, 1, 12, 294, 288) gives 288 s left to the mover. In the rows this
// value shows up twice, once as the time left and once in the mover's own column.
MoveEnded move(Side mover, int number, int used, int white, int black)
{
    MoveEnded e;
    e.mover = mover;
    e.moveNumber = static_cast<std::int16_t>(number);
    e.used = fromSeconds(used);
    e.moverLeft = fromSeconds(mover == Side::White ? white : black);
    e.remaining[Side::White] = fromSeconds(white);
    e.remaining[Side::Black] = fromSeconds(black);
    return e;
}

// Sets the state after the correction and nothing else. There is no mover and no time used, which
// is why such a row has two empty cells.
CorrectionMade correction(int number, int white, int black)
{
    CorrectionMade c;
    c.after.moveNumber = static_cast<std::int16_t>(number);
    c.after.remaining[Side::White] = fromSeconds(white);
    c.after.remaining[Side::Black] = fromSeconds(black);
    return c;
}

// at() checks the index, so a test that expected a row which was never made fails there instead of
// reading past the end.
QString joined(const MoveRecord &record, std::size_t index)
{
    return text(RecordText::csvLine(
        RecordText::cells(record.rows().at(index), LocaleConventions::italian())));
}

// Notes what the window would be told, in order.
class ObserverLog final : public MoveRecord::Observer
{
public:
    // The index is logged as well as the call, so a test can tell whether counting starts again
    // from 0 after a clear.
    void rowAppended(std::size_t index) override { log << QStringLiteral("row %1").arg(index); }
    void recordCleared() override { log << QStringLiteral("cleared"); }
    QStringList log;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the table for the
// slot with the same name before the suffix. Renaming one of a pair means renaming the other.
class TestMoveRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rows_data();
    void rows();
    void newGameClearsAndWaitsForTheStart();
    void longestMoves();
    void csv();
    void csvQuotesACellThatHoldsASeparator();
    void openingSentence_data();
    void openingSentence();
    void pgnMovesLeaveCorrectionsOut();
};

void TestMoveRecord::rows_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("isCorrection");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("white");
    QTest::addColumn<int>("black");
    QTest::addColumn<int>("mover"); // 0 White, 1 Black
    QTest::addColumn<QString>("row"); // empty: no row

    // 294 s is 4 min 54 s. It stands in the fourth cell as the mover's time left and again in the
    // fifth as White's time; for a move by Black the fourth cell repeats the sixth instead.
    QTest::newRow("white's move") << true << false << 1 << 6 << 294 << 300 << 0
                                  << "1;Bianco;0.00.06;0.04.54;0.04.54;0.05.00";
    QTest::newRow("black's move") << true << false << 1 << 12 << 294 << 288 << 1
                                  << "1;Nero;0.00.12;0.04.48;0.04.54;0.04.48";
    // The sign goes before the whole time, not on the seconds: -5 gives -0.00.05. Black's 3725 s
    // is 3600 + 2 × 60 + 5, so 1.02.05.
    QTest::newRow("a face past its flag has a minus sign")
        << true << false << 40 << 65 << -5 << 3725 << 0
        << "40;Bianco;0.01.05;-0.00.05;-0.00.05;1.02.05";
    // Hours are not padded, so they take one digit below ten and two here. A move that used 0 s
    // still prints 0.00.00, which keeps it distinct from the empty cell of a correction.
    QTest::newRow("hours past ten")
        << true << false << 2 << 0 << 36000 << 7 << 1 << "2;Nero;0.00.00;0.00.07;10.00.00;0.00.07";
    // The used and mover columns are fillers here, since correction() takes neither.
    QTest::newRow("a correction leaves used and left empty")
        << true << true << 12 << 0 << 60 << 0 << 0 << "12;Correzione;;;0.01.00;0.00.00";
    QTest::newRow("a correction before the first start is no row")
        << false << true << 1 << 0 << 60 << 60 << 0 << "";
}

void TestMoveRecord::rows()
{
    QFETCH(bool, started);
    QFETCH(bool, isCorrection);
    QFETCH(int, number);
    QFETCH(int, used);
    QFETCH(int, white);
    QFETCH(int, black);
    QFETCH(int, mover);
    QFETCH(QString, row);

    MoveRecord record;
    record.newGame(GameSetup {});
    // Without this event the record is still waiting for the game's first start, the state the
    // last data row tests.
    if (started)
        record.runStateChanged(ClockEvents::RunState::Running);
    if (isCorrection)
        record.corrected(correction(number, white, black));
    else
        record.moveEnded(move(mover == 0 ? Side::White : Side::Black, number, used, white, black));

    QCOMPARE(record.rows().size(), row.isEmpty() ? 0u : 1u);
    if (!row.isEmpty())
        QCOMPARE(joined(record, 0), row);
    // Moves and rows are counted apart: a correction adds a row but leaves moveCount() at 0.
    QCOMPARE(record.moveCount(), !row.isEmpty() && !isCorrection ? 1u : 0u);
}

void TestMoveRecord::newGameClearsAndWaitsForTheStart()
{
    MoveRecord record;
    ObserverLog observer;
    record.setObserver(&observer);
    record.runStateChanged(ClockEvents::RunState::Running);
    record.moveEnded(move(Side::White, 1, 6, 294, 300));
    record.runStateChanged(ClockEvents::RunState::Stopped);
    // The clock is stopped, yet this correction makes row 1. What opens the record is the game's
    // first start, not whether the clock is running at the moment.
    record.corrected(correction(1, 300, 300));
    QCOMPARE(record.rows().size(), 2u);

    // A new game's stop, then a correction before its first start: nothing recorded.
    record.runStateChanged(ClockEvents::RunState::Stopped);
    record.newGame(GameSetup {});
    record.corrected(correction(5, 100, 100));
    QVERIFY(record.rows().empty());
    QCOMPARE(record.moveCount(), 0u);
    QVERIFY(record.longestMoves(Side::White).empty());

    record.runStateChanged(ClockEvents::RunState::Running);
    record.moveEnded(move(Side::White, 1, 2, 298, 300));
    // The first move of the new game is row 0 again, with no trace of the two rows before it.
    QCOMPARE(joined(record, 0), QStringLiteral("1;Bianco;0.00.02;0.04.58;0.04.58;0.05.00"));
    // One "cleared" stands between the games, and no "row 2": neither the repeated stop nor the
    // correction made before the start is passed on to the observer.
    QCOMPARE(observer.log, QStringList({"row 0", "row 1", "cleared", "row 0"}));
}

// longestMoves() gives row indices, at most three for a side, longest first, and equal times keep
// the order of play. White's 9, 9, 5, 5, 1 s therefore give rows 1, 5 and 0; row 3 also used 5 s
// but came later than row 0.
void TestMoveRecord::longestMoves()
{
    MoveRecord record;
    record.runStateChanged(ClockEvents::RunState::Running);
    // White's moves use 5, 9, 5, 1 and 9 seconds; Black's one move uses 3.
    const int used[] = {5, 9, 5, 1, 9};
    for (int i = 0; i < 5; ++i) {
        record.moveEnded(move(Side::White, i + 1, used[i], 300, 300));
        // Placed after the second move so that row indices and move numbers stop running in step:
        // move 2 is row 1, but move 5 is row 5. An index mistaken for a move number would show in
        // the checks below.
        if (i == 1)
            record.corrected(correction(2, 300, 300));
    }
    record.moveEnded(move(Side::Black, 5, 3, 300, 297));
    // Rows: 0 (5 s), 1 (9 s), 2 correction, 3 (5 s), 4 (1 s), 5 (9 s), 6 Black.
    QCOMPARE(record.longestMoves(Side::White), (std::vector<std::size_t> {1, 5, 0}));
    QCOMPARE(record.longestMoves(Side::Black), (std::vector<std::size_t> {6}));
    // The sentence names moves by their number, not by their row: rows 1, 5 and 0 are read as
    // moves 2, 5 and 1.
    QCOMPARE(text(RecordText::longestMovesSentence(record)),
             QStringLiteral("Mosse più lunghe. Bianco: mossa 2, 9 secondi; mossa 5, 9 secondi; "
                            "mossa 1, 5 secondi. Nero: mossa 5, 3 secondi."));

    MoveRecord empty;
    QCOMPARE(text(RecordText::longestMovesSentence(empty)),
             QStringLiteral("Mosse più lunghe. Bianco: nessuna mossa. Nero: nessuna mossa."));
}

void TestMoveRecord::csv()
{
    MoveRecord record;
    record.runStateChanged(ClockEvents::RunState::Running);
    record.moveEnded(move(Side::White, 1, 6, 294, 300));
    record.corrected(correction(1, 300, 300));
    // The header has six columns and so has each row: the correction keeps its two empty fields,
    // so the last two times stay under Bianco and Nero. The last line ends with a newline too.
    QCOMPARE(text(RecordText::csvText(record, LocaleConventions::italian())),
             QStringLiteral("Mossa;Giocatore;Tempo usato;Tempo rimasto;Bianco;Nero\n"
                            "1;Bianco;0.00.06;0.04.54;0.04.54;0.05.00\n"
                            "1;Correzione;;;0.05.00;0.05.00\n"));
    // The faces' own separator, whatever the locale gives.
    LocaleConventions colons;
    // Changes the separator inside the times; the semicolon between cells stays, as csvLine() is
    // given no locale.
    colons.timeSeparator = ":";
    QCOMPARE(text(RecordText::csvLine(RecordText::cells(record.rows()[0], colons))),
             QStringLiteral("1;Bianco;0:00:06;0:04:54;0:04:54;0:05:00"));
}

void TestMoveRecord::csvQuotesACellThatHoldsASeparator()
{
    // A cell holding a semicolon or a quote is put in quotes, and quotes inside it are doubled:
    // say "x" becomes "say ""x""". Empty cells stay bare, so the three at the end leave just their
    // separators.
    QCOMPARE(text(RecordText::csvLine({"1", "a;b", "say \"x\"", "", "", ""})),
             QStringLiteral("1;\"a;b\";\"say \"\"x\"\"\";;;"));
}

void TestMoveRecord::openingSentence_data()
{
    QTest::addColumn<int>("moves");
    QTest::addColumn<QString>("sentence");
    // Zero, one and several each have their own wording in Italian: nessuna mossa, 1 mossa, 12
    // mosse.
    QTest::newRow("none") << 0 << "Tempi delle mosse, nessuna mossa registrata";
    QTest::newRow("one") << 1 << "Tempi delle mosse, 1 mossa registrata";
    QTest::newRow("several") << 12 << "Tempi delle mosse, 12 mosse registrate";
}

void TestMoveRecord::openingSentence()
{
    QFETCH(int, moves);
    QFETCH(QString, sentence);
    QCOMPARE(
        text(RecordText::openingSentence("Tempi delle mosse", static_cast<std::size_t>(moves))),
        sentence);
}

// The correction sits between the two moves, so Black's move is row 2 of the record but entry 1 of
// the PGN list. White's 294 s stays as it was when the move ended, although the correction then
// sets 200. The -4 is passed on with its sign; pgnClockText() is what turns a negative time into
// zero.
void TestMoveRecord::pgnMovesLeaveCorrectionsOut()
{
    MoveRecord record;
    record.runStateChanged(ClockEvents::RunState::Running);
    record.moveEnded(move(Side::White, 1, 6, 294, 300));
    record.corrected(correction(1, 200, 300));
    record.moveEnded(move(Side::Black, 1, 12, 200, -4));
    const std::vector<PgnClockedMove> moves = pgnClockedMoves(record);
    QCOMPARE(moves.size(), 2u);
    QCOMPARE(moves[0].leftSeconds, 294);
    QCOMPARE(moves[0].usedSeconds, 6);
    QCOMPARE(moves[1].leftSeconds, -4);
    QCOMPARE(moves[1].usedSeconds, 12);
}

QTEST_GUILESS_MAIN(TestMoveRecord)
#include "test_moverecord.moc"
