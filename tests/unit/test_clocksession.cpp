// SPDX-License-Identifier: GPL-3.0-or-later
// The clock session on plain controls: the events it tells, the times key's sentence, the
// correction it forwards, and the Options dialog's OK and Annulla run on the plain forms.

#include "clockfixture.h"

#include "app/optionscommand.h"
#include "platform/mainwindowcontrols.h"

#include <QTest>

#include <memory>

namespace {

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Notes every event with the status text the window showed when it came, so a test sees
// both what was told and when.
class EventLog final : public ClockEvents
{
public:
    // Keeps a reference to the window, not a copy of its text, so the window must outlive the log
    // and each event reads the status as it stands at that moment.
    explicit EventLog(const PlainMainWindow &window) : m_window(window) { }

    void runStateChanged(RunState state) override
    {
        m_log << (state == RunState::Running ? QStringLiteral("running")
                                             : QStringLiteral("stopped"));
    }
    void flagFell(int face) override
    {
        // The status is read inside the callback, so the entry shows what the window said before
        // the session went on. That is how a row can prove that the flag is told ahead of the
        // "Tempo!" text.
        m_log << QStringLiteral("flag %1 after \"%2\"").arg(face).arg(text(m_window.statusText()));
    }
    void newGame() override { m_log << QStringLiteral("new game"); }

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
    explicit ScriptedPrompts(bool answer) : m_answer(answer) { }

    void refuseField(int field) override { refused = field; }
    bool confirmNewGame() override
    {
        // Counting the calls tells a question answered with no from one that was never put; the
        // answer alone would not show the difference.
        ++questions;
        return m_answer;
    }

    // Stays at -1 unless a field is refused, so a test can check for no refusal as well as for a
    // certain field.
    int refused = -1;
    int questions = 0;

private:
    bool m_answer;
};

} // namespace

// Qt Test calls init() and cleanup() around every data row, so each row plays its script on a
// fixture of its own and no clock state passes from one row to the next.
class TestClockSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void events_data();
    void events();
    void spokenTimes_data();
    void spokenTimes();
    void correctionGoesToTheEngine();
    void optionsCommand_data();
    void optionsCommand();
    void refusedFieldStoresNothing();

private:
    ClockFixture &f() { return *m_fixture; }
    ClockSession &session() { return f().window().session(); }
    // One step of a little script: "space", "tick", "press 0", "wait 3", "new", "ask new",
    // "zero 0" (the face's time set to nothing left).
    void play(const QString &step);

    // Built in init() and dropped in cleanup(), so f() and session() may be used only between the
    // two.
    std::unique_ptr<ClockFixture> m_fixture;
};

void TestClockSession::init()
{
    m_fixture = std::make_unique<ClockFixture>();
    m_fixture->start();
}

// Runs one step against the fixture. An unknown word fails the test, but QFAIL returns from this
// helper only, so the caller's loop still goes on to the next step.
void TestClockSession::play(const QString &step)
{
    const QStringList words = step.split(QLatin1Char(' '));
    // A step without a second word, or with one that is no number, gives 0. In "ask new" the value
    // is simply not used.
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
    else if (words[0] == QLatin1String("zero"))
        f().engine().TempoResiduo[static_cast<std::size_t>(n)] = 0;
    else
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
}

void TestClockSession::events_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("told");

    QTest::newRow("a start") << QStringList {"space"} << QStringList {"running"};
    QTest::newRow("a stop") << QStringList {"space", "wait 2", "space"}
                            << QStringList {"running", "stopped"};
    QTest::newRow("a start by the run/stop frame")
        << QStringList {"press 7"} << QStringList {"running"};
    QTest::newRow("moves and ticks tell nothing")
        << QStringList {"space", "wait 1", "tick", "press 0", "wait 1", "tick", "press 1"}
        << QStringList {"running"};
    // The stop is told even though the clock never ran, and it comes before the new game; a
    // listener has to accept a stop without a start.
    QTest::newRow("a new game while stopped stops all the same")
        << QStringList {"new"} << QStringList {"stopped", "new game"};
    QTest::newRow("a new game while running")
        << QStringList {"space", "new"} << QStringList {"running", "stopped", "new game"};
    QTest::newRow("a new game asked for by the Options dialog")
        << QStringList {"ask new", "tick"} << QStringList {"stopped", "new game"};
    // The start sets the status to "Orologio: in moto". The first tick finds face 0 at zero and
    // tells the flag while that text still stands, and the second tick, in the same second, tells
    // it again with "Tempo!" already showing.
    QTest::newRow("a flag, on every tick of the zero second, before \"Tempo!\"")
        << QStringList {"zero 0", "space", "tick", "tick"}
        << QStringList {"running", "flag 0 after \"Orologio: in moto\"", "flag 0 after \"Tempo!\""};
    // Pressing 0 ends White's move and gives Black the turn, so the tick looks at face 1, which
    // was set to zero beforehand.
    QTest::newRow("Black's flag") << QStringList {"zero 1", "space", "press 0", "tick"}
                                  << QStringList {"running", "flag 1 after \"Mossa al Nero\""};
    // The face opens with 300 seconds, so the first tick after 301 finds it at -1 and tells the
    // flag. The next finds -2 and tells nothing, unlike the repeated ticks at exactly zero above.
    QTest::newRow("a face past zero flags once")
        << QStringList {"space", "wait 301", "tick", "wait 1", "tick"}
        << QStringList {"running", "flag 0 after \"Orologio: in moto\""};
}

void TestClockSession::events()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, told);
    EventLog log(f().window());
    // The listener joins after init() has started the fixture and before the first step, so the
    // log holds the events of the script alone.
    session().addListener(log);
    for (const QString &step : steps)
        play(step);
    // Comparing the whole list makes a missing, extra or misplaced event fail the row.
    QCOMPARE(log.log(), told);
}

void TestClockSession::spokenTimes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("said");

    QTest::newRow("at start-up") << QStringList {}
                                 << "Bianco 5 minuti, Nero 5 minuti, mossa 1, tocca al Bianco";
    // 300 - 3 = 297 seconds, which is 4 minutes and 57 seconds. The move number stays 1 because
    // Black has yet to answer.
    QTest::newRow("after White's move")
        << QStringList {"space", "wait 3", "press 0"}
        << "Bianco 4 minuti e 57 secondi, Nero 5 minuti, mossa 1, tocca al Nero";
    // Black's 70 seconds leave 300 - 70 = 230, or 3 minutes and 50 seconds, while White's time
    // stands still. Black's press completes the move, so the number goes to 2.
    QTest::newRow("after Black's move, the next move number")
        << QStringList {"space", "wait 3", "press 0", "wait 70", "press 1"}
        << "Bianco 4 minuti e 57 secondi, Nero 3 minuti e 50 secondi, mossa 2, tocca al Bianco";
    // The faces as they show, not the clock a moment after the last tick.
    QTest::newRow("between two ticks")
        << QStringList {"space", "wait 2", "tick", "wait 1"}
        << "Bianco 4 minuti e 58 secondi, Nero 5 minuti, mossa 1, tocca al Bianco";
    // The face starts at zero, so 16 seconds later it stands at -16, and the sentence turns that
    // into the time gone by since the flag.
    QTest::newRow("an overrun") << QStringList {
        "zero 0", "space", "tick", "wait 16",
        "tick"} << "Bianco: tempo scaduto da 16 secondi, Nero 5 minuti, mossa 1, tocca al Bianco";
    // The new game comes on Black's turn with White at 4.57, so the row shows that both the times
    // and the turn go back to the start.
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

void TestClockSession::correctionGoesToTheEngine()
{
    // The session is handled through the CorrectableClock interface, so the test uses nothing but
    // what that interface offers.
    CorrectableClock &clock = session();
    QVERIFY(!clock.isClockRunning());
    ClockCorrection correction = clock.presentState();
    QCOMPARE(secondsOf(correction.remaining[0]), 300);
    // The values reach both forms of output: 61 seconds shows as 0.01.01 and is spoken with the
    // singular "1 minuto e 1 secondo", while 42 seconds is spoken without any minutes.
    correction.remaining = {fromSeconds(61), fromSeconds(42)};
    correction.moveNumber = 12;
    correction.playerToMove = 1;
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
    correction.moveNumber = 30;
    clock.applyCorrection(correction);
    // The correction asked for move 30, so finding 12 shows that the earlier correction still
    // stands. The braces convert to int because QCOMPARE wants both sides of the same type.
    QCOMPARE(int {f().engine().NumeroMossa}, 12);
}

// Each row gives the command, the side box and the answer to the prompt, then what must follow
// from them: the stored side, White's place, the yellow selector's caption, the slot and the
// number of questions.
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

    const int ok = int(OptionsCommand::Ok);
    const int annulla = int(OptionsCommand::Annulla);
    const int left = MainWindowControls::FaceLeftTwips;
    const int right = MainWindowControls::FaceRightTwips;
    // A first close with no new game leaves the options slot closed.
    QTest::newRow("OK, a new game") << ok << 0 << true << 0 << left << "BIANCO"
                                    << QString::fromStdString(SlotValue::NewGameRequested) << 1;
    QTest::newRow("OK, no new game") << ok << 0 << false << 0 << left << "BIANCO"
                                     << QString::fromStdString(SlotValue::Closed) << 1;
    // With the side box at 1, White's face moves to the right and the yellow selector reads NERO.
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

    // The same 7 must be found in the stored copy after either command, since Annulla captures the
    // fields too on a first close.
    f().setField(TimeControl::RapidMinutes, "7");
    f().options().setCheckValue(side);
    // Drops what start-up wrote, so the last write looked at below can only come from the command.
    f().window().clearWrites();
    ScriptedPrompts prompts(yes);
    runOptionsCommand(static_cast<OptionsCommand>(command), f().options(), f(), prompts);

    QCOMPARE(prompts.refused, -1);
    QCOMPARE(prompts.questions, questions);
    QVERIFY(!f().impostazioni().isLoaded());
    const SettingsModel::StoredCopy &stored = f().settings().ValoriOpzioni();
    QCOMPARE(int {stored[TimeControl::RapidMinutes]}, 7);
    QCOMPARE(int {stored[SettingsModel::SideSlot]}, storedSide);
    QCOMPARE(f().window().faceLeft(0), whiteLeft);
    // The two faces share two places, so Black is expected in whichever one White does not have.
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
    f().setField(TimeControl::RapidMinutes, "7");
    // A word where a number is needed. The sound 7 and the side box are set as well, to show that
    // one bad field keeps the good ones from being stored.
    f().setField(TimeControl::SecondStageHours, "due");
    f().options().setCheckValue(1);
    f().window().clearWrites();
    // This must be a copy: a reference to the stored values would later be compared with itself
    // and the check could not fail.
    const SettingsModel::StoredCopy before = f().settings().ValoriOpzioni();
    ScriptedPrompts prompts(true);
    runOptionsCommand(OptionsCommand::Ok, f().options(), f(), prompts);

    QCOMPARE(prompts.refused, int {TimeControl::SecondStageHours});
    // The refusal comes before the new-game question, so a user with a bad field is not asked
    // anything.
    QCOMPARE(prompts.questions, 0);
    // The dialog stays loaded after a refusal, and the slot checked below still says that it has
    // not been closed.
    QVERIFY(f().impostazioni().isLoaded());
    QVERIFY(f().settings().ValoriOpzioni() == before);
    QVERIFY(f().window().writes().empty());
    QCOMPARE(text(f().signalSlots().optionsSlot()),
             QString::fromStdString(SlotValue::NotYetClosed));
}

// The guiless main creates no GUI application, so the plain controls must do without widgets. The
// moc include that follows is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestClockSession)
#include "test_clocksession.moc"
