// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's time source, what a running period costs on it, and where the ticks fall.

#include "clockfixture.h"

#include "platform/steadyclock.h"
#include "platform/tickphase.h"

#include <QTest>

#include <vector>

class TestSteadyClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bootTimeNeverGoesBack();
    void periodCost_data();
    void periodCost();
    void nextTick_data();
    void nextTick();
    void ticksKeepToTheSecond_data();
    void ticksKeepToTheSecond();
};

void TestSteadyClock::bootTimeNeverGoesBack()
{
    const BootTimeClock clock;
    std::int64_t last = clock.wholeSeconds();
    QVERIFY(last >= 0);
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t now = clock.wholeSeconds();
        QVERIFY(now >= last);
        last = now;
        const std::int64_t into = clock.microsecondsIntoSecond();
        QVERIFY(into >= 0 && into < 1000000);
    }
}

void TestSteadyClock::periodCost_data()
{
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("stopMs");
    QTest::addColumn<int>("cost");

    QTest::newRow("same instant") << qint64(500) << qint64(500) << 0;
    QTest::newRow("within one second") << qint64(100) << qint64(900) << 0;
    QTest::newRow("whole second, no boundary") << qint64(0) << qint64(999) << 0;
    QTest::newRow("crosses a boundary by 1 ms") << qint64(999) << qint64(1000) << 1;
    QTest::newRow("short period across a boundary") << qint64(900) << qint64(1100) << 1;
    QTest::newRow("almost two seconds, one boundary") << qint64(1000) << qint64(2999) << 1;
    QTest::newRow("three boundaries") << qint64(500) << qint64(3500) << 3;
    QTest::newRow("across the clock's origin") << qint64(-500) << qint64(200) << 1;
    QTest::newRow("from 23.59.50 to 0.00.10") << qint64(86390000) << qint64(86410000) << 20;
}

// A stop settles the running face by the whole seconds begun since the start.
void TestSteadyClock::periodCost()
{
    QFETCH(qint64, startMs);
    QFETCH(qint64, stopMs);
    QFETCH(int, cost);

    ClockFixture fixture;
    fixture.start();
    fixture.clock().setMilliseconds(startMs);
    fixture.session().CambiaPausa();
    fixture.clock().setMilliseconds(stopMs);
    fixture.session().CambiaPausa();
    QCOMPARE(secondsOf(fixture.state().TempoResiduo[Side::White]), 300 - cost);
    QCOMPARE(secondsOf(fixture.state().TempoResiduo[Side::Black]), 300);
}

void TestSteadyClock::nextTick_data()
{
    QTest::addColumn<qint64>("intoSecondUs");
    QTest::addColumn<int>("delayMs");

    QTest::newRow("as the second begins") << qint64(0) << 1;
    QTest::newRow("on a tick's own moment") << qint64(1000) << 200;
    QTest::newRow("a microsecond after a tick") << qint64(1001) << 200;
    QTest::newRow("a tick 0.4 ms late") << qint64(1400) << 200;
    QTest::newRow("a microsecond before a tick") << qint64(999) << 1;
    QTest::newRow("halfway between two ticks") << qint64(101000) << 100;
    QTest::newRow("a microsecond before a fifth") << qint64(199999) << 2;
    QTest::newRow("on a fifth") << qint64(200000) << 1;
    QTest::newRow("last fifth, on its tick") << qint64(801000) << 200;
    QTest::newRow("a microsecond before the next second") << qint64(999999) << 2;
}

// The interval runs to the next tick moment, a millisecond after a fifth of the second,
// rounded up: a tick may come late by less than a millisecond, never early.
void TestSteadyClock::nextTick()
{
    QFETCH(qint64, intoSecondUs);
    QFETCH(int, delayMs);
    QCOMPARE(millisecondsToNextTick(intoSecondUs, 200), delayMs);
}

void TestSteadyClock::ticksKeepToTheSecond_data()
{
    QTest::addColumn<qint64>("startUs");
    QTest::addColumn<qint64>("stallUs"); // how late the fourth tick comes

    QTest::newRow("started early in a second") << qint64(5000000) << qint64(0);
    QTest::newRow("started just before a second") << qint64(7999990) << qint64(0);
    QTest::newRow("a late tick") << qint64(123456) << qint64(150000);
    QTest::newRow("a stall of several seconds") << qint64(42424242) << qint64(3700123);
    QTest::newRow("a resume after a suspend") << qint64(1000) << qint64(3600000000);
}

// Each tick arms the timer from a fresh reading, so a late tick is followed by one on its
// place again: the first tick of every second falls within two milliseconds of it.
void TestSteadyClock::ticksKeepToTheSecond()
{
    QFETCH(qint64, startUs);
    QFETCH(qint64, stallUs);

    std::vector<qint64> ticks;
    qint64 now = startUs;
    for (int i = 0; i < 30; ++i) {
        now += qint64(millisecondsToNextTick(now % 1000000, 200)) * 1000;
        if (i == 3)
            now += stallUs;
        ticks.push_back(now);
    }
    // From the tick after the late one on: every tick 1 to 2 ms after a fifth, five a second.
    for (std::size_t i = 4; i < ticks.size(); ++i) {
        const qint64 phase = ticks[i] % 200000;
        QVERIFY2(phase >= 1000 && phase < 2000, qPrintable(QString::number(ticks[i])));
        if (i > 4)
            QCOMPARE(ticks[i] - ticks[i - 1], qint64(200000));
    }
}

QTEST_GUILESS_MAIN(TestSteadyClock)
#include "test_steadyclock.moc"
