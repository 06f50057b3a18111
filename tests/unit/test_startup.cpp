// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Load and Unload: the state the clock starts in, and the windows that
// shut-down unloads.

#include "clockfixture.h"

#include <QTest>

#include <memory>

namespace {
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Turns the events into a QStringList so that one QCOMPARE checks names, order and length
// together.
QStringList toList(const std::vector<std::string> &events)
{
    QStringList list;
    for (const std::string &event : events)
        list << text(event);
    return list;
}
} // namespace

// The class is declared in a .cpp file, so the moc output has to be included at the end or
// Q_OBJECT's functions stay undefined.
class TestStartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void startUpState();
    void newGameAtOnce();
    void playAtOnce();
    void shutDown_data();
    void shutDown();

private:
    ClockFixture &f() { return *m_fixture; }

    std::unique_ptr<ClockFixture> m_fixture;
};

// Qt Test runs this before each test function and each data row, so event lists and load counts
// begin with a single start().
void TestStartUp::init()
{
    m_fixture = std::make_unique<ClockFixture>();
    m_fixture->start();
}

void TestStartUp::startUpState()
{
    const ClockState clock = f().state();
    QVERIFY(clock.InPausa);
    QVERIFY(clock.TurnoBianco);
    QCOMPARE(int {clock.NumeroMossa}, 1);
    // Field 11 holds 5, read as minutes: 5 * 60 = 300 seconds for either side.
    QCOMPARE(secondsOf(clock.TempoResiduo[Side::White]), 300);
    QCOMPARE(secondsOf(clock.TempoResiduo[Side::Black]), 300);

    // The main window shows its built-in values; start-up writes none of them.
    PlainMainWindow &window = f().window();
    QVERIFY(window.writes().empty());
    QVERIFY(window.isFormVisible());
    QCOMPARE(text(window.slotCaption(8)), QStringLiteral(" "));
    QCOMPARE(text(window.slotCaption(9)), QStringLiteral(" "));

    QCOMPARE(toList(f().events()),
             (QStringList {"load Orologio", "load Impostazioni", "load Scorciatoie"}));
    QCOMPARE(text(f().forms().names()), QStringLiteral("Orologio Impostazioni Scorciatoie"));
    // Both dialogs are loaded so that their controls can be read, yet neither is shown.
    QVERIFY(!f().impostazioni().isVisible());
    QVERIFY(!f().scorciatoie().isVisible());

    PlainOptionsForm &options = f().options();
    QVERIFY(options.isOptionSelected(TimeControl::RapidBlitz));
    QCOMPARE(text(options.fieldText(11)), QStringLiteral("5"));
    QCOMPARE(text(options.fieldText(12)), QStringLiteral("0"));
    QCOMPARE(options.checkValue(), 0);

    PlainShortcutsForm &keys = f().shortcuts();
    for (int i = 0; i < KeySides::Count; ++i)
        QCOMPARE(keys.keyBackColor(i), KeySides::defaultSide(i));
    QCOMPARE(keys.keyBackColor(51), Colors::ButtonFace);
    QCOMPARE(keys.keyBackColor(52), Colors::ButtonFace);
    QCOMPARE(keys.keyBackColor(57), Colors::Green);

    QCOMPARE(int {f().window().codiciTasti().code(0)}, 92);
    QCOMPARE(int {f().window().codiciTasti().code(50)}, 45);
    // The stored copies stay zero until a dialog is stored or first closed: slot 11 holds 0 here
    // while field 11 already reads 5.
    for (std::int16_t stored : f().settings().ValoriOpzioni())
        QCOMPARE(int {stored}, 0);
    for (std::int16_t stored : f().keySides().ColoriTasti())
        QCOMPARE(int {stored}, 0);
    // Checked last, so that a second load caused by the control reads above would be counted too.
    QCOMPARE(f().optionsLoads(), 1);
    QCOMPARE(f().shortcutsLoads(), 1);
}

void TestStartUp::newGameAtOnce()
{
    f().session().NuovaPartita();
    QCOMPARE(text(f().window().faceText(0)), QStringLiteral("0.05.00"));
    QCOMPARE(text(f().window().faceText(1)), QStringLiteral("0.05.00"));
    QCOMPARE(text(f().window().moveNumberText()), QStringLiteral("1"));
    QCOMPARE(text(f().window().statusText()), QStringLiteral("Nuova partita rapid / blitz"));
    // Still one load: the five minutes came from the hidden dialog already in memory.
    QCOMPARE(f().optionsLoads(), 1);
}

void TestStartUp::playAtOnce()
{
    // The clock starts paused on White's turn, so this toggle sets White's time running.
    f().session().CambiaPausa();
    f().advanceSeconds(10);
    // Advancing the time source alone is followed by a tick to bring the face up to date: 300 - 10
    // = 290 seconds, 0.04.50.
    f().tick();
    QCOMPARE(text(f().window().faceText(0)), QStringLiteral("0.04.50"));
    f().press(0);
    // Rapid / blitz with no increment.
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 290);
    QCOMPARE(text(f().window().faceText(0)), QStringLiteral("0.04.50"));
}

// The setup number picks a branch in shutDown(); 0 has none. Disposal runs in reverse load order,
// main window last.
void TestStartUp::shutDown_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<QStringList>("disposed");

    QTest::newRow("both dialogs hidden")
        << 0 << QStringList {"dispose Scorciatoie", "dispose Impostazioni", "dispose Orologio"};
    QTest::newRow("About dialog open")
        << 1
        << QStringList {"dispose Informazioni", "dispose Scorciatoie", "dispose Impostazioni",
                        "dispose Orologio"};
    QTest::newRow("Shortcuts closed, not read since")
        << 2 << QStringList {"dispose Impostazioni", "dispose Orologio"};
    // The second load puts Impostazioni after Scorciatoie, so it is disposed of first.
    QTest::newRow("Options closed and read again")
        << 3 << QStringList {"dispose Impostazioni", "dispose Scorciatoie", "dispose Orologio"};
    QTest::newRow("both dialogs shown")
        << 4 << QStringList {"dispose Scorciatoie", "dispose Impostazioni", "dispose Orologio"};
}

void TestStartUp::shutDown()
{
    QFETCH(int, setup);
    QFETCH(QStringList, disposed);

    // Both edits come before the setup branches, so whichever close runs a dialog's first capture
    // finds them in the controls.
    f().setField(12, "6");
    f().shortcuts().setKeyBackColor(47, Colors::Yellow);
    if (setup == 1) {
        f().informazioni().show();
    } else if (setup == 2) {
        f().scorciatoie().unload();
    } else if (setup == 3) {
        // Closed once already: what it holds now is not captured again.
        f().impostazioni().unload();
        // Reaching the field loads the dialog again, filled with the captured 6; the 9 then
        // replaces it in the control only.
        f().setField(12, "9");
    } else if (setup == 4) {
        f().impostazioni().show();
        f().scorciatoie().show();
    }
    // Taken after the setup, so its own loads and unloads stay out of the comparison.
    const std::size_t before = f().events().size();
    f().closeMainWindow();

    const std::vector<std::string> tail(f().events().begin() + static_cast<long>(before),
                                        f().events().end());
    QCOMPARE(toList(tail), disposed);
    QCOMPARE(f().forms().count(), 0);
    // A dialog never closed has its first-close capture run now, one closed before not.
    const SettingsModel::StoredCopy &stored = f().settings().ValoriOpzioni();
    // In setup 3 the 6 dates from the earlier unload, and the later 9 is dropped.
    QCOMPARE(int {stored[12]}, 6);
    QCOMPARE(int {stored[11]}, 5);
    QCOMPARE(int {stored[SettingsModel::ModeSlot]}, 1);
    QCOMPARE(int {f().keySides().ColoriTasti()[47]}, -1);
    // Key 0 was never recoloured, so its -1 comes from the default colouring, whereas key 47 was
    // set to yellow.
    QCOMPARE(int {f().keySides().ColoriTasti()[0]}, -1);
}

// The guiless main creates no QGuiApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestStartUp)
#include "test_startup.moc"
