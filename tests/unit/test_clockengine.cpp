// SPDX-License-Identifier: GPL-3.0-or-later
// The clock itself: ending moves under each time control, running and stopping, new game,
// the tick with its countdown, hourglass display and time-out mark.

#include "clockfixture.h"

#include "engine/moveincrement.h"

#include <QTest>

#include <memory>
#include <optional>

namespace {
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// The expected text of a face, made by the same formatting the clock uses. It carries no sign: -60
// and 60 both read "0.01.00", so tests of a time below zero also check the colour or the words.
QString faceText(int seconds)
{
    return text(timeText(fromSeconds(seconds), LocaleConventions::italian()));
}

// The window's log of writes, in order and with repeats. Tests compare it whole to prove that
// nothing else was written, and call clearWrites() first to leave out what came before.
QStringList writesOf(const PlainMainWindow &window)
{
    QStringList list;
    for (const std::string &write : window.writes())
        list << text(write);
    return list;
}

// Times are in seconds and `player` is a face number. `move` is narrowed to 16 bits, so it must
// not go above 32767; 0 passes through unchanged, which one test uses as a move number the clock
// refuses.
ClockCorrection correctionOf(int white, int black, int move, int player)
{
    ClockCorrection correction;
    correction.remaining = {fromSeconds(white), fromSeconds(black)};
    correction.moveNumber = static_cast<std::int16_t>(move);
    correction.playerToMove = sideAt(player);
    return correction;
}

// The fields of the worked example: 2 h for 40 moves, then 1 h for 20 moves at 10 s a
// move, then 30 min to the end at 30 s a move.
void setWorkedExample(ClockFixture &fixture)
{
    // Fields 0 to 3 are the first control: hours, minutes, moves, increment. Fields 4 to 7 are the
    // second in the same order, and 8 to 10 the third, which has no number of moves because it
    // runs to the end. Field 6 counts moves after the first control, so 20 here means move 60.
    const char *fields[] = {"2", "0", "40", "0", "1", "0", "20", "10", "0", "30", "30"};
    for (int i = 0; i < 11; ++i)
        fixture.setField(i, fields[i]);
    fixture.selectMode(TimeControl::LongControl);
}

// Indexed by the player who has just moved, so entry 0, White's move, names Black as next.
const char *const MoveStatus[] = {"Mossa al Nero", "Mossa al Bianco"};
} // namespace

// Lets a whole MoveControl be a column of the afterIncrement table.
Q_DECLARE_METATYPE(MoveControl)

class TestClockEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init() and cleanup() around every row of a table, not only around each function.
    // No row sees the settings, times or writes of another.
    void init();
    void cleanup() { m_fixture.reset(); }

    void afterIncrement_data();
    void afterIncrement();
    void longControl_data();
    void longControl();
    void workedExampleGame();
    void modeAtMoveEnd_data();
    void modeAtMoveEnd();
    void rapidIncrementEveryMove();
    void pressThatDoesNothing_data();
    void pressThatDoesNothing();
    void hourglassConservesTotal_data();
    void hourglassConservesTotal();
    void hourglassReadsTheClockOncePerOperation();
    void hourglassFacesMoveApart();
    void hourglassStopCreditsWaitingPlayer();
    void hourglassSelectedWhileRunning();
    void stopAndRestart();
    void toggleInputs_data();
    void toggleInputs();
    void newGame_data();
    void newGame();
    void newGameWhileRunningDropsThePeriod();
    void resetRequest_data();
    void resetRequest();
    void timeOutOnTheZeroTicks();
    void timeOutOnBothFaces();
    void timeOutWithoutAZeroTick();
    void timeOutOfANegativeInitialTime();
    void waitingFaceIsNeverMarked();
    void twentyFourHoursIsNoTimeOut();
    void correction_data();
    void correction();
    void correctedFaceFlagsAgain_data();
    void correctedFaceFlagsAgain();
    void correctionWhileRunningChangesNothing();
    void presentState();

private:
    // These helpers reach into the fixture of the current row. f(), window() and session() give
    // references that end with the row, while state() returns a copy: one kept before an action
    // still holds the old values after it.
    ClockFixture &f() { return *m_fixture; }
    PlainMainWindow &window() { return m_fixture->window(); }
    ClockSession &session() { return m_fixture->session(); }
    ClockState state() { return m_fixture->state(); }
    // Ticks every 200 ms until the clock reads `untilMs`.
    void tickUntil(qint64 untilMs);

    std::unique_ptr<ClockFixture> m_fixture;
};

void TestClockEngine::init()
{
    // The clock is set before start(), so the program begins at a whole second, 1000 s. Tests that
    // step by 200 ms count on this: five steps make exactly one new second.
    m_fixture = std::make_unique<ClockFixture>();
    m_fixture->clock().setMilliseconds(1000000);
    m_fixture->start();
}

void TestClockEngine::tickUntil(qint64 untilMs)
{
    // Looks one step ahead, so the clock does not pass `untilMs`; it can stop up to 199 ms short
    // when the distance is not a multiple of 200.
    while (f().clock().milliseconds() + 200 <= untilMs) {
        f().clock().advanceMilliseconds(200);
        f().tick();
    }
}

namespace {

// A long control of 40 moves, then 20 more, then the rest: 10, 20 and 30 s a move, one hour
// at move 40 and half an hour at move 60.
MoveControl longControlOf(std::int32_t a, std::int32_t b)
{
    // Here both stages are move numbers counted from the start of the game, so the second is 60
    // for 20 more moves. The settings field counts them from the end of the first stage instead.
    MoveControl control;
    control.mode = TimeControl::LongControl;
    control.stages = {a, b};
    control.stageIncrement = {10, 20, 30};
    control.nextStageHours = {1, 0};
    control.nextStageMinutes = {0, 30};
    return control;
}

MoveControl rapidOf(std::int16_t increment)
{
    MoveControl control;
    control.mode = TimeControl::RapidBlitz;
    control.rapidIncrement = increment;
    return control;
}

} // namespace

// Covers the rule for the time added at the end of a move on its own, without a running clock. The
// other long-control table checks the same rule through the settings and a press.
void TestClockEngine::afterIncrement_data()
{
    QTest::addColumn<MoveControl>("control");
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("added"); // seconds

    QTest::newRow("rapid: the increment at every move") << rapidOf(5) << 1 << 5;
    QTest::newRow("rapid: the same at the highest move") << rapidOf(5) << 32767 << 5;
    QTest::newRow("rapid: a negative increment takes") << rapidOf(-3) << 7 << -3;
    QTest::newRow("long: the first stage's increment") << longControlOf(40, 60) << 1 << 10;
    // The move that ends a stage still earns that stage's increment, and the next stage's time
    // comes on top: 10 + 3600 = 3610. The new increment starts one move later.
    QTest::newRow("long: move A, its increment and the second stage's time")
        << longControlOf(40, 60) << 40 << 10 + 3600;
    QTest::newRow("long: after A, the second stage's increment")
        << longControlOf(40, 60) << 41 << 20;
    QTest::newRow("long: move B, its increment and the third stage's time")
        << longControlOf(40, 60) << 60 << 20 + 1800;
    QTest::newRow("long: after B, the third stage's increment")
        << longControlOf(40, 60) << 61 << 30;
    // With no moves between the two stages, one move ends both: 10 + 3600 + 1800 = 5410. The
    // second stage's 20 s a move is not used at all.
    QTest::newRow("long: A and B the same move, both stages' times")
        << longControlOf(40, 40) << 40 << 10 + 3600 + 1800;
    // Move 1 is already past both stage ends, so only the third increment counts and no stage time
    // is added.
    QTest::newRow("long: a move number past both stages of none") << longControlOf(0, 0) << 1 << 30;
    MoveControl hourglass;
    hourglass.mode = TimeControl::Hourglass;
    // A rapid increment is set to show that the hourglass does not read it.
    hourglass.rapidIncrement = 5;
    QTest::newRow("hourglass: nothing for the mover") << hourglass << 3 << 0;
    QTest::newRow("no mode selected: nothing") << MoveControl {} << 3 << 0;
}

void TestClockEngine::afterIncrement()
{
    QFETCH(MoveControl, control);
    QFETCH(int, move);
    QFETCH(int, added);
    const TimeValue settled = fromSeconds(100);
    // The leading `::` is needed: inside the class the plain name means this test slot, which
    // hides the free function under test.
    QCOMPARE(secondsOf(::afterIncrement(settled, control, static_cast<std::int16_t>(move))),
             100 + added);
}

// Each row gives the mover's time before, the seconds spent and the time after the press. The
// three texts replace the first control's moves and increment and the second control's number of
// moves.
void TestClockEngine::longControl_data()
{
    QTest::addColumn<int>("mover");
    QTest::addColumn<QString>("testo2");
    QTest::addColumn<QString>("testo3");
    QTest::addColumn<QString>("testo6");
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("spent");
    QTest::addColumn<int>("after");

    // Both sides follow the same rules: every case runs for White and for Black.
    auto both = [](const char *name, const char *testo2, const char *testo3, const char *testo6,
                   int move, int before, int spent, int after) {
        for (int mover : {0, 1}) {
            QTest::addRow("%s: %s", mover == 0 ? "white" : "black", name)
                << mover << testo2 << testo3 << testo6 << move << before << spent << after;
        }
    };
    both("move 1, 6 min 20 s", "40", "0", "20", 1, 7200, 380, 6820);
    both("move 1, 2 min", "40", "0", "20", 1, 7200, 120, 7080);
    both("move 39, first control", "40", "0", "20", 39, 600, 60, 540);
    // The time spent is taken first, then the next control's hour is added: 310 - 60 + 0 + 3600 =
    // 3850.
    both("move 40 from 0.05.10, one hour more", "40", "0", "20", 40, 310, 60, 3850);
    both("move 41, second control", "40", "0", "20", 41, 600, 60, 550);
    both("move 59", "40", "0", "20", 59, 600, 60, 550);
    // Both the second control's increment and the third's half hour arrive here: 180 - 60 + 10 +
    // 1800 = 1930.
    both("move 60 settles at 0.02.00", "40", "0", "20", 60, 180, 60, 1930);
    both("move 61, third control", "40", "0", "20", 61, 600, 60, 570);
    both("move 500", "40", "0", "20", 500, 600, 60, 570);
    both("highest move number", "40", "0", "20", 32767, 600, 60, 570);
    // A player already past the flag still gets the increment: -10 - 0 + 30 = 20.
    both("minus 10 s plus 30 s", "40", "0", "20", 61, -10, 0, 20);
    // The debt is carried into the next control and not forgiven: 10 - 30 + 3600 = 3580, not 3600.
    both("ran past zero on move 40", "40", "0", "20", 40, 10, 30, 3580);
    both("increment 30 on move 1", "40", "30", "20", 1, 600, 60, 570);
    both("increment 30 on move 40", "40", "30", "20", 40, 600, 60, 4170);
    both("increment 30 ends after move 40", "40", "30", "20", 41, 600, 60, 550);
    // A + 20.5 rounds half to even: 60.5 gives 60, 61.5 gives 62.
    both("A 40, 20,5: move 60 ends the second control", "40", "0", "20,5", 60, 600, 60, 2350);
    // The field takes a decimal comma. The sum is rounded after A is added, so the same 20,5 makes
    // the second control 20 moves long when A is 40 and 21 when A is 41.
    both("A 40, 20,5: move 61 is in the third", "40", "0", "20,5", 61, 600, 60, 570);
    both("A 41, 20,5: move 41 ends the first control", "41", "0", "20,5", 41, 600, 60, 4140);
    both("A 41, 20,5: move 61 is still in the second", "41", "0", "20,5", 61, 600, 60, 550);
    both("A 41, 20,5: move 62 ends the second control", "41", "0", "20,5", 62, 600, 60, 2350);
    both("A 41, 20,5: move 63 is in the third", "41", "0", "20,5", 63, 600, 60, 570);
    // B = A: at move A the second and third controls' times arrive together.
    both("B = A: move 39", "40", "0", "0", 39, 600, 60, 540);
    // 600 - 60 + 3600 + 1800 = 5940. The first control's increment is 0 in this row, and the
    // second's 10 s is skipped since no move belongs to that control.
    both("B = A: move 40 gets both controls", "40", "0", "0", 40, 600, 60, 5940);
    both("B = A: move 41 is in the third", "40", "0", "0", 41, 600, 60, 570);
}

// Ends one move through the whole path, from settings fields to faces, and checks the stored
// state, what the window shows and the exact order of the writes.
void TestClockEngine::longControl()
{
    QFETCH(int, mover);
    QFETCH(QString, testo2);
    QFETCH(QString, testo3);
    QFETCH(QString, testo6);
    QFETCH(int, move);
    QFETCH(int, before);
    QFETCH(int, spent);
    QFETCH(int, after);

    setWorkedExample(f());
    // The worked example must come first: it writes all eleven fields and would overwrite these
    // three.
    f().setField(2, testo2.toStdString());
    f().setField(3, testo3.toStdString());
    f().setField(6, testo6.toStdString());
    const int opponent = 1 - mover;
    f().startRunningAt(mover, move, before);
    f().advanceSeconds(spent);
    f().press(mover);

    QCOMPARE(secondsOf(state().TempoResiduo[sideAt(mover)]), after);
    // Outside the hourglass the opponent's stored time stays at the 5 minutes it had.
    QCOMPARE(secondsOf(state().TempoResiduo[sideAt(opponent)]), 300);
    QCOMPARE(text(window().faceText(mover)), faceText(after));
    QCOMPARE(text(window().statusText()), QString::fromLatin1(MoveStatus[mover]));
    QCOMPARE(state().TurnoBianco, mover == 1);
    QVERIFY(!state().InPausa);
    // The opponent's period starts at the whole second of the press, the same one that closed the
    // mover's, so no time falls between the two.
    QCOMPARE(state().InizioTurno, fromSeconds(static_cast<double>(f().clock().wholeSeconds())));
    // The white background marks the player to move, so the two faces swap colours at every move.
    QCOMPARE(window().faceBackColor(opponent), Colors::White);
    QCOMPARE(window().faceBackColor(mover), Colors::ButtonFace);
    // A move number covers one move of each player, so it rises after Black's move only. It stops
    // at 32767, the highest value its 16-bit field can hold.
    const int next = mover == 0 ? move : std::min(move + 1, 32767);
    QCOMPARE(int {state().NumeroMossa}, next);

    // Outside the hourglass the opponent's face keeps its text; the move number is
    // written after Black's move only.
    QStringList expected {QStringLiteral("back 0 ")
                              + text((opponent == 0 ? Colors::White : Colors::ButtonFace).text()),
                          QStringLiteral("back 1 ")
                              + text((opponent == 1 ? Colors::White : Colors::ButtonFace).text()),
                          QStringLiteral("text %1 ").arg(mover) + faceText(after),
                          QStringLiteral("status ") + QString::fromLatin1(MoveStatus[mover])};
    if (mover == 1)
        expected << QStringLiteral("move %1").arg(next);
    QCOMPARE(writesOf(window()), expected);
}

void TestClockEngine::workedExampleGame()
{
    // Follows a short game in the order a player sees it: new game, start, White's move, a tick on
    // Black's time, Black's move.
    setWorkedExample(f());
    session().NuovaPartita();
    QCOMPARE(text(window().faceText(0)), QStringLiteral("2.00.00"));
    QCOMPARE(text(window().faceText(1)), QStringLiteral("2.00.00"));
    QCOMPARE(text(window().statusText()), QStringLiteral("Nuova partita a tempo lungo"));

    session().CambiaPausa();
    // 2.00.00 less 6 min 20 s is 1.53.40. Move 1 earns no increment, as the first control's is 0.
    f().advanceSeconds(6 * 60 + 20);
    f().press(0);
    QCOMPARE(text(window().faceText(0)), QStringLiteral("1.53.40"));
    QCOMPARE(text(window().statusText()), QStringLiteral("Mossa al Nero"));
    QCOMPARE(window().faceBackColor(1), Colors::White);
    QCOMPARE(text(window().moveNumberText()), QStringLiteral("1"));

    // After the press the ticks count Black's time only; White's face keeps the text the press
    // gave it.
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(text(window().faceText(1)), QStringLiteral("1.59.59"));
    QCOMPARE(text(window().faceText(0)), QStringLiteral("1.53.40"));

    // With the second before the tick this makes 120 s. The tick settled nothing, so the press
    // takes all of it from 2.00.00 and leaves 1.58.00.
    f().advanceSeconds(119);
    f().press(1);
    QCOMPARE(text(window().faceText(1)), QStringLiteral("1.58.00"));
    QCOMPARE(text(window().statusText()), QStringLiteral("Mossa al Bianco"));
    QCOMPARE(text(window().moveNumberText()), QStringLiteral("2"));
    QCOMPARE(window().faceBackColor(0), Colors::White);
    QCOMPARE(window().faceBackColor(1), Colors::ButtonFace);
}

// Mode numbers are 0 long control, 1 rapid, 2 hourglass; -1 stands for none selected. White starts
// each row at 300 s and spends 10, so 290 is the time before any increment.
void TestClockEngine::modeAtMoveEnd_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("testo12");
    QTest::addColumn<int>("moverAfter");
    QTest::addColumn<int>("opponentAfter");

    QTest::newRow("rapid, 5 s") << 1 << "5" << 295 << 300;
    QTest::newRow("rapid, no increment") << 1 << "0" << 290 << 300;
    QTest::newRow("rapid, 99 s add up") << 1 << "99" << 389 << 300;
    // Field 12, the rapid increment, is set to 5 here as well and must not count: White's 10 s go
    // to Black and nothing is added.
    QTest::newRow("hourglass, the time flows over") << 2 << "5" << 290 << 310;
    QTest::newRow("no mode: settled, nothing added") << -1 << "5" << 290 << 300;
    // A negative increment that takes the mover below zero: shown past the flag, not as
    // time left; one that leaves time stays black.
    QTest::newRow("rapid, an increment below the time left") << 1 << "-400" << -110 << 300;
    QTest::newRow("rapid, a negative increment within it") << 1 << "-200" << 90 << 300;
}

void TestClockEngine::modeAtMoveEnd()
{
    QFETCH(int, mode);
    QFETCH(QString, testo12);
    QFETCH(int, moverAfter);
    QFETCH(int, opponentAfter);

    f().setField(12, testo12.toStdString());
    if (mode < 0)
        f().options().clearOptions();
    else
        f().selectMode(mode);
    f().startRunningAt(0, 1, 300);
    f().advanceSeconds(10);
    f().press(0);

    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), moverAfter);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), opponentAfter);
    QCOMPARE(text(window().faceText(0)), faceText(moverAfter));
    QCOMPARE(text(window().faceText(1)), faceText(opponentAfter));
    // Only the hourglass changes the opponent's time at a move end, and it writes that face before
    // all else. In the other modes the first write is a background colour.
    QCOMPARE(window().writes().front() == "text 1 " + window().faceText(1), mode == 2);
    // No tick runs in this test, so the press itself has to colour the face red when the time ends
    // below zero.
    QCOMPARE(window().faceForeColor(0), moverAfter < 0 ? Colors::Red : Colors::Black);
    QVERIFY(!state().TurnoBianco);
    QCOMPARE(text(window().statusText()), QStringLiteral("Mossa al Nero"));
}

// The increment also counts when a move takes no time. White ends at 300 + 2 + 5 + 3 = 310 and
// Black at 300 - 5 - 2 + 4 = 297.
void TestClockEngine::rapidIncrementEveryMove()
{
    f().setField(12, "5");
    session().NuovaPartita();
    session().CambiaPausa();
    int expected[2] = {300, 300};
    const int spent[] = {3, 10, 0, 7, 2, 1};
    for (int move = 0; move < 6; ++move) {
        const int face = move % 2;
        f().advanceSeconds(spent[move]);
        f().press(face);
        expected[face] += 5 - spent[move];
        QCOMPARE(secondsOf(state().TempoResiduo[sideAt(face)]), expected[face]);
        QCOMPARE(text(window().faceText(face)), faceText(expected[face]));
    }
    // Six presses are three full moves, so the game stands at move 4.
    QCOMPARE(int {state().NumeroMossa}, 4);
    QCOMPARE(text(window().moveNumberText()), QStringLiteral("4"));

    // A field edited in the open dialog counts from the next move on.
    f().setField(12, "3");
    // White, at 310, spends 4 s and gets the new 3: 309. The increment is read at the end of the
    // move, not kept from the start of the game.
    f().advanceSeconds(4);
    f().press(0);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), expected[0] - 4 + 3);
}

// Labels 0 and 1 are the faces and 7 is the start and stop button, so 7 is left out here. The
// remaining labels and numbers outside the range must be ignored without any write.
void TestClockEngine::pressThatDoesNothing_data()
{
    QTest::addColumn<int>("state"); // 0 stopped, 1 White runs, 2 Black runs
    QTest::addColumn<int>("indice");

    QTest::newRow("stopped, white face") << 0 << 0;
    QTest::newRow("stopped, black face") << 0 << 1;
    QTest::newRow("white runs, black face") << 1 << 1;
    QTest::newRow("black runs, white face") << 2 << 0;
    for (int indice : {2, 3, 4, 5, 6, 8, 9}) {
        QTest::addRow("stopped, label %d", indice) << 0 << indice;
        QTest::addRow("white runs, label %d", indice) << 1 << indice;
        QTest::addRow("black runs, label %d", indice) << 2 << indice;
    }
    // The two extremes are the limits of a 16-bit index.
    for (int indice : {-1, 10, 32767, -32768})
        QTest::addRow("white runs, index %d", indice) << 1 << indice;
}

void TestClockEngine::pressThatDoesNothing()
{
    QFETCH(int, state);
    QFETCH(int, indice);

    // States 1 and 2 become faces 0 and 1. The clock runs from 250 s at move 7, values a wrongly
    // accepted press would change.
    if (state != 0)
        f().startRunningAt(state - 1, 7, 250);
    // With 30 s gone, a press that settled the period would show in the stored time and in the
    // start of the turn, even if it wrote nothing.
    f().advanceSeconds(30);
    const ClockState before = f().state();
    window().clearWrites();
    f().press(indice);

    QCOMPARE(writesOf(window()), QStringList());
    QCOMPARE(f().state().InPausa, before.InPausa);
    QCOMPARE(f().state().TurnoBianco, before.TurnoBianco);
    QCOMPARE(f().state().InizioTurno, before.InizioTurno);
    QCOMPARE(f().state().TempoResiduo, before.TempoResiduo);
    QCOMPARE(f().state().NumeroMossa, before.NumeroMossa);
}

// Time is charged by whole seconds of the clock, not by the length of the period: 800 ms within
// one second cost 0, while the 1 ms from 999 to 1000 costs 1.
void TestClockEngine::hourglassConservesTotal_data()
{
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("pressMs");
    QTest::addColumn<int>("cost");

    QTest::newRow("within a second") << qint64(100) << qint64(900) << 0;
    QTest::newRow("across a boundary by 1 ms") << qint64(999) << qint64(1000) << 1;
    QTest::newRow("short, across a boundary") << qint64(900) << qint64(1100) << 1;
    QTest::newRow("a minute") << qint64(0) << qint64(60000) << 60;
}

// One reading settles the mover and credits the opponent, so no second is lost or made.
void TestClockEngine::hourglassConservesTotal()
{
    QFETCH(qint64, startMs);
    QFETCH(qint64, pressMs);
    QFETCH(int, cost);

    f().selectMode(TimeControl::Hourglass);
    f().setField(13, "5");
    session().NuovaPartita();
    QCOMPARE(text(window().statusText()), QStringLiteral("Nuova partita con la clessidra"));
    // The clock is set back to a small value while stopped, so no period spans the jump.
    f().clock().setMilliseconds(startMs);
    session().CambiaPausa();
    f().clock().setMilliseconds(pressMs);
    f().press(0);

    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 300 - cost);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), 300 + cost);
    QCOMPARE(text(window().faceText(0)), faceText(300 - cost));
    QCOMPARE(text(window().faceText(1)), faceText(300 + cost));
}

// A clock that moves a second at every reading: a move end, a stop or a tick that read it
// twice would make or lose a second between the two players.
void TestClockEngine::hourglassReadsTheClockOncePerOperation()
{
    // The total of an hourglass is fixed at 2 × 300 = 600 s, which gives a simple check after
    // every operation.
    f().selectMode(TimeControl::Hourglass);
    f().setField(13, "5");
    session().NuovaPartita();
    // Set only after the new game, so it affects just the operations under test. With two readings
    // in one operation, the seconds taken from one player would differ from those given to the
    // other.
    f().clock().setAdvancePerReading(1000);
    auto shownTotal = [&] {
        // Reads the time back from the text h.mm.ss. Without a sign in the text this holds only
        // while both faces are above zero, as they are in this test.
        const auto seconds = [&](int face) {
            const QStringList parts = text(window().faceText(face)).split(QLatin1Char('.'));
            return parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
        };
        return seconds(0) + seconds(1);
    };
    session().CambiaPausa();
    for (int step = 0; step < 3; ++step) {
        f().advanceSeconds(3);
        f().tick();
        QCOMPARE(shownTotal(), 600);
        // The label is that of the player to move at that moment, as a press on the other face
        // would be ignored.
        f().press(ClockEngine::faceLabel(state().sideToMove()));
        QCOMPARE(secondsOf(state().TempoResiduo[Side::White] + state().TempoResiduo[Side::Black]),
                 600);
        QCOMPARE(shownTotal(), 600);
    }
    f().advanceSeconds(2);
    session().CambiaPausa();
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White] + state().TempoResiduo[Side::Black]), 600);
    // Shows that time did flow: a clock that never charged anyone would also keep the total at
    // 600.
    QVERIFY(secondsOf(state().TempoResiduo[Side::White]) < 300);
}

void TestClockEngine::hourglassFacesMoveApart()
{
    f().selectMode(TimeControl::Hourglass);
    f().setField(13, "5");
    session().NuovaPartita();
    session().CambiaPausa();
    f().advanceSeconds(3);
    f().tick();
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.04.57"));
    QCOMPARE(text(window().faceText(1)), QStringLiteral("0.05.03"));
    // The tick only shows: the stored times stay as they were.
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 300);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), 300);

    // The period is 3 + 4 = 7 s in all, which leaves White 293 and Black 307. Two seconds later
    // Black shows 305 and White 295.
    f().advanceSeconds(4);
    f().press(0);
    f().advanceSeconds(2);
    f().tick();
    QCOMPARE(text(window().faceText(1)), QStringLiteral("0.05.05"));
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.04.55"));
    f().advanceSeconds(1);
    f().press(1);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White])
                 + secondsOf(state().TempoResiduo[Side::Black]),
             600);
    // Black's period was 3 s, so White gets back 293 + 3 = 296.
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 296);
}

void TestClockEngine::hourglassStopCreditsWaitingPlayer()
{
    f().selectMode(TimeControl::Hourglass);
    f().setField(13, "5");
    session().NuovaPartita();
    session().CambiaPausa();
    // 3900 ms are 3 whole seconds. The further 200 ms cross into the fourth, so the stop settles a
    // second that no tick had shown.
    f().clock().advanceMilliseconds(3900);
    f().tick();
    QCOMPARE(text(window().faceText(1)), QStringLiteral("0.05.03"));
    window().clearWrites();
    // The stop credits the waiting clock on the same reading that settles the running one.
    f().clock().advanceMilliseconds(200);
    session().CambiaPausa();
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 296);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), 304);
    // The stop stores 296 and 304 but writes no face: the faces go on showing the 3 s of the last
    // tick until the clock runs again.
    QCOMPARE(writesOf(window()),
             (QStringList {"button GIOCA", "menu Gioca", "status Orologio: fermato"}));

    f().advanceSeconds(60);
    f().tick();
    // A tick on a stopped clock adds nothing to the three writes of the stop, and the minute that
    // passes is charged to nobody.
    QCOMPARE(writesOf(window()).size(), 3);
    session().CambiaPausa();
    f().advanceSeconds(1);
    f().tick();
    // Nothing the waiting face showed before the stop is lost.
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.04.55"));
    QCOMPARE(text(window().faceText(1)), QStringLiteral("0.05.05"));
    // The period since the restart is 1 + 2 = 3 s: 296 - 3 = 293 and 304 + 3 = 307.
    f().advanceSeconds(2);
    f().press(0);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 293);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), 307);
}

void TestClockEngine::hourglassSelectedWhileRunning()
{
    session().CambiaPausa();
    f().advanceSeconds(2);
    f().tick();
    // In rapid play a tick writes the running face only; the waiting face's time cannot change.
    QCOMPARE(writesOf(window()).filter(QStringLiteral("text 1")), QStringList());
    f().selectMode(TimeControl::Hourglass);
    // The mode is read at each tick, and the hourglass shows the whole running period: 2 s before
    // the change and 1 after it give Black 3 s.
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(text(window().faceText(1)), QStringLiteral("0.05.03"));
    // Another mode stops the updates; face 1 keeps its last text and no stored time moved.
    f().selectMode(TimeControl::RapidBlitz);
    window().clearWrites();
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(writesOf(window()), QStringList {"text 0 0.04.56"});
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), 300);
}

void TestClockEngine::stopAndRestart()
{
    session().CambiaPausa();
    QCOMPARE(text(window().runStopCaption()), QStringLiteral("STOP"));
    QCOMPARE(text(window().pauseMenuCaption()), QStringLiteral("Stop"));
    QCOMPARE(text(window().statusText()), QStringLiteral("Orologio: in moto"));
    // Fifty ticks of 200 ms, just 10 s. None of them changes the stored time; the stop below takes
    // all 10 at once.
    tickUntil(f().clock().milliseconds() + 10000);
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.04.50"));
    window().clearWrites();
    session().CambiaPausa();
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 290);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), 300);
    // A stop writes no face: each keeps what the last tick wrote.
    QCOMPARE(writesOf(window()),
             (QStringList {"button GIOCA", "menu Gioca", "status Orologio: fermato"}));

    window().clearWrites();
    // Time that passes while stopped is lost to both players: the next start opens a period at the
    // current second.
    tickUntil(f().clock().milliseconds() + 100000);
    QCOMPARE(writesOf(window()), QStringList());
    session().CambiaPausa();
    f().advanceSeconds(5);
    f().tick();
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.04.45"));
    QVERIFY(state().TurnoBianco);

    // Two toggles in the same second settle nothing.
    session().CambiaPausa();
    session().CambiaPausa();
    session().CambiaPausa();
    // Three toggles from running end in a stop. The first settles the 5 s, 290 - 5 = 285, and the
    // other two find no whole second to take.
    QVERIFY(state().InPausa);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 285);
    QCOMPARE(text(window().runStopCaption()), QStringLiteral("GIOCA"));
}

// The three ways to start and stop must give the same state and the same writes.
void TestClockEngine::toggleInputs_data()
{
    QTest::addColumn<int>("input"); // 0 CambiaPausa, 1 Etichetta(7), 2 space bar
    QTest::newRow("CambiaPausa") << 0;
    QTest::newRow("Etichetta(7)") << 1;
    QTest::newRow("space bar") << 2;
}

void TestClockEngine::toggleInputs()
{
    QFETCH(int, input);
    auto toggle = [&] {
        if (input == 0)
            session().CambiaPausa();
        else if (input == 1)
            f().press(7);
        else
            f().keyPress(32);
    };
    window().clearWrites();
    toggle();
    QVERIFY(!state().InPausa);
    f().advanceSeconds(3);
    toggle();
    QVERIFY(state().InPausa);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 297);
    QCOMPARE(writesOf(window()),
             (QStringList {"button STOP", "menu Stop", "status Orologio: in moto", "button GIOCA",
                           "menu Gioca", "status Orologio: fermato"}));
    // Index 7 toggles while the clock runs as well, with Black to move.
    toggle();
    // White's press passes the turn to Black, so the stop that follows has Black's clock running.
    f().press(0);
    QVERIFY(!state().TurnoBianco);
    toggle();
    QVERIFY(state().InPausa);
}

// Fields 0 and 1 are the long control's hours and minutes, 11 the rapid minutes, 13 the hourglass
// minutes. Several rows also fill a field of another mode, which must have no effect on the
// initial time.
void TestClockEngine::newGame_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fields"); // "index=text" pairs
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("initial");

    for (bool running : {false, true}) {
        const char *when = running ? "while running" : "stopped";
        QTest::addRow("long, 2 h 30, %s", when)
            << 0 << "0=2 1=30 4=1 5=15 11=7" << running << "Nuova partita a tempo lungo" << 9000;
        QTest::addRow("rapid, 5 min, %s", when)
            << 1 << "11=5 0=3" << running << "Nuova partita rapid / blitz" << 300;
        QTest::addRow("rapid, 99 min, %s", when)
            << 1 << "11=99" << running << "Nuova partita rapid / blitz" << 5940;
        QTest::addRow("hourglass, 3 min, %s", when)
            << 2 << "13=3 11=9" << running << "Nuova partita con la clessidra" << 180;
    }
    QTest::newRow("long, minutes add up")
        << 0 << "0=0 1=75" << false << "Nuova partita a tempo lungo" << 4500;
    // Fields below zero are taken as they are; a time below zero is shown as a face past its
    // flag, never as time left, and zero stays a plain black face.
    QTest::newRow("long, all zeros")
        << 0 << "0=0 1=0" << false << "Nuova partita a tempo lungo" << 0;
    // Hours and minutes are added as they stand: -3600 + 4500 = 900, time left and a black face.
    QTest::newRow("long, a negative hour with minutes to spare")
        << 0 << "0=-1 1=75" << false << "Nuova partita a tempo lungo" << 900;
    QTest::newRow("long, minutes below the hours")
        << 0 << "0=1 1=-90" << false << "Nuova partita a tempo lungo" << -1800;
    QTest::newRow("rapid, minus 5 min")
        << 1 << "11=-5" << false << "Nuova partita rapid / blitz" << -300;
    // The lowest 16-bit value in minutes makes -1966080 s, far outside 16 bits, so the seconds
    // need a wider type.
    QTest::newRow("rapid, lowest field")
        << 1 << "11=-32768" << true << "Nuova partita rapid / blitz" << -32768 * 60;
    QTest::newRow("hourglass, minus 3 min")
        << 2 << "13=-3" << true << "Nuova partita con la clessidra" << -180;
}

void TestClockEngine::newGame()
{
    QFETCH(int, mode);
    QFETCH(QString, fields);
    QFETCH(bool, running);
    QFETCH(QString, status);
    QFETCH(int, initial);

    for (const QString &pair : fields.split(QLatin1Char(' '))) {
        const QStringList parts = pair.split(QLatin1Char('='));
        f().setField(parts[0].toInt(), parts[1].toStdString());
    }
    f().selectMode(mode);
    // Brings the game to move 2 with Black to move and a period open, so that turn, number, times
    // and run state all have something to reset.
    if (running) {
        session().CambiaPausa();
        f().advanceSeconds(20);
        f().press(0);
        f().advanceSeconds(5);
        f().press(1);
        f().advanceSeconds(7);
        f().press(0);
        f().advanceSeconds(2);
        f().tick();
    }
    window().clearWrites();
    session().NuovaPartita();

    QVERIFY(state().InPausa);
    QVERIFY(state().TurnoBianco);
    QCOMPARE(int {state().NumeroMossa}, 1);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), initial);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::Black]), initial);
    const QString shown = faceText(initial);
    // The colours are reset before the texts are written. Red comes after the text of its own
    // face, so a time below zero ends red although its face was first set to black.
    QStringList expected {"move 1",
                          "button GIOCA",
                          "menu Gioca",
                          "status " + status,
                          "back 0 &H00FFFFFF&",
                          "fore 0 &H00000000&",
                          "back 1 &H8000000F&",
                          "fore 1 &H00000000&",
                          "text 0 " + shown};
    if (initial < 0)
        expected << "fore 0 &H000000FF&";
    expected << "text 1 " + shown;
    if (initial < 0)
        expected << "fore 1 &H000000FF&";
    QCOMPARE(writesOf(window()), expected);
    // A start right after counts White down from the initial time at move 1; a time at or
    // below zero has its flag fall at the first tick.
    session().CambiaPausa();
    window().clearWrites();
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(text(window().faceText(0)), faceText(initial - 1));
    QCOMPARE(text(window().moveNumberText()), QStringLiteral("1"));
    QCOMPARE(window().faceForeColor(0), initial <= 1 ? Colors::Red : Colors::Black);
    QCOMPARE(window().faceForeColor(1), initial < 0 ? Colors::Red : Colors::Black);
    // "Tempo!" is written by the tick, not by the new game, even when the faces are red from the
    // start.
    QCOMPARE(writesOf(window()).contains(QStringLiteral("status Tempo!")), initial <= 1);
}

void TestClockEngine::newGameWhileRunningDropsThePeriod()
{
    // No mode selected: the times stay as they are, the faces are rewritten anyway and the
    // status keeps its text.
    session().CambiaPausa();
    // These 30 s would leave White at 270 if the new game settled the open period.
    f().advanceSeconds(30);
    f().options().clearOptions();
    window().clearWrites();
    session().NuovaPartita();
    QVERIFY(state().InPausa);
    // The running period is dropped, not settled.
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 300);
    QCOMPARE(writesOf(window()).filter(QStringLiteral("status")), QStringList());
    QCOMPARE(text(window().statusText()), QStringLiteral("Orologio: in moto"));
    QCOMPARE(writesOf(window()).filter(QStringLiteral("text ")),
             (QStringList {"text 0 0.05.00", "text 1 0.05.00"}));
}

// A new game is requested by putting exactly two blanks in the options slot, which the clock looks
// at on its tick. Other contents are left in place and the tick goes on as usual.
void TestClockEngine::resetRequest_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("newGame");

    QTest::newRow("two blanks, running") << "  " << true << true;
    QTest::newRow("two blanks, stopped") << "  " << false << true;
    QTest::newRow("one blank") << " " << true << false;
    QTest::newRow("empty") << "" << true << false;
    QTest::newRow("three blanks") << "   " << true << false;
}

void TestClockEngine::resetRequest()
{
    QFETCH(QString, slot);
    QFETCH(bool, running);
    QFETCH(bool, newGame);

    // Seven minutes differ from the 5 the clock starts with, so a new game can be told from an
    // untouched one: 420 s against 300.
    f().setField(11, "7");
    if (running)
        session().CambiaPausa();
    f().advanceSeconds(12);
    f().signalSlots().setOptionsSlot(slot.toStdString());
    window().clearWrites();
    f().tick();

    if (!newGame) {
        QCOMPARE(text(f().signalSlots().optionsSlot()), slot);
        // The tick did its normal work: 300 - 12 = 288 s, shown as 0.04.48.
        QCOMPARE(writesOf(window()), QStringList {"text 0 0.04.48"});
        return;
    }
    // The request is emptied once served, or every following tick would start another game.
    QCOMPARE(text(f().signalSlots().optionsSlot()), QString());
    QVERIFY(state().InPausa);
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 420);
    // That tick shows no countdown; the next one finds the clock stopped.
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.07.00"));
    QCOMPARE(text(window().statusText()), QStringLiteral("Nuova partita rapid / blitz"));
    window().clearWrites();
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(writesOf(window()), QStringList());
}

// Follows one flag through all its stages: the last second, the zero second with its repeated
// mark, the overrun, and the end of the move after it.
void TestClockEngine::timeOutOnTheZeroTicks()
{
    f().setField(12, "5");
    f().startRunningAt(0, 1, 3);
    const qint64 start = f().clock().milliseconds();
    // At 2800 ms only 2 whole seconds have passed, so the face still shows 1 and stays black.
    tickUntil(start + 2800);
    QCOMPARE(window().faceForeColor(0), Colors::Black);
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.00.01"));
    window().clearWrites();

    // Each tick that reads 0.00.00 marks the face and writes "Tempo!" again.
    for (int tick = 0; tick < 5; ++tick) {
        f().clock().advanceMilliseconds(200);
        f().tick();
        // The log is not cleared between ticks, so it grows by three writes each time. The five
        // ticks at 3000 to 3800 ms all read zero.
        QCOMPARE(window().writes().size(), std::size_t(3) * (tick + 1));
    }
    QCOMPARE(writesOf(window()).mid(0, 3),
             (QStringList {"text 0 0.00.00", "fore 0 &H000000FF&", "status Tempo!"}));
    // In words, the zero of a fallen flag is no time left.
    QCOMPARE(text(window().faceWords(0)), QStringLiteral("Bianco: tempo scaduto"));
    QCOMPARE(text(window().faceWords(1)), QStringLiteral("Nero 5 minuti"));

    // Later ticks show the overrun and write nothing else; the clock runs on.
    window().clearWrites();
    // The ticks from 4000 to 4800 ms show one second past the flag, five times; the one at 5000
    // shows two.
    tickUntil(start + 5000);
    QCOMPARE(writesOf(window()),
             (QStringList {"text 0 0.00.01", "text 0 0.00.01", "text 0 0.00.01", "text 0 0.00.01",
                           "text 0 0.00.01", "text 0 0.00.02"}));
    QVERIFY(!state().InPausa);
    QCOMPARE(text(window().statusText()), QStringLiteral("Tempo!"));
    QCOMPARE(text(window().faceWords(0)), QStringLiteral("Bianco: tempo scaduto da 2 secondi"));

    // The player can still end the move; the increment lifts the time but not the mark.
    f().press(0);
    // 3 - 5 + 5 = 3. The colour is not worked out again from the new time, so a face can be red
    // with time left.
    QCOMPARE(secondsOf(state().TempoResiduo[Side::White]), 3);
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.00.03"));
    QCOMPARE(text(window().faceWords(0)), QStringLiteral("Bianco 3 secondi"));
    QCOMPARE(window().faceForeColor(0), Colors::Red);
    QCOMPARE(writesOf(window()).filter(QStringLiteral("fore")), QStringList());
}

void TestClockEngine::timeOutOnBothFaces()
{
    // White has 1 s and Black 2, so both flags fall within one move each.
    session().applyCorrection(correctionOf(1, 2, 1, 0));
    session().CambiaPausa();
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(window().faceForeColor(0), Colors::Red);
    f().advanceSeconds(2);
    f().press(0);
    // Black's 2 s are used up exactly, so the tick reads zero and marks the second face. White's
    // stays red although it is now the waiting one.
    f().advanceSeconds(2);
    f().tick();
    QCOMPARE(window().faceForeColor(0), Colors::Red);
    QCOMPARE(window().faceForeColor(1), Colors::Red);
    QCOMPARE(text(window().statusText()), QStringLiteral("Tempo!"));

    // A new game is what clears both marks and puts the white background back on White's face.
    session().NuovaPartita();
    QCOMPARE(window().faceForeColor(0), Colors::Black);
    QCOMPARE(window().faceForeColor(1), Colors::Black);
    QCOMPARE(window().faceBackColor(0), Colors::White);
    QCOMPARE(window().faceBackColor(1), Colors::ButtonFace);
}

void TestClockEngine::timeOutWithoutAZeroTick()
{
    f().startRunningAt(0, 1, 3);
    const qint64 start = f().clock().milliseconds();
    f().clock().setMilliseconds(start + 2800);
    f().tick();
    QCOMPARE(window().faceForeColor(0), Colors::Black);
    // The event loop was held up through the whole zero second.
    window().clearWrites();
    // 4 whole seconds have passed, so the time goes from 1 straight to -1. The flag must fall on
    // any reading at or below zero, not only on an exact zero.
    f().clock().setMilliseconds(start + 4500);
    f().tick();
    QCOMPARE(writesOf(window()),
             (QStringList {"text 0 0.00.01", "fore 0 &H000000FF&", "status Tempo!"}));
    window().clearWrites();
    f().clock().setMilliseconds(start + 4700);
    f().tick();
    f().clock().setMilliseconds(start + 6000);
    f().tick();
    // With the mark already set, later ticks past zero write the text only.
    QCOMPARE(writesOf(window()), (QStringList {"text 0 0.00.01", "text 0 0.00.03"}));
}

void TestClockEngine::timeOutOfANegativeInitialTime()
{
    f().setField(11, "-1");
    session().NuovaPartita();
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.01.00"));
    session().CambiaPausa();
    window().clearWrites();
    // After 200 ms no whole second has passed, so the face still reads one minute, but that minute
    // lies below zero and the first tick flags it.
    f().clock().advanceMilliseconds(200);
    f().tick();
    QCOMPARE(writesOf(window()),
             (QStringList {"text 0 0.01.00", "fore 0 &H000000FF&", "status Tempo!"}));
    window().clearWrites();
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(writesOf(window()), QStringList {"text 0 0.01.01"});

    // A new game clears the mark, so the same time is flagged again in the next game.
    session().NuovaPartita();
    session().CambiaPausa();
    window().clearWrites();
    // The tick comes without any time passing: being below zero is enough. The face is red from
    // the new game already, and the colour is written all the same.
    f().tick();
    QCOMPARE(writesOf(window()).filter(QStringLiteral("fore")), QStringList {"fore 0 &H000000FF&"});
}

void TestClockEngine::waitingFaceIsNeverMarked()
{
    f().setField(13, "5");
    for (int mode : {TimeControl::RapidBlitz, TimeControl::Hourglass}) {
        f().selectMode(mode);
        session().NuovaPartita();
        // The present state serves as a template, so only Black's time changes and White stays the
        // player to move.
        ClockCorrection overrun = session().presentState();
        overrun.remaining[Side::Black] = fromSeconds(-5);
        session().applyCorrection(overrun);
        const OleColor shown = window().faceForeColor(1);
        session().CambiaPausa();
        window().clearWrites();
        // In the hourglass Black's face is rewritten as its time rises from -5 to -2, and still no
        // tick may touch its colour.
        tickUntil(f().clock().milliseconds() + 3000);
        QCOMPARE(writesOf(window()).filter(QStringLiteral("fore")), QStringList());
        QCOMPARE(window().faceForeColor(1), shown);
        session().CambiaPausa();
    }
}

void TestClockEngine::twentyFourHoursIsNoTimeOut()
{
    // A full day must be shown as 24 hours and not wrap round to 0.00.00, the reading that makes a
    // flag fall.
    f().setField(0, "24");
    f().selectMode(TimeControl::LongControl);
    session().NuovaPartita();
    QCOMPARE(text(window().faceText(0)), QStringLiteral("24.00.00"));
    session().CambiaPausa();
    window().clearWrites();
    f().clock().advanceMilliseconds(200);
    f().tick();
    QCOMPARE(writesOf(window()), QStringList {"text 0 24.00.00"});
    f().advanceSeconds(1);
    f().tick();
    QCOMPARE(text(window().faceText(0)), QStringLiteral("23.59.59"));
    QCOMPARE(window().faceForeColor(0), Colors::Black);
}

void TestClockEngine::correction_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("flagged"); // the face run past its flag before the correction, or -1
    QTest::addColumn<int>("white");
    QTest::addColumn<int>("black");
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("spent"); // by the player to move, who then ends the move
    QTest::addColumn<int>("moverAfter");
    QTest::addColumn<int>("opponentAfter");

    // Rapid with 5 s a move; the long control of the worked example, whose first control
    // ends at move 40 with an hour more, and whose second gives 10 s a move.
    QTest::newRow("a minute given back to White")
        << 1 << -1 << 300 << 240 << 7 << 0 << 10 << 295 << 240;
    QTest::newRow("+2 min to Black, White to move")
        << 1 << -1 << 250 << 420 << 7 << 0 << 10 << 245 << 420;
    QTest::newRow("the player to move swapped")
        << 1 << -1 << 250 << 180 << 7 << 1 << 10 << 175 << 250;
    QTest::newRow("move set to the first control's last")
        << 0 << -1 << 600 << 600 << 40 << 0 << 60 << 4140 << 600;
    // One move number apart, the two rows differ by a whole control: 600 - 60 + 3600 = 4140 at
    // move 40, 600 - 60 + 10 = 550 at 41.
    QTest::newRow("move set past it: the second's increment")
        << 0 << -1 << 600 << 600 << 41 << 0 << 60 << 550 << 600;
    // The correction stores both times as given, without forcing them to the hourglass's old
    // total. From there the flow goes on: 100 - 10 = 90 and 500 + 10 = 510.
    QTest::newRow("hourglass: the times as typed")
        << 2 << -1 << 100 << 500 << 3 << 0 << 10 << 90 << 510;
    QTest::newRow("a flagged face given time")
        << 1 << 0 << 120 << 300 << 3 << 0 << 10 << 115 << 300;
    // The number must stay at 32767 when Black ends the move. The time is 60 - 1 + 5 = 64.
    QTest::newRow("the highest move number") << 1 << -1 << 60 << 60 << 32767 << 1 << 1 << 64 << 60;
}

void TestClockEngine::correction()
{
    QFETCH(int, mode);
    QFETCH(int, flagged);
    QFETCH(int, white);
    QFETCH(int, black);
    QFETCH(int, move);
    QFETCH(int, player);
    QFETCH(int, spent);
    QFETCH(int, moverAfter);
    QFETCH(int, opponentAfter);

    // The worked example also selects the long control, so the row's own mode has to be selected
    // after it.
    setWorkedExample(f());
    f().setField(12, "5");
    f().setField(13, "5");
    f().selectMode(mode);
    session().NuovaPartita();
    if (flagged >= 0) {
        // One second on the clock and 3 s spent leave the face 2 s past its flag. The clock is
        // then stopped, because a correction is taken only while it stands.
        f().startRunningAt(flagged, 1, 1);
        f().advanceSeconds(3);
        f().tick();
        QCOMPARE(window().faceForeColor(flagged), Colors::Red);
        session().CambiaPausa();
    }
    // Kept to show that a correction changes the game in progress and not the settings a new game
    // starts from.
    const auto settingsBefore = f().settings().ValoriOpzioni();
    window().clearWrites();
    session().applyCorrection(correctionOf(white, black, move, player));

    // The faces show the new state as the clock always shows it, and the clock stays
    // stopped.
    const int seconds[] = {white, black};
    for (int face = 0; face < 2; ++face) {
        QCOMPARE(text(window().faceText(face)), faceText(seconds[face]));
        QCOMPARE(window().faceBackColor(face), face == player ? Colors::White : Colors::ButtonFace);
        QCOMPARE(window().faceForeColor(face), Colors::Black);
        QVERIFY(!text(window().faceWords(face)).contains(QStringLiteral("scaduto")));
    }
    QCOMPARE(text(window().moveNumberText()), QString::number(move));
    QCOMPARE(text(window().statusText()), QStringLiteral("Tempi corretti"));
    QVERIFY(state().InPausa);
    QCOMPARE(writesOf(window()).filter(QStringLiteral("button")), QStringList());
    QCOMPARE(f().settings().ValoriOpzioni(), settingsBefore);

    // The next start runs the chosen player's clock, and the move follows the new number.
    session().CambiaPausa();
    // All rows leave time after this, so the tick must find a plain countdown and a black face,
    // also where a flag had fallen before.
    f().advanceSeconds(spent);
    f().tick();
    QCOMPARE(text(window().faceText(player)), faceText(seconds[player] - spent));
    f().press(player);
    QCOMPARE(secondsOf(state().TempoResiduo[sideAt(player)]), moverAfter);
    QCOMPARE(secondsOf(state().TempoResiduo[opponent(sideAt(player))]), opponentAfter);
    QCOMPARE(state().TurnoBianco, player == 1);
    QCOMPARE(int {state().NumeroMossa}, player == 1 ? std::min(move + 1, 32767) : move);
    QCOMPARE(window().faceForeColor(player), Colors::Black);
}

void TestClockEngine::correctedFaceFlagsAgain_data()
{
    QTest::addColumn<int>("corrected");
    QTest::addColumn<int>("flagTick"); // the first tick, in fifths of a second, that flags

    // A correction to zero leaves the face black, since only a running clock makes a flag fall.
    // The first tick then reads zero at once.
    QTest::newRow("left at zero: the first running tick") << 0 << 1;
    // Ten ticks of 200 ms are the 2 s given; the nine before them still read 1 or 2 seconds.
    QTest::newRow("given 2 s: the tick that reads zero") << 2 << 10;
}

// A flagged face, corrected, is black again and falls again when its time runs out.
void TestClockEngine::correctedFaceFlagsAgain()
{
    QFETCH(int, corrected);
    QFETCH(int, flagTick);

    f().startRunningAt(0, 1, 1);
    f().advanceSeconds(2);
    f().tick();
    QCOMPARE(window().faceForeColor(0), Colors::Red);
    session().CambiaPausa();
    // The fallen flag is part of the state and outlasts the stop, so the correction has something
    // to clear.
    QVERIFY(session().presentState().flagFallen[Side::White]);

    session().applyCorrection(correctionOf(corrected, 300, 1, 0));
    QCOMPARE(window().faceForeColor(0), Colors::Black);
    QCOMPARE(text(window().faceText(0)), faceText(corrected));
    QVERIFY(!session().presentState().flagFallen[Side::White]);

    session().CambiaPausa();
    // Checks every tick before the expected one, so a flag that falls too early fails the test as
    // well. In the row at zero this loop does not run.
    for (int tick = 1; tick < flagTick; ++tick) {
        f().clock().advanceMilliseconds(200);
        f().tick();
        QCOMPARE(window().faceForeColor(0), Colors::Black);
    }
    f().clock().advanceMilliseconds(200);
    f().tick();
    QCOMPARE(window().faceForeColor(0), Colors::Red);
    QCOMPARE(text(window().faceText(0)), QStringLiteral("0.00.00"));
    QCOMPARE(text(window().statusText()), QStringLiteral("Tempo!"));
    QCOMPARE(text(window().faceWords(0)), QStringLiteral("Bianco: tempo scaduto"));
}

void TestClockEngine::correctionWhileRunningChangesNothing()
{
    f().startRunningAt(1, 12, 250);
    f().advanceSeconds(30);
    const ClockState before = state();
    window().clearWrites();
    // The clock runs here, so this must be ignored. Had it been taken, Black's time would start
    // from 60 and not end at 250 - 30 = 220.
    session().applyCorrection(correctionOf(60, 60, 3, 0));
    // A move number the clock cannot hold is no correction either, stopped or not.
    session().CambiaPausa();
    // A second copy is needed because the stop settles Black's 30 s: times are compared with this
    // one, turn and move number with the one taken while running.
    const ClockState stopped = state();
    window().clearWrites();
    session().applyCorrection(correctionOf(60, 60, 0, 0));

    QCOMPARE(writesOf(window()), QStringList());
    QCOMPARE(state().TempoResiduo, stopped.TempoResiduo);
    QCOMPARE(state().NumeroMossa, before.NumeroMossa);
    QCOMPARE(state().TurnoBianco, before.TurnoBianco);
    QCOMPARE(secondsOf(stopped.TempoResiduo[Side::Black]), 220);
    QCOMPARE(stopped.TempoResiduo[Side::White], before.TempoResiduo[Side::White]);
}

void TestClockEngine::presentState()
{
    f().selectMode(TimeControl::Hourglass);
    f().setField(13, "5");
    session().NuovaPartita();
    // Black runs from 100 s at move 9 while White keeps the 300 of the new game.
    f().startRunningAt(1, 9, 100);
    f().advanceSeconds(20);
    // Running, the state is what the faces show: the hourglass gives White Black's 20 s.
    ClockCorrection state = session().presentState();
    QCOMPARE(secondsOf(state.remaining[Side::Black]), 80);
    QCOMPARE(secondsOf(state.remaining[Side::White]), 320);
    QCOMPARE(int {state.moveNumber}, 9);
    QCOMPARE(state.playerToMove, Side::Black);
    // The stop makes the shown times the stored ones, so the state must read the same before and
    // after it.
    session().CambiaPausa();
    state = session().presentState();
    QCOMPARE(secondsOf(state.remaining[Side::Black]), 80);
    QCOMPARE(secondsOf(state.remaining[Side::White]), 320);
    // Neither clock has reached zero, so no flag may be reported.
    QCOMPARE(state.flagFallen, (PerSide<bool> {false, false}));
}

// Runs with a core application and no GUI: the window here is a plain object that records its
// writes.
QTEST_GUILESS_MAIN(TestClockEngine)
#include "test_clockengine.moc"
