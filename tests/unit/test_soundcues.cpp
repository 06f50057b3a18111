// SPDX-License-Identifier: GPL-3.0-or-later
// When the clock sounds: the running face turning to ten seconds and to the flag, each once
// a running period, and never for a point the period began at or below.

#include "app/soundcues.h"

#include <QTest>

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

class TestSoundCues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cues_data();
    void cues();
};

void TestSoundCues::cues_data()
{
    QTest::addColumn<QList<Tick>>("ticks");
    // What each tick gives: "." nothing, "W" the ten-second warning, "F" the flag's sound.
    QTest::addColumn<QString>("expected");

    QTest::newRow("a period through both points")
        << QList<Tick> {{true, 0, 12}, {true, 0, 11}, {true, 0, 10}, {true, 0, 10}, {true, 0, 9},
                        {true, 0, 1},  {true, 0, 0},  {true, 0, 0},  {true, 0, -1}}
        << "..W...F..";
    QTest::newRow("begun at the warning's second: the flag alone")
        << QList<Tick> {{true, 0, 10}, {true, 0, 9}, {true, 0, 0}} << "..F";
    QTest::newRow("begun below it: the flag alone")
        << QList<Tick> {{true, 1, 4}, {true, 1, 1}, {true, 1, 0}} << "..F";
    QTest::newRow("begun at the flag or past it: nothing")
        << QList<Tick> {{true, 0, 0}, {true, 0, 0}, {true, 0, -2}} << "...";
    QTest::newRow("half a second is still the face's 0.00.01")
        << QList<Tick> {{true, 0, 3}, {true, 0, 0.6}, {true, 0, 0.4}} << "..F";
    QTest::newRow("a tick held up past both points: the flag alone")
        << QList<Tick> {{true, 0, 30}, {true, 0, 0}, {true, 0, -1}} << ".F.";
    QTest::newRow("once a period: a stop and a start above ten seconds sound again")
        << QList<Tick> {{true, 0, 11}, {true, 0, 10}, {false, 0, 10}, {true, 0, 10}, {true, 0, 9}}
        << ".W...";
    QTest::newRow("the other face's period is its own")
        << QList<Tick> {{true, 0, 11}, {true, 0, 10}, {true, 1, 20},
                        {true, 1, 10}, {true, 0, 10}, {true, 0, 0}}
        << ".W.W.F";
    QTest::newRow("an increment that lifts the face above ten seconds arms it again")
        << QList<Tick> {{true, 0, 11}, {true, 0, 10}, {true, 1, 40}, {true, 0, 13}, {true, 0, 10}}
        << ".W..W";
    QTest::newRow("stopped, nothing") << QList<Tick> {{false, 0, 10}, {false, 0, 0}} << "..";
}

void TestSoundCues::cues()
{
    QFETCH(QList<Tick>, ticks);
    QFETCH(QString, expected);
    SoundCues cues;
    QString given;
    for (const Tick &tick : ticks) {
        const auto cue = cues.update(tick.running, sideAt(tick.face), fromSeconds(tick.seconds));
        given += !cue                         ? QLatin1Char('.')
            : *cue == SoundCues::Cue::LowTime ? QLatin1Char('W')
                                              : QLatin1Char('F');
    }
    QCOMPARE(given, expected);
}

QTEST_GUILESS_MAIN(TestSoundCues)
#include "test_soundcues.moc"
