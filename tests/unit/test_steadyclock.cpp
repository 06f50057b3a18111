// SPDX-License-Identifier: GPL-3.0-or-later
// The clock's time source and what a running period costs on it.

#include "clockfixture.h"

#include "platform/steadyclock.h"

#include <QTest>

class TestSteadyClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bootTimeNeverGoesBack();
    void periodCost_data();
    void periodCost();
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
    fixture.engine().CambiaPausa();
    fixture.clock().setMilliseconds(stopMs);
    fixture.engine().CambiaPausa();
    QCOMPARE(secondsOf(fixture.engine().TempoResiduo[0]), 300 - cost);
    QCOMPARE(secondsOf(fixture.engine().TempoResiduo[1]), 300);
}

QTEST_GUILESS_MAIN(TestSteadyClock)
#include "test_steadyclock.moc"
