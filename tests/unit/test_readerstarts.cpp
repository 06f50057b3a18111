// SPDX-License-Identifier: GPL-3.0-or-later
// When a screen reader that has just started is told where the game stands: once per
// reader, for a reader started after the clock came on the accessibility bus or the one
// that brought it there, never for the other clients of the bus.

#include "app/readerstarts.h"

#include <QStringList>
#include <QTest>

class TestReaderStarts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tellsEachStartedReaderOnce_data();
    void tellsEachStartedReaderOnce();
};

void TestReaderStarts::tellsEachStartedReaderOnce_data()
{
    // What happens on the bus, in order: "join" (the clock comes on the bus), "told" (the
    // main window told the state on getting the focus), "+name" and "-name" (a client
    // connects, leaves), "focus name" (a reader's event of where it follows the focus).
    QTest::addColumn<QStringList>("events");
    // The names whose focus event has the state told, in order.
    QTest::addColumn<QStringList>("tells");

    QTest::newRow("a reader restarted mid-game: the new one is told, once")
        << QStringList {"join",  "told",       "focus :1.2", "focus :1.2", "-:1.2",
                        "+:1.6", "focus :1.6", "focus :1.6", "focus :1.6"}
        << QStringList {":1.6"};
    QTest::newRow("a reader started after the clock, with accessibility already on")
        << QStringList {"join", "told", "+:1.4", "+:1.5", "focus :1.5"} << QStringList {":1.5"};
    QTest::newRow("the reader that turned accessibility on, the window's focus unheard")
        << QStringList {"join", "focus :1.2", "focus :1.2"} << QStringList {":1.2"};
    QTest::newRow("a reader there first, the state told on the focus: nothing more")
        << QStringList {"join", "told", "focus :1.2"} << QStringList {};
    QTest::newRow("clients that are no screen reader come and go: nothing")
        << QStringList {"join", "told", "+:1.4", "-:1.4", "+:1.5"} << QStringList {};
    QTest::newRow("a newcomer's start pays what was owed: the old reader is not told again")
        << QStringList {"join", "+:1.6", "focus :1.6", "focus :1.2"} << QStringList {":1.6"};
    QTest::newRow("two readers restarted one after the other: each is told")
        << QStringList {"join", "told", "+:1.6", "focus :1.6", "-:1.6", "+:1.7", "focus :1.7"}
        << QStringList {":1.6", ":1.7"};
    QTest::newRow("a client that left before its first event is forgotten")
        << QStringList {"join", "told", "+:1.6", "-:1.6", "focus :1.6"} << QStringList {};
    QTest::newRow("back on the bus: the clients before are not known, the state is owed")
        << QStringList {"join",       "told",  "+:1.6", "join",      "told",
                        "focus :1.6", "+:1.7", "join",  "focus :1.7"}
        << QStringList {":1.7"};
}

void TestReaderStarts::tellsEachStartedReaderOnce()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, tells);
    ReaderStarts starts;
    QStringList told;
    for (const QString &event : events) {
        if (event == QLatin1String("join"))
            starts.joined();
        else if (event == QLatin1String("told"))
            starts.told();
        else if (event.startsWith(QLatin1Char('+')))
            starts.connected(event.mid(1).toStdString());
        else if (event.startsWith(QLatin1Char('-')))
            starts.left(event.mid(1).toStdString());
        else if (starts.focusFollowed(event.section(QLatin1Char(' '), 1).toStdString()))
            told << event.section(QLatin1Char(' '), 1);
    }
    QCOMPARE(told, tells);
}

QTEST_APPLESS_MAIN(TestReaderStarts)
#include "test_readerstarts.moc"
