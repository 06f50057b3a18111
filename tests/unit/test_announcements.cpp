// SPDX-License-Identifier: GPL-3.0-or-later
// What the clock says of its own accord to a player who listens: the named flag, the
// orientation sentence and the low-time warnings of the running player.

#include "sideat.h"

#include "app/announcements.h"

#include <QTest>

#include <optional>
#include <string>

namespace {

// One tick of a row: whether the clock runs, the running face, its seconds left.
struct Tick
{
    bool running;
    int face;
    double seconds;
};

} // namespace

Q_DECLARE_METATYPE(QList<Tick>)

class TestAnnouncements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sentences_data();
    void sentences();
    void lowTimeWarnings_data();
    void lowTimeWarnings();
    void longerMessagesWaitLonger();
};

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

    QTest::newRow("a one-minute game: the 10 s point only, once")
        << QList<Tick> {{true, 0, 60},  {true, 0, 59}, {true, 0, 11}, {true, 0, 10},
                        {true, 0, 9.6}, {true, 0, 9},  {true, 0, 0}}
        << QStringList {"", "", "", "Bianco: 10 secondi", "", "", ""};
    QTest::newRow("both points crossed in one period")
        << QList<Tick> {{true, 1, 61}, {true, 1, 60}, {true, 1, 30}, {true, 1, 10.4}}
        << QStringList {"", "Nero: 1 minuto", "", "Nero: 10 secondi"};
    QTest::newRow("a held-up tick jumps both: the nearest is said")
        << QList<Tick> {{true, 0, 75}, {true, 0, 8}} << QStringList {"", "Bianco: 10 secondi"};
    QTest::newRow("a stop and a start make a new period")
        << QList<Tick> {{true, 0, 12}, {true, 0, 10}, {false, 0, 10}, {true, 0, 10}, {true, 0, 9}}
        << QStringList {"", "Bianco: 10 secondi", "", "", ""};
    QTest::newRow("a period restarted above the point says it again")
        << QList<Tick> {{true, 0, 62}, {true, 0, 60}, {false, 0, 60}, {true, 0, 65}, {true, 0, 59}}
        << QStringList {"", "Bianco: 1 minuto", "", "", "Bianco: 1 minuto"};
    QTest::newRow("the end of a move: the other player's own points")
        << QList<Tick> {{true, 0, 70}, {true, 0, 55}, {true, 1, 11}, {true, 1, 10}, {true, 0, 54}}
        << QStringList {"", "Bianco: 1 minuto", "", "Nero: 10 secondi", ""};
    QTest::newRow("the flag itself and an overrun say no warning")
        << QList<Tick> {{true, 0, 11}, {true, 0, 0.4}, {true, 0, -3}} << QStringList {"", "", ""};
}

void TestAnnouncements::lowTimeWarnings()
{
    QFETCH(QList<Tick>, ticks);
    QFETCH(QStringList, said);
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
    const int sentence = Announcements::speakingMilliseconds(38);
    QVERIFY(word >= 800);
    QVERIFY(sentence > word + 2000);
    QVERIFY(Announcements::speakingMilliseconds(100000) <= 60000);
}

QTEST_APPLESS_MAIN(TestAnnouncements)
#include "test_announcements.moc"
