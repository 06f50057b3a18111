// SPDX-License-Identifier: GPL-3.0-or-later
// What the clock says of its own accord to a player who listens: the named flag, the
// orientation sentence and the low-time warnings of the running player; and when each
// message is handed to the screen reader, on a fake clock.

#include "app/announcements.h"
#include "app/speechqueue.h"

#include <QTest>

#include <QHash>

#include <limits>
#include <optional>
#include <string>

namespace {

// One tick of a row: whether the clock runs, the running face, its seconds left.
struct Tick
{
    bool running;
    // Read through sideAt, so 0 is White and any other number Black.
    int face;
    // Fractions test ticks that fall between whole seconds; a value below zero is time past the
    // flag.
    double seconds;
};

} // namespace

// Test data columns keep their values by metatype, so this lets a list of ticks be a column of the
// lowTimeWarnings table.
Q_DECLARE_METATYPE(QList<Tick>)

class TestAnnouncements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls the _data slot first, then the slot of the same name once for each row. The
    // columns added in one must match the QFETCH lines of the other by name and type.
    void speechQueue_data();
    void speechQueue();
    void sentences_data();
    void sentences();
    void lowTimeWarnings_data();
    void lowTimeWarnings();
    void longerMessagesWaitLonger();
};

void TestAnnouncements::speechQueue_data()
{
    // Each step at a time in milliseconds: "<t> status|flag|warning|times <text>", "<t> key",
    // "<t> focus" (the orientation asked for); what is handed to the reader, "<t> <text>".
    // Speaking times: 1500 ms and 75 a character, "Tempo! Bianco" 2475, "Orologio: in moto"
    // 2775, "Nuova partita rapid / blitz" 3525.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("handed");

    // The first text has 27 characters and holds the reader for 1500 + 27 × 75 = 3525 ms, so the
    // second, also written at 0, is handed over at 3525.
    QTest::newRow("each message holds the next for its speaking time")
        << QStringList {"0 status Nuova partita rapid / blitz", "0 status Orologio: in moto"}
        << QStringList {"0 Nuova partita rapid / blitz", "3525 Orologio: in moto"};
    QTest::newRow("a message written again is said again")
        << QStringList {"0 status Orologio: in moto", "10 status Orologio: in moto"}
        << QStringList {"0 Orologio: in moto", "2775 Orologio: in moto"};
    // 37 characters give 1500 + 37 × 75 = 4275. The È takes two bytes in UTF-8, so a count of
    // bytes would give 4350.
    QTest::newRow("the speaking time counts characters, not bytes")
        << QStringList {"0 status È stata selezionata una nuova cadenza",
                        "0 status Nuova partita rapid / blitz"}
        << QStringList {"0 È stata selezionata una nuova cadenza",
                        "4275 Nuova partita rapid / blitz"};
    QTest::newRow("a key ends the wait: the reader has stopped to echo it")
        << QStringList {"0 status Orologio: in moto", "100 status Mossa al Nero", "500 key"}
        << QStringList {"0 Orologio: in moto", "500 Mossa al Nero"};
    // The key ends the wait but discards the warning, where the row above releases a waiting
    // status message. With nothing left to hold it, the move is said at 200.
    QTest::newRow("a key drops a waiting warning; the move after it is said at once")
        << QStringList {"0 status Mossa al Nero", "100 warning Nero: 10 secondi", "200 key",
                        "200 status Mossa al Bianco"}
        << QStringList {"0 Mossa al Nero", "200 Mossa al Bianco"};
    QTest::newRow("a key never ends a flag's wait")
        << QStringList {"0 flag Tempo! Bianco", "100 key", "100 status Mossa al Nero"}
        << QStringList {"0 Tempo! Bianco", "2475 Mossa al Nero"};
    QTest::newRow("a short flag holds the next for the time of \"Tempo!\" at least")
        << QStringList {"0 flag T", "10 status Mossa al Nero"}
        << QStringList {"0 T", "1575 Mossa al Nero"};
    // The waiting message would have been due at 3525. The flag at 3000 removes it and starts a
    // hold of its own, so the next message comes at 3000 + 2475 = 5475.
    QTest::newRow("the flag waits for nothing: it cuts what is said, older news is stale")
        << QStringList {"0 status Nuova partita rapid / blitz", "10 status Orologio: in moto",
                        "3000 flag Tempo! Bianco", "3100 status Mossa al Nero"}
        << QStringList {"0 Nuova partita rapid / blitz", "3000 Tempo! Bianco",
                        "5475 Mossa al Nero"};
    // A flag discards waiting status text but keeps the times, which follow it at 20 + 2475 =
    // 2495.
    QTest::newRow("the times asked for before a flag are still said, after it")
        << QStringList {"0 status Orologio: in moto", "10 times Bianco 5 minuti",
                        "20 flag Tempo! Bianco"}
        << QStringList {"0 Orologio: in moto", "20 Tempo! Bianco", "2495 Bianco 5 minuti"};
    QTest::newRow("a flag during a flag: the second at once")
        << QStringList {"0 flag Tempo! Bianco", "200 flag Tempo! Nero"}
        << QStringList {"0 Tempo! Bianco", "200 Tempo! Nero"};
    QTest::newRow("a flag drops the waiting warning")
        << QStringList {"0 status Orologio: in moto", "100 warning Bianco: 10 secondi",
                        "200 flag Tempo! Bianco"}
        << QStringList {"0 Orologio: in moto", "200 Tempo! Bianco"};
    QTest::newRow("the orientation comes after the reader has said the window")
        << QStringList {"0 focus"} << QStringList {"1200 <stato>"};
    // The second request replaces the first and starts the delay again: 500 + 1200 = 1700.
    QTest::newRow("the focus and a reader's start together give one sentence")
        << QStringList {"0 focus", "500 focus"} << QStringList {"1700 <stato>"};
    QTest::newRow("a key before the orientation: it is never said")
        << QStringList {"0 focus", "600 key"} << QStringList {};
    // Asked for at 100, the orientation would be due at 1300, but the message before it holds
    // until 2775.
    QTest::newRow("the orientation waits behind a message being said")
        << QStringList {"0 status Orologio: in moto", "100 focus"}
        << QStringList {"0 Orologio: in moto", "2775 <stato>"};
    QTest::newRow("a key drops the orientation that waits")
        << QStringList {"0 status Orologio: in moto", "100 focus", "2000 key"}
        << QStringList {"0 Orologio: in moto"};
}

// Plays a row's steps against one queue and logs what it hands over. The queue is given the time
// at every call, so runUntil can stand in for a timer and no row really waits.
void TestAnnouncements::speechQueue()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, handed);
    SpeechQueue queue;
    QStringList log;
    auto hand = [&log](const std::vector<SpeechMessage> &messages, std::int64_t t) {
        for (const SpeechMessage &m : messages)
            log << QStringLiteral("%1 %2").arg(t).arg(QString::fromStdString(m.text));
    };
    // The timer's part: every wake-up due by `t`, at its own time.
    auto runUntil = [&](std::int64_t t) {
        // A wake-up at exactly `t` still runs here, before the step of the same time. Handling a
        // wake-up must move wakeTime() on or clear it, or this loop would not end.
        while (const auto wake = queue.wakeTime()) {
            if (*wake > t)
                break;
            // An orientation that falls due enters the queue as a message like the others, so it
            // can still wait behind one being said.
            if (queue.takeOrientation(*wake))
                hand(queue.add({"<stato>", SpeechKind::Orientation}, *wake), *wake);
            hand(queue.advance(*wake), *wake);
        }
    };
    // "key" and "focus" are handled before this table is read. A word it does not hold gives a
    // default SpeechKind without any error.
    const QHash<QString, SpeechKind> kinds {{"status", SpeechKind::Status},
                                            {"flag", SpeechKind::Flag},
                                            {"warning", SpeechKind::Warning},
                                            {"times", SpeechKind::Times}};
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        const std::int64_t t = words[0].toLongLong();
        // Earlier wake-ups come first, or their messages would be logged after the step and at the
        // wrong time.
        runUntil(t);
        if (words[1] == QLatin1String("key"))
            hand(queue.keyPressed(t), t);
        else if (words[1] == QLatin1String("focus"))
            queue.requestOrientation(t);
        else
            hand(queue.add(
                     {words.mid(2).join(QLatin1Char(' ')).toStdString(), kinds.value(words[1])}, t),
                 t);
    }
    // No wake-up can lie past this time, so the loop ends only when the queue asks for none.
    runUntil(std::numeric_limits<std::int64_t>::max());
    QCOMPARE(log, handed);
    QVERIFY(!queue.wakeTime());
}

void TestAnnouncements::sentences_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("expected");
    QTest::newRow("White's flag") << QString::fromStdString(Announcements::flagSentence(
        Side::White)) << "Tempo! Bianco";
    QTest::newRow("Black's flag") << QString::fromStdString(Announcements::flagSentence(
        Side::Black)) << "Tempo! Nero";
    QTest::newRow("stopped, White to move")
        << QString::fromStdString(Announcements::orientationSentence(
               "Bianco 5 minuti", "Nero 5 minuti", Side::White, false))
        << "Bianco 5 minuti, Nero 5 minuti, tocca al Bianco, orologio fermo. Spazio avvia e "
           "ferma, F12 ripete i tempi.";
    QTest::newRow("running, Black to move")
        << QString::fromStdString(
               Announcements::orientationSentence("Bianco: tempo scaduto da 3 secondi",
                                                  "Nero 1 minuto e 2 secondi", Side::Black, true))
        << "Bianco: tempo scaduto da 3 secondi, Nero 1 minuto e 2 secondi, tocca al Nero, "
           "orologio in moto. Spazio avvia e ferma, F12 ripete i tempi.";
}

void TestAnnouncements::sentences()
{
    QFETCH(QString, said);
    QFETCH(QString, expected);
    QCOMPARE(said, expected);
}

void TestAnnouncements::lowTimeWarnings_data()
{
    QTest::addColumn<QList<Tick>>("ticks");
    // What each tick says, "" for nothing.
    QTest::addColumn<QStringList>("said");

    // The period starts at 60, not above it, so the one-minute point is not crossed. 10 is reached
    // from 11 and said; 9.6 and 9 stay silent because the point is already used.
    QTest::newRow("a one-minute game: the 10 s point only, once")
        << QList<Tick> {{true, 0, 60},  {true, 0, 59}, {true, 0, 11}, {true, 0, 10},
                        {true, 0, 9.6}, {true, 0, 9},  {true, 0, 0}}
        << QStringList {"", "", "", "Bianco: 10 secondi", "", "", ""};
    QTest::newRow("both points crossed in one period")
        << QList<Tick> {{true, 1, 61}, {true, 1, 60}, {true, 1, 30}, {true, 1, 10.4}}
        << QStringList {"", "Nero: 1 minuto", "", "Nero: 10 secondi"};
    // From 75 to 8 both points are passed in one tick. Only the lower one is said, and the
    // sentence names the point, not the 8 seconds left.
    QTest::newRow("a held-up tick jumps both: the nearest is said")
        << QList<Tick> {{true, 0, 75}, {true, 0, 8}} << QStringList {"", "Bianco: 10 secondi"};
    // The second period begins at 10 itself, so going on to 9 crosses nothing.
    QTest::newRow("a stop and a start make a new period")
        << QList<Tick> {{true, 0, 12}, {true, 0, 10}, {false, 0, 10}, {true, 0, 10}, {true, 0, 9}}
        << QStringList {"", "Bianco: 10 secondi", "", "", ""};
    QTest::newRow("a period restarted above the point says it again")
        << QList<Tick> {{true, 0, 62}, {true, 0, 60}, {false, 0, 60}, {true, 0, 65}, {true, 0, 59}}
        << QStringList {"", "Bianco: 1 minuto", "", "", "Bianco: 1 minuto"};
    // White's first period uses up the minute at 55. Black's points are counted apart, and White's
    // next period starts at 54, already below the minute.
    QTest::newRow("the end of a move: the other player's own points")
        << QList<Tick> {{true, 0, 70}, {true, 0, 55}, {true, 1, 11}, {true, 1, 10}, {true, 0, 54}}
        << QStringList {"", "Bianco: 1 minuto", "", "Nero: 10 secondi", ""};
    // The jump from 11 to 0.4 passes the 10 s point, yet nothing is said: 0.4 already counts as
    // the fallen flag.
    QTest::newRow("the flag itself and an overrun say no warning")
        << QList<Tick> {{true, 0, 11}, {true, 0, 0.4}, {true, 0, -3}} << QStringList {"", "", ""};
}

void TestAnnouncements::lowTimeWarnings()
{
    QFETCH(QList<Tick>, ticks);
    QFETCH(QStringList, said);
    // One object sees all the ticks of a row, since a warning depends on the earlier ticks of the
    // period.
    Announcements::LowTimeWarnings warnings;
    QStringList heard;
    for (const Tick &tick : ticks) {
        const auto warning
            = warnings.update(tick.running, sideAt(tick.face), fromSeconds(tick.seconds));
        heard << (warning ? QString::fromStdString(*warning) : QString());
    }
    QCOMPARE(heard, said);
}

void TestAnnouncements::longerMessagesWaitLonger()
{
    // The hold covers a short word and grows with the message, within bounds.
    const int word = Announcements::speakingMilliseconds(6);
    // By the formula of the queue's table, 6 characters take 1950 ms and 38 take 4350, which is
    // 2400 more.
    const int sentence = Announcements::speakingMilliseconds(38);
    QVERIFY(word >= 800);
    QVERIFY(sentence > word + 2000);
    // Without an upper bound this length would give 7501500 ms, more than two hours of silence.
    QVERIFY(Announcements::speakingMilliseconds(100000) <= 60000);
}

// No application object is made: nothing here needs an event loop, as time is passed in as a
// number.
QTEST_APPLESS_MAIN(TestAnnouncements)
#include "test_announcements.moc"
