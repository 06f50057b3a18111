// SPDX-License-Identifier: GPL-3.0-or-later
// The clock session on plain controls: the events it tells, what the clock says and its
// times key's and orientation sentences, the correction it forwards, and the Options
// dialog's OK and Annulla run on the plain forms.

#include "clockfixture.h"

#include "app/optionscommand.h"
#include "platform/mainwindowcontrols.h"

#include <QHash>
#include <QTest>

#include <memory>

namespace {

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

QString seconds(TimeValue value)
{
    return QString::number(secondsOf(value));
}

QString name(Side side)
{
    return QString::fromUtf8(sideName(side));
}

// Gives a correction state as one line, for example "300 300 move 1 Bianco": White's seconds,
// Black's seconds, the move, the player to move. The correction rows in events_data() spell out
// this form, so a change here has to be made there too.
QString describe(const ClockCorrection &state)
{
    return QStringLiteral("%1 %2 move %3 %4")
        .arg(seconds(state.remaining[Side::White]), seconds(state.remaining[Side::Black]))
        .arg(state.moveNumber)
        .arg(name(state.playerToMove));
}

// Notes every event, a flag with the status text the window showed when it came, so a test
// sees both what was told and when.
class EventLog final : public ClockEvents
{
public:
    // Keeps a reference to the window, so the window has to outlive the log. In events() the
    // window belongs to the fixture, which cleanup() destroys only after the test function has
    // returned.
    explicit EventLog(const PlainMainWindow &window) : m_window(window) { }

    void runStateChanged(RunState state) override
    {
        // A state other than Running is written as "stopped".
        m_log << (state == RunState::Running ? QStringLiteral("running")
                                             : QStringLiteral("stopped"));
    }
    void moveEnded(const MoveEnded &move) override
    {
        // Both faces are logged besides the mover's own time, so a row also shows what a move did
        // to the opponent: after 4 s of a 180 s hourglass the faces read 176 and 184. The last
        // arg() call fills four places at once, in the order used, left, White, Black.
        m_log << QStringLiteral("%1 move %2 used %3 left %4, faces %5 %6")
                     .arg(name(move.mover))
                     .arg(move.moveNumber)
                     .arg(seconds(move.used), seconds(move.moverLeft),
                          seconds(move.remaining[Side::White]),
                          seconds(move.remaining[Side::Black]));
    }
    void flagFell(Side side) override
    {
        // The status text is read inside the callback. That is how a row can prove order:
        // "Orologio: in moto" in the log means the flag was told before the tick wrote its own
        // text.
        m_log
            << QStringLiteral("flag %1 after \"%2\"").arg(name(side), text(m_window.statusText()));
    }
    void corrected(const CorrectionMade &correction) override
    {
        m_log << QStringLiteral("corrected %1 to %2")
                     .arg(describe(correction.before), describe(correction.after));
    }
    void newGame(const GameSetup &setup) override
    {
        // Each mode logs just the fields that apply to it. There is no default branch, so a mode
        // outside these three would leave no line in the log, and the comparison in events() would
        // come up one entry short.
        switch (setup.mode) {
        case TimeControl::LongControl:
            // Each arg() fills the lowest place still open, so the order of the calls must follow
            // the numbers in the text: time and last move of the first two stages, the third
            // stage's time, then the three increments.
            m_log << QStringLiteral("new long game: %1 s to move %2, %3 s to move %4, %5 s; "
                                    "increments %6 %7 %8")
                         .arg(setup.stageSeconds[0])
                         .arg(setup.firstStageEnd)
                         .arg(setup.stageSeconds[1])
                         .arg(setup.secondStageEnd)
                         .arg(setup.stageSeconds[2])
                         .arg(setup.stageIncrements[0])
                         .arg(setup.stageIncrements[1])
                         .arg(setup.stageIncrements[2]);
            break;
        case TimeControl::RapidBlitz:
            m_log << QStringLiteral("new rapid game: %1 s + %2 s")
                         .arg(setup.rapidSeconds)
                         .arg(setup.rapidIncrement);
            break;
        case TimeControl::Hourglass:
            m_log << QStringLiteral("new hourglass game: %1 s").arg(setup.hourglassSeconds);
            break;
        }
    }

    const QStringList &log() const { return m_log; }

private:
    const PlainMainWindow &m_window;
    QStringList m_log;
};

// The dialog's own part of OK: the answer it gives to the new-game question, and what it
// was asked.
class ScriptedPrompts final : public OptionsDialogPrompts
{
public:
    // The answer is fixed for the whole test. Whether the question was put at all is seen from the
    // counter, not from the answer.
    explicit ScriptedPrompts(bool answer) : m_answer(answer) { }

    void refuseField(int field) override { refused = field; }
    bool confirmNewGame() override
    {
        ++questions;
        return m_answer;
    }

    // Holds the index of the last refused field; -1 means that no field was refused, since 0 could
    // be an index.
    int refused = -1;
    int questions = 0;

private:
    bool m_answer;
};

} // namespace

// Qt Test runs init() and cleanup() around every data row, not just around every test function, so
// each row starts from a fresh fixture. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending.
class TestClockSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void events_data();
    void events();
    void speech_data();
    void speech();
    void spokenTimes_data();
    void spokenTimes();
    void orientationFromTheSameWords();
    void correctionReadsNoSetting();
    void correctionGoesToTheEngine();
    void optionsCommand_data();
    void optionsCommand();
    void refusedFieldStoresNothing();

private:
    // Valid only between init() and cleanup(), because the pointer is empty outside them.
    ClockFixture &f() { return *m_fixture; }
    ClockSession &session() { return f().window().session(); }
    // One step of a little script: "space", "tick", "press 0", "wait 3", "new", "ask new",
    // "zero 0" (the face's time corrected to nothing left), "mode 2", "field 12 5" (an Options
    // field's text), "correct 61 42 12 1" (both times in seconds, the move, the player to
    // move), "start-up" (the main window's start-up values), "dialog <text>" (a dialog's
    // status), "skew" (every reading of the clock moves it on by a second), "listen" (what
    // the clock said so far forgotten).
    void play(const QString &step);

    std::unique_ptr<ClockFixture> m_fixture;
};

// Builds and starts a new fixture, so that each row begins with a stopped clock, 300 s on both
// faces, move 1 and White to move. The numbers expected in the tables count from there.
void TestClockSession::init()
{
    m_fixture = std::make_unique<ClockFixture>();
    m_fixture->start();
}

// Runs one step by its first word. An unknown word ends in QFAIL, which marks the row failed but
// returns only from this function, so the caller's loop goes on to the next step.
void TestClockSession::play(const QString &step)
{
    // Splitting at single spaces means a text argument arrives in pieces: "dialog" joins them
    // again from the second word on, while "field" takes only its third word.
    const QStringList words = step.split(QLatin1Char(' '));
    // toInt() gives 0 for a word that is not a number, so steps such as "ask new" or "dialog ..."
    // pass here harmlessly and don't use n.
    const int n = words.size() > 1 ? words[1].toInt() : 0;
    if (words[0] == QLatin1String("space"))
        session().keyPress(32);
    else if (words[0] == QLatin1String("tick"))
        session().AggiornaOrologio();
    else if (words[0] == QLatin1String("press"))
        session().PremiEtichetta(n);
    else if (words[0] == QLatin1String("wait"))
        f().advanceSeconds(n);
    else if (words[0] == QLatin1String("new"))
        session().NuovaPartita();
    else if (words[0] == QLatin1String("ask") && words[1] == QLatin1String("new"))
        f().signalSlots().setOptionsSlot(SlotValue::NewGameRequested);
    else if (words[0] == QLatin1String("zero")) {
        // Starts from the present state so that the other face, the move and the player stay as
        // they are. This is an ordinary correction: it is told and said like one, and it has no
        // effect on a running clock, which is why the rows put "zero" before "space".
        ClockCorrection state = session().presentState();
        state.remaining[sideAt(n)] = 0;
        session().applyCorrection(state);
    } else if (words[0] == QLatin1String("mode"))
        f().selectMode(n);
    else if (words[0] == QLatin1String("field"))
        f().setField(n, words[2].toStdString());
    else if (words[0] == QLatin1String("correct")) {
        // For "correct 61 42 12 1", n is White's 61 s, followed by Black's 42 s, move 12 and side
        // 1, Black. All five words must be there, as they are read by index without a check.
        ClockCorrection correction;
        correction.remaining = {fromSeconds(n), fromSeconds(words[2].toInt())};
        correction.moveNumber = static_cast<std::int16_t>(words[3].toInt());
        correction.playerToMove = sideAt(words[4].toInt());
        session().applyCorrection(correction);
    } else if (words[0] == QLatin1String("start-up"))
        session().startUp(f().impostazioni(), f().scorciatoie(), DialogLoading::AtOnce);
    else if (words[0] == QLatin1String("dialog"))
        f().mainWindowControls().setStatusText(words.mid(1).join(QLatin1Char(' ')).toStdString());
    else if (words[0] == QLatin1String("listen"))
        f().window().clearSaid();
    else if (words[0] == QLatin1String("skew"))
        f().clock().setAdvancePerReading(1000);
    else
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
}

void TestClockSession::events_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("told");

    // The "zero" step is itself a correction, so rows that use it must expect this line, or the
    // one for Black, first.
    const QString ZeroWhite = "corrected 300 300 move 1 Bianco to 0 300 move 1 Bianco";
    const QString ZeroBlack = "corrected 300 300 move 1 Bianco to 300 0 move 1 Bianco";
    // The shared opening of a long game. Field 1's 5 minutes come out as 300 s, and field 3's 2
    // and field 7's 4 as the first and second stage increments. Both stages end at move 1, so a
    // single move is enough to change stage. The closing "new" adds "stopped" and the new-game
    // line to the log.
    const QStringList longControl {"mode 0",    "field 1 5", "field 2 1", "field 4 1",
                                   "field 3 2", "field 7 4", "new"};

    QTest::newRow("a start") << QStringList {"space"} << QStringList {"running"};
    QTest::newRow("a stop") << QStringList {"space", "wait 2", "space"}
                            << QStringList {"running", "stopped"};
    QTest::newRow("a start by the run/stop frame")
        << QStringList {"press 7"} << QStringList {"running"};
    // White is to move, so pressing face 1 ends no move; the ticks find no flag to tell.
    QTest::newRow("ticks and a press of the waiting face tell nothing")
        << QStringList {"space", "wait 1", "tick", "press 1", "tick"} << QStringList {"running"};
    // White has 300 - 3 = 297 and Black 300 - 70 = 230. Both moves carry number 1, because the
    // number goes up only after Black's move.
    QTest::newRow("a move without increment, then Black's at the same move number")
        << QStringList {"space", "wait 3", "press 0", "wait 70", "press 1"}
        << QStringList {"running", "Bianco move 1 used 3 left 297, faces 297 300",
                        "Nero move 1 used 70 left 230, faces 297 230"};
    // Used stays 3 while the time left is 300 - 3 + 5 = 302: the increment goes to the face, not
    // into the time the move took.
    QTest::newRow("a move with an increment, which is not time used")
        << QStringList {"field 12 5", "new", "space", "wait 3", "press 0"}
        << QStringList {"stopped", "new rapid game: 300 s + 5 s", "running",
                        "Bianco move 1 used 3 left 302, faces 302 300"};
    // White is left with 300 - 4 + 3600 + 2 = 3898 and Black with 300 - 1 + 3600 + 2 = 3901.
    // Adding the second stage's increment of 4 instead would give 3900 and 3903.
    QTest::newRow("a stage change: the next stage's time and the first stage's increment")
        << (longControl + QStringList {"space", "wait 4", "press 0", "wait 1", "press 1"})
        << QStringList {"stopped",
                        "new long game: 300 s to move 1, 3600 s to move 1, 0 s; increments 2 4 0",
                        "running", "Bianco move 1 used 4 left 3898, faces 3898 300",
                        "Nero move 1 used 1 left 3901, faces 3898 3901"};
    // The 4 s White uses leave one face and enter the other: 180 - 4 = 176 and 180 + 4 = 184.
    QTest::newRow("the hourglass: the opponent's credit on both faces")
        << QStringList {"mode 2", "field 13 3", "new", "space", "wait 4", "press 0"}
        << QStringList {"stopped", "new hourglass game: 180 s", "running",
                        "Bianco move 1 used 4 left 176, faces 176 184"};
    // The move counts 2 + 3 = 5 s; the 50 s that pass while the clock stands are in neither the
    // time used nor the face.
    QTest::newRow("a stop inside a move: the periods add up, the stop left out")
        << QStringList {"space", "wait 2", "space", "wait 50", "space", "wait 3", "press 0"}
        << QStringList {"running", "stopped", "running",
                        "Bianco move 1 used 5 left 295, faces 295 300"};
    QTest::newRow("a flag, once, on the first tick of the zero second, before \"Tempo!\"")
        << QStringList {"zero 0", "space", "tick", "tick", "wait 1", "tick"}
        << QStringList {ZeroWhite, "running", "flag Bianco after \"Orologio: in moto\""};
    // Black's face is at zero from the beginning, but the flag comes only once White's press has
    // made Black the player to move and a tick has followed.
    QTest::newRow("Black's flag") << QStringList {"zero 1", "space", "press 0", "tick"}
                                  << QStringList {ZeroBlack, "running",
                                                  "Bianco move 1 used 0 left 300, "
                                                  "faces 300 0",
                                                  "flag Nero after \"Mossa al Nero\""};
    // After 301 s the first tick finds the face 1 s below zero, having never seen it at zero. The
    // flag must still fall, and the tick a second later must not repeat it.
    QTest::newRow("a face past zero flags once")
        << QStringList {"space", "wait 301", "tick", "wait 1", "tick"}
        << QStringList {"running", "flag Bianco after \"Orologio: in moto\""};
    // The second "space" stops the clock so that the correction is accepted. The state before it
    // has Black to move, as White's press has already ended the move.
    QTest::newRow("a correction, before and after")
        << QStringList {"space", "wait 3", "press 0", "space", "correct 61 42 12 0"}
        << QStringList {"running", "Bianco move 1 used 3 left 297, faces 297 300", "stopped",
                        "corrected 297 300 move 1 Nero to 61 42 move 12 Bianco"};
    QTest::newRow("a correction that changes nothing is told all the same")
        << QStringList {"correct 300 300 1 0"}
        << QStringList {"corrected 300 300 move 1 Bianco to 300 300 move 1 Bianco"};
    // The 20 s played before the correction are dropped from the move: it reports 2 s used, not
    // 22, and 200 - 2 = 198 left.
    QTest::newRow("a correction in mid-move: the move counts from it")
        << QStringList {"space", "wait 20", "space",  "correct 200 300 1 0",
                        "space", "wait 2",  "press 0"}
        << QStringList {"running", "stopped",
                        "corrected 280 300 move 1 Bianco to 200 300 move 1 Bianco", "running",
                        "Bianco move 1 used 2 left 198, faces 198 300"};
    QTest::newRow("no correction while the clock runs")
        << QStringList {"space", "correct 61 42 12 1"} << QStringList {"running"};
    // White stands at 0 both before and after the correction, so the second flag does not depend
    // on the time having changed.
    QTest::newRow("a corrected flag falls again")
        << QStringList {"zero 0", "space", "tick", "space", "correct 0 300 1 0", "space", "tick"}
        << QStringList {ZeroWhite,
                        "running",
                        "flag Bianco after \"Orologio: in moto\"",
                        "stopped",
                        "corrected 0 300 move 1 Bianco to 0 300 move 1 Bianco",
                        "running",
                        "flag Bianco after \"Orologio: in moto\""};
    QTest::newRow("a new game while stopped stops all the same")
        << QStringList {"new"} << QStringList {"stopped", "new rapid game: 300 s + 0 s"};
    // The 5 s played before "new" appear nowhere: no move is told for them, and the next move
    // counts only its own second.
    QTest::newRow("a new game while running, a move begun before it not told")
        << QStringList {"space", "wait 5", "new", "space", "wait 1", "press 0"}
        << QStringList {"running", "stopped", "new rapid game: 300 s + 0 s", "running",
                        "Bianco move 1 used 1 left 299, faces 299 300"};
    // The request is left in the options slot and a tick follows; the outcome is the same two
    // events as for "new".
    QTest::newRow("a new game asked for by the Options dialog")
        << QStringList {"ask new", "tick"}
        << QStringList {"stopped", "new rapid game: 300 s + 0 s"};
    // The hourglass is selected first, yet the game told is the rapid one: start-up does not take
    // the mode from the form. Unlike "new", it tells no "stopped".
    QTest::newRow("the start-up's game, read from nothing")
        << QStringList {"mode 2", "start-up"} << QStringList {"new rapid game: 300 s + 0 s"};
}

void TestClockSession::events()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, told);
    // Attached after init() has started the fixture, so the log holds only what the steps cause.
    EventLog log(f().window());
    session().addListener(log);
    for (const QString &step : steps)
        play(step);
    // The lists are compared whole, so an extra event or a wrong order fails the row just as a
    // missing event does.
    QCOMPARE(log.log(), told);
}

void TestClockSession::speech_data()
{
    QTest::addColumn<QStringList>("steps");
    // "<kind>: <text>", kind status, flag or warning.
    QTest::addColumn<QStringList>("said");

    QTest::newRow("every status shown is said, and said again when shown again")
        << QStringList {"new", "new"}
        << QStringList {"status: Nuova partita rapid / blitz",
                        "status: Nuova partita rapid / blitz"};
    // 61 s is said as "1 minuto e 1 secondo", with the singular, and 42 s without any minutes.
    QTest::newRow("a correction is said with the times and the move it set")
        << QStringList {"correct 61 42 12 1"}
        << QStringList {"status: Tempi corretti: Bianco 1 minuto e 1 secondo, Nero 42 secondi, "
                        "mossa 12, tocca al Nero"};
    QTest::newRow("a dialog's status is said like the clock's")
        << QStringList {"dialog È stata selezionata una nuova cadenza"}
        << QStringList {"status: È stata selezionata una nuova cadenza"};
    // "listen" comes after "zero" to drop the sentence said for the correction. Three ticks give
    // one flag, and no status message for "Tempo!" beside it.
    QTest::newRow("the flag: once, with the player, at the tick that writes \"Tempo!\"")
        << QStringList {"zero 0", "listen", "space", "tick", "tick", "tick"}
        << QStringList {"status: Orologio: in moto", "flag: Tempo! Bianco"};
    QTest::newRow("Black's flag, after the move")
        << QStringList {"zero 1", "listen", "space", "press 0", "tick"}
        << QStringList {"status: Orologio: in moto", "status: Mossa al Nero", "flag: Tempo! Nero"};
    // Without the dialog's text the second tick would be silent, as in the row of three ticks
    // above. Once another status has been shown, the next tick says the flag again.
    QTest::newRow("the flag said again after another status")
        << QStringList {"zero 0",
                        "listen",
                        "space",
                        "tick",
                        "dialog È stata selezionata una nuova cadenza",
                        "tick"}
        << QStringList {"status: Orologio: in moto", "flag: Tempo! Bianco",
                        "status: È stata selezionata una nuova cadenza", "flag: Tempo! Bianco"};
    QTest::newRow("a restart on a face at zero says the flag again")
        << QStringList {"zero 0", "listen", "space", "tick", "space", "space", "tick"}
        << QStringList {"status: Orologio: in moto", "flag: Tempo! Bianco",
                        "status: Orologio: fermato", "status: Orologio: in moto",
                        "flag: Tempo! Bianco"};
    // The ticks see 11, 10 and 9 s. The warning comes at the second, which goes from above the
    // point to it, and is not repeated at the third.
    QTest::newRow("a low-time warning at the tick that crosses the point")
        << QStringList {"correct 11 300 1 0",
                        "listen",
                        "space",
                        "tick",
                        "wait 1",
                        "tick",
                        "wait 1",
                        "tick"}
        << QStringList {"status: Orologio: in moto", "warning: Bianco: 10 secondi"};
    // A second reading of the clock after the tick's would see 10 s at the first tick, too
    // late for the point.
    QTest::newRow("the warning follows the tick's one reading")
        << QStringList {"correct 11 300 1 0", "listen", "space", "skew", "tick", "tick"}
        << QStringList {"status: Orologio: in moto", "warning: Bianco: 10 secondi"};
    // The last tick before the stop sees 11 s and the first after the restart sees 9 s. The point
    // at 10 s lies between two periods, not between two ticks of one, so neither that tick nor the
    // next, at 8 s, warns.
    QTest::newRow("a stop ends the period: no warning for a point already passed")
        << QStringList {"correct 11 300 1 0",
                        "listen",
                        "space",
                        "tick",
                        "wait 2",
                        "space",
                        "tick",
                        "space",
                        "tick",
                        "wait 1",
                        "tick"}
        << QStringList {"status: Orologio: in moto", "status: Orologio: fermato",
                        "status: Orologio: in moto"};
}

void TestClockSession::speech()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, said);
    // Drops whatever was said while the fixture started, so a row lists only what its own steps
    // say.
    f().window().clearSaid();
    for (const QString &step : steps)
        play(step);
    const QHash<SpeechKind, QString> kinds {{SpeechKind::Status, "status"},
                                            {SpeechKind::Flag, "flag"},
                                            {SpeechKind::Warning, "warning"}};
    QStringList heard;
    // The plus signs bind before the shift, so each message enters the list as one string. A kind
    // missing from the table shows up as "other" in the comparison.
    for (const SpeechMessage &m : f().window().said())
        heard << kinds.value(m.kind, "other") + QStringLiteral(": ") + text(m.text);
    QCOMPARE(heard, said);
}

void TestClockSession::spokenTimes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("said");

    QTest::newRow("at start-up") << QStringList {}
                                 << "Bianco 5 minuti, Nero 5 minuti, mossa 1, tocca al Bianco";
    QTest::newRow("after White's move")
        << QStringList {"space", "wait 3", "press 0"}
        << "Bianco 4 minuti e 57 secondi, Nero 5 minuti, mossa 1, tocca al Nero";
    // The move number in the sentence is the one now being played: 2 after Black's press, although
    // the event for that press still reports move 1.
    QTest::newRow("after Black's move, the next move number")
        << QStringList {"space", "wait 3", "press 0", "wait 70", "press 1"}
        << "Bianco 4 minuti e 57 secondi, Nero 3 minuti e 50 secondi, mossa 2, tocca al Bianco";
    // The faces as they show, not the clock a moment after the last tick.
    QTest::newRow("between two ticks")
        << QStringList {"space", "wait 2", "tick", "wait 1"}
        << "Bianco 4 minuti e 58 secondi, Nero 5 minuti, mossa 1, tocca al Bianco";
    // Below zero the sentence gives the size of the overrun: 16 s after zero it says "tempo
    // scaduto da 16 secondi" in place of the time left.
    QTest::newRow("an overrun") << QStringList {
        "zero 0", "space", "tick", "wait 16",
        "tick"} << "Bianco: tempo scaduto da 16 secondi, Nero 5 minuti, mossa 1, tocca al Bianco";
    QTest::newRow("a new game") << QStringList {"space", "wait 3", "press 0", "new"}
                                << "Bianco 5 minuti, Nero 5 minuti, mossa 1, tocca al Bianco";
}

void TestClockSession::spokenTimes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, said);
    for (const QString &step : steps)
        play(step);
    QCOMPARE(text(session().spokenTimes()), said);
}

void TestClockSession::orientationFromTheSameWords()
{
    // Where the game stands and the times key build on the faces' words as they show.
    for (const char *step : {"space", "wait 3", "press 0", "wait 61", "tick"})
        play(QString::fromLatin1(step));
    // White has 300 - 3 = 297 s, Black 300 - 61 = 239 s. This sentence adds the run state and the
    // keys but gives no move number; the times key below does the reverse.
    QCOMPARE(text(session().orientation()),
             QStringLiteral("Bianco 4 minuti e 57 secondi, Nero 3 minuti e 59 secondi, tocca al "
                            "Nero, orologio in moto. Spazio avvia e ferma, F12 ripete i tempi."));
    QCOMPARE(text(session().spokenTimes()),
             QStringLiteral("Bianco 4 minuti e 57 secondi, Nero 3 minuti e 59 secondi, mossa 1, "
                            "tocca al Nero"));
    play("space");
    QVERIFY(
        text(session().orientation()).contains(QStringLiteral("tocca al Nero, orologio fermo.")));
}

void TestClockSession::correctionReadsNoSetting()
{
    // The Options dialog closed by Annulla: the clock's state for the correction window, and
    // the correction itself, leave it unloaded.
    f().impostazioni().unload();
    // Counted after the unload, so that any further load must come from the correction calls
    // below.
    const int loads = f().optionsLoads();
    CorrectableClock &clock = session();
    ClockCorrection state = clock.presentState();
    QCOMPARE(secondsOf(state.remaining[Side::White]), 300);
    state.remaining[Side::Black] = fromSeconds(100);
    clock.applyCorrection(state);
    QVERIFY(!f().impostazioni().ifLoaded());
    // The check above sees only the state at the end; the counter would also catch settings loaded
    // and unloaded again in between.
    QCOMPARE(f().optionsLoads(), loads);
    QCOMPARE(text(f().window().faceText(1)), QStringLiteral("0.01.40"));
}

void TestClockSession::correctionGoesToTheEngine()
{
    CorrectableClock &clock = session();
    // A correction is taken only while the clock stands, so the first half of the test rests on
    // this.
    QVERIFY(!clock.isClockRunning());
    ClockCorrection correction = clock.presentState();
    QCOMPARE(secondsOf(correction.remaining[Side::White]), 300);
    correction.remaining = {fromSeconds(61), fromSeconds(42)};
    correction.moveNumber = 12;
    correction.playerToMove = Side::Black;
    clock.applyCorrection(correction);
    QCOMPARE(text(f().window().faceText(0)), QStringLiteral("0.01.01"));
    QCOMPARE(text(f().window().faceText(1)), QStringLiteral("0.00.42"));
    QCOMPARE(text(f().window().moveNumberText()), QStringLiteral("12"));
    QCOMPARE(
        text(session().spokenTimes()),
        QStringLiteral("Bianco 1 minuto e 1 secondo, Nero 42 secondi, mossa 12, tocca al Nero"));

    // While the clock runs, nothing is corrected.
    play("space");
    QVERIFY(clock.isClockRunning());
    // Only the move number differs from the correction already applied, so the number alone shows
    // whether the running clock took it.
    correction.moveNumber = 30;
    clock.applyCorrection(correction);
    QCOMPARE(int {f().state().NumeroMossa}, 12);
}

void TestClockSession::optionsCommand_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("storedSide");
    QTest::addColumn<int>("whiteLeft");
    QTest::addColumn<QString>("yellowSelector");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("questions");

    // The commands travel through the table as int, a type Qt Test columns know without
    // registration, and are cast back in the test.
    const int ok = int(OptionsCommand::Ok);
    const int annulla = int(OptionsCommand::Annulla);
    const int left = MainWindowControls::FaceLeftTwips;
    const int right = MainWindowControls::FaceRightTwips;
    // A first close with no new game leaves the options slot closed.
    QTest::newRow("OK, a new game") << ok << 0 << true << 0 << left << "BIANCO"
                                    << QString::fromStdString(SlotValue::NewGameRequested) << 1;
    QTest::newRow("OK, no new game") << ok << 0 << false << 0 << left << "BIANCO"
                                     << QString::fromStdString(SlotValue::Closed) << 1;
    // With side 1 the faces change places: White's goes to the right, and the first selector is
    // captioned "NERO".
    QTest::newRow("OK with the clock left of Black")
        << ok << 1 << false << 1 << right << "NERO" << QString::fromStdString(SlotValue::Closed)
        << 1;
    // Annulla stores no side flag, places no face and names no selector (the plain form's
    // captions stay blank); the first close still captures the fields.
    QTest::newRow("Annulla") << annulla << 1 << true << 0 << left << ""
                             << QString::fromStdString(SlotValue::Closed) << 0;
}

void TestClockSession::optionsCommand()
{
    QFETCH(int, command);
    QFETCH(int, side);
    QFETCH(bool, yes);
    QFETCH(int, storedSide);
    QFETCH(int, whiteLeft);
    QFETCH(QString, yellowSelector);
    QFETCH(QString, slot);
    QFETCH(int, questions);

    // A value other than the default 5 minutes, so the stored copy shows whether closing the
    // dialog captured the fields.
    f().setField(TimeControl::RapidMinutes, "7");
    f().options().setCheckValue(side);
    f().window().clearWrites();
    ScriptedPrompts prompts(yes);
    runOptionsCommand(static_cast<OptionsCommand>(command), f().options(), f().program(), prompts);

    QCOMPARE(prompts.refused, -1);
    QCOMPARE(prompts.questions, questions);
    QVERIFY(!f().impostazioni().isLoaded());
    const SettingsModel::StoredCopy &stored = f().settings().ValoriOpzioni();
    QCOMPARE(int {stored[TimeControl::RapidMinutes]}, 7);
    QCOMPARE(int {stored[SettingsModel::SideSlot]}, storedSide);
    QCOMPARE(f().window().faceLeft(0), whiteLeft);
    // The two faces share two positions, so Black's is expected wherever White's is not.
    QCOMPARE(f().window().faceLeft(1),
             whiteLeft == MainWindowControls::FaceLeftTwips ? MainWindowControls::FaceRightTwips
                                                            : MainWindowControls::FaceLeftTwips);
    QCOMPARE(text(f().shortcuts().selectorCaption(0)), yellowSelector);
    QCOMPARE(text(f().signalSlots().optionsSlot()), slot);
    // The status text comes last, after the dialog has gone.
    QCOMPARE(text(f().window().writes().back()),
             QStringLiteral("status È stata selezionata una nuova cadenza"));
}

void TestClockSession::refusedFieldStoresNothing()
{
    // A valid change is made beside the refused one, here and with the side below. If OK stored
    // fields one by one before meeting the bad text, the 7 would give it away.
    f().setField(TimeControl::RapidMinutes, "7");
    f().setField(TimeControl::SecondStageHours, "due");
    f().options().setCheckValue(1);
    f().window().clearWrites();
    // A copy, not a reference as in optionsCommand(): a reference would follow any change to the
    // settings and the later comparison could not fail.
    const SettingsModel::StoredCopy before = f().settings().ValoriOpzioni();
    ScriptedPrompts prompts(true);
    runOptionsCommand(OptionsCommand::Ok, f().options(), f().program(), prompts);

    // The refusal names the field, and no new-game question follows, although the prompts would
    // have said yes.
    QCOMPARE(prompts.refused, int {TimeControl::SecondStageHours});
    QCOMPARE(prompts.questions, 0);
    // The dialog stays open after a refusal: its form is still loaded, the main window has
    // received no writes, and the options slot still says it has not been closed.
    QVERIFY(f().impostazioni().isLoaded());
    QVERIFY(f().settings().ValoriOpzioni() == before);
    QVERIFY(f().window().writes().empty());
    QCOMPARE(text(f().signalSlots().optionsSlot()),
             QString::fromStdString(SlotValue::NotYetClosed));
}

// Runs the tests with a core application only; the plain controls need no display.
QTEST_GUILESS_MAIN(TestClockSession)
#include "test_clocksession.moc"
