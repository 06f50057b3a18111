// SPDX-License-Identifier: GPL-3.0-or-later
// The time-control settings: read live from the Options dialog, loaded hidden when needed,
// filled from and stored into `ValoriOpzioni`, and captured at the dialog's first close.

#include "clockfixture.h"

#include <QTest>

#include <memory>

namespace {
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}
} // namespace

class TestSettingsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void startUpLivesInTheControlsOnly();
    void firstCloseCapturesFieldsAndMode();
    void laterCloseStoresNothing();
    void readLoadsTheDialogHidden();
    void storeAndLoad_data();
    void storeAndLoad();
    void storeWithoutModeKeepsStoredMode();
    void fieldThatIsNoNumber_data();
    void fieldThatIsNoNumber();
    void readerUsesStoredValue();
    void secondControlBeyondTheLastMove();
    void firstCloseKeepsStoredValueOfBadField();
    void resetRequestSkipsTheCapture();
    void modeChangedInOpenDialogActsAtNextMove();

private:
    ClockFixture &f() { return *m_fixture; }
    SettingsModel &settings() { return m_fixture->settings(); }
    const SettingsModel::StoredCopy &stored() { return m_fixture->settings().ValoriOpzioni(); }

    std::unique_ptr<ClockFixture> m_fixture;
};

void TestSettingsModel::init()
{
    m_fixture = std::make_unique<ClockFixture>();
    m_fixture->start();
}

void TestSettingsModel::startUpLivesInTheControlsOnly()
{
    for (std::int16_t slot : stored())
        QCOMPARE(int {slot}, 0);
    PlainOptionsForm &options = f().options();
    QVERIFY(options.isOptionSelected(TimeControl::RapidBlitz));
    QVERIFY(!options.isOptionSelected(TimeControl::LongControl));
    QVERIFY(!options.isOptionSelected(TimeControl::Hourglass));
    for (int i = 0; i < OptionsForm::FieldCount; ++i)
        QCOMPARE(text(options.fieldText(i)), i == 11 ? QStringLiteral("5") : QStringLiteral("0"));
    QCOMPARE(options.checkValue(), 0);
    QCOMPARE(settings().sideFlag(), 0);
    QVERIFY(!options.isFormVisible());
    QCOMPARE(f().optionsLoads(), 1);
    QCOMPARE(text(f().signalSlots().optionsSlot()), QStringLiteral(" "));
}

void TestSettingsModel::firstCloseCapturesFieldsAndMode()
{
    f().impostazioni().show();
    f().options().setCheckValue(1);
    f().setField(3, "9");
    f().setField(12, "07");
    // Annulla and the close box both unload the dialog.
    f().options().requestUnload();

    QVERIFY(!f().impostazioni().isLoaded());
    QCOMPARE(text(f().signalSlots().optionsSlot()), QString());
    QCOMPARE(int {stored()[3]}, 9);
    QCOMPARE(int {stored()[11]}, 5);
    QCOMPARE(int {stored()[12]}, 7);
    QCOMPARE(int {stored()[SettingsModel::ModeSlot]}, 1);
    QCOMPARE(int {stored()[SettingsModel::SideSlot]}, 0);

    // The next load shows the fields and the mode, with the box clear.
    QVERIFY(settings().isOptionSelected(TimeControl::RapidBlitz));
    QCOMPARE(f().optionsLoads(), 2);
    QCOMPARE(text(f().options().fieldText(3)), QStringLiteral("9"));
    QCOMPARE(text(f().options().fieldText(11)), QStringLiteral("5"));
    QCOMPARE(text(f().options().fieldText(12)), QStringLiteral("7"));
    QCOMPARE(f().options().checkValue(), 0);
}

void TestSettingsModel::laterCloseStoresNothing()
{
    f().impostazioni().unload();
    f().impostazioni().show();
    f().setField(12, "3");
    // The open dialog's edit acts at once, before any OK.
    f().session().CambiaPausa();
    f().advanceSeconds(2);
    f().press(0);
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 301);

    const SettingsModel::StoredCopy before = stored();
    f().options().requestUnload();
    QVERIFY(stored() == before);
    QCOMPARE(text(f().signalSlots().optionsSlot()), QString());
    QCOMPARE(text(f().options().fieldText(12)), QStringLiteral("0"));
    f().advanceSeconds(2);
    f().press(1);
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::Black]), 298);
}

void TestSettingsModel::readLoadsTheDialogHidden()
{
    f().impostazioni().unload();
    QCOMPARE(text(f().forms().names()), QStringLiteral("Orologio Scorciatoie"));
    QCOMPARE(int {settings().fieldNumber(11)}, 5);
    QCOMPARE(text(f().forms().names()), QStringLiteral("Orologio Scorciatoie Impostazioni"));
    QVERIFY(f().impostazioni().isLoaded());
    QVERIFY(!f().impostazioni().isVisible());
    QCOMPARE(f().optionsLoads(), 2);
    // Showing it afterwards shows what it holds, without loading again.
    f().impostazioni().show();
    QVERIFY(f().impostazioni().isVisible());
    QCOMPARE(f().optionsLoads(), 2);
    QCOMPARE(text(f().options().fieldText(11)), QStringLiteral("5"));
}

void TestSettingsModel::storeAndLoad_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("reloaded");

    QTest::newRow("leading zero") << "07" << 7 << "7";
    QTest::newRow("two and a half") << "2,5" << 2 << "2";
    QTest::newRow("three and a half") << "3,5" << 4 << "4";
    QTest::newRow("negative") << "-3" << -3 << "-3";
    QTest::newRow("negative, leading zero") << "-03" << -3 << "-3";
    QTest::newRow("blanks") << " 12 " << 12 << "12";
    QTest::newRow("highest") << "32767" << 32767 << "32767";
    QTest::newRow("lowest") << "-32768" << -32768 << "-32768";
}

// OK stores every field as its field number; the next load writes it back plainly.
void TestSettingsModel::storeAndLoad()
{
    QFETCH(QString, typed);
    QFETCH(int, number);
    QFETCH(QString, reloaded);

    PlainOptionsForm &options = f().options();
    options.setFieldText(4, typed.toStdString());
    options.selectOption(TimeControl::Hourglass);
    options.setCheckValue(1);
    QCOMPARE(int {settings().fieldNumber(4)}, number);
    settings().Store(options);
    QCOMPARE(int {stored()[4]}, number);
    QCOMPARE(int {stored()[11]}, 5);
    QCOMPARE(int {stored()[SettingsModel::ModeSlot]}, 2);
    QCOMPARE(int {stored()[SettingsModel::SideSlot]}, 1);

    f().signalSlots().setOptionsSlot(SlotValue::Closed);
    f().impostazioni().unload();
    QCOMPARE(text(f().options().fieldText(4)), reloaded);
    QVERIFY(f().options().isOptionSelected(TimeControl::Hourglass));
    QCOMPARE(f().options().checkValue(), 1);
    QCOMPARE(text(f().options().fieldText(14)), QStringLiteral("0"));
}

void TestSettingsModel::storeWithoutModeKeepsStoredMode()
{
    f().selectMode(TimeControl::Hourglass);
    settings().Store(f().options());
    f().options().clearOptions();
    settings().Store(f().options());
    QCOMPARE(int {stored()[SettingsModel::ModeSlot]}, 2);
}

void TestSettingsModel::fieldThatIsNoNumber_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("storedText");
    QTest::addColumn<QString>("liveText");
    QTest::addColumn<int>("number");

    QTest::newRow("letters") << 12 << "7"
                             << "abc" << 7;
    QTest::newRow("empty") << 11 << "8"
                           << "" << 8;
    QTest::newRow("out of range") << 2 << "40"
                                  << "40000" << 40;
    QTest::newRow("separator only") << 0 << "3"
                                    << "," << 3;
    QTest::newRow("negative stored value") << 9 << "-2"
                                           << "x" << -2;
}

void TestSettingsModel::fieldThatIsNoNumber()
{
    QFETCH(int, field);
    QFETCH(QString, storedText);
    QFETCH(QString, liveText);
    QFETCH(int, number);

    f().setField(field, storedText.toStdString());
    settings().Store(f().options());
    f().setField(field, liveText.toStdString());
    QCOMPARE(int {settings().fieldNumber(field)}, number);
    QCOMPARE(settings().firstInvalidField(), std::optional<int>(field));
}

void TestSettingsModel::readerUsesStoredValue()
{
    // Rapid / blitz: the increment the move earns comes from the stored copy.
    f().setField(12, "7");
    settings().Store(f().options());
    f().setField(12, "sette");
    f().session().CambiaPausa();
    f().advanceSeconds(1);
    f().press(0);
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 306);

    // New game: the initial minutes likewise.
    f().setField(11, "");
    f().session().NuovaPartita();
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 300);

    // Long control: moves of the second control read as a real, stored value if not one.
    const char *fields[] = {"2", "0", "40", "0", "1", "0", "20", "10", "0", "30", "30"};
    for (int i = 0; i < 11; ++i)
        f().setField(i, fields[i]);
    settings().Store(f().options());
    f().setField(6, "venti");
    QCOMPARE(settings().longControlStages().secondEnd, 60);
    f().setField(2, "");
    QCOMPARE(settings().longControlStages().secondEnd, 60);
    f().setField(6, "20,5");
    QCOMPARE(settings().longControlStages().secondEnd, 60);
    f().setField(2, "41");
    QCOMPARE(settings().longControlStages().secondEnd, 62);
}

// A first control of 32767 moves and a second of 1: the sum does not fit a move number, so
// the pair is read as a field that is not a number and the stored pair stands for it.
void TestSettingsModel::secondControlBeyondTheLastMove()
{
    const char *fields[] = {"0", "10", "32767", "5", "0", "0", "1", "0", "0", "0", "7"};
    for (int i = 0; i < 11; ++i)
        f().setField(i, fields[i]);
    f().selectMode(TimeControl::LongControl);
    f().startRunningAt(0, 1, 600);
    f().advanceSeconds(10);
    f().press(0);
    // Both stage ends come from the stored pair (all zero before the first close), never
    // the first from the field and the second from the stored copy.
    const TimeControl::Stages stages = settings().longControlStages();
    QCOMPARE(stages.firstEnd, 0);
    QCOMPARE(stages.secondEnd, 0);
    // So move 1 is in the third control only: its increment, not the first's as well.
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 597);

    // Once a valid pair is stored, an out-of-range pair falls back to it.
    f().setField(2, "40");
    f().setField(6, "20");
    settings().Store(f().options());
    f().setField(2, "32767");
    f().setField(6, "1");
    QCOMPARE(settings().longControlStages().firstEnd, 40);
    QCOMPARE(settings().longControlStages().secondEnd, 60);
}

void TestSettingsModel::firstCloseKeepsStoredValueOfBadField()
{
    // OK stores the copy before the dialog's first close runs the capture.
    f().setField(3, "9");
    settings().Store(f().options());
    f().setField(3, "abc");
    f().setField(12, "4");
    f().impostazioni().unload();
    QCOMPARE(int {stored()[3]}, 9);
    QCOMPARE(int {stored()[12]}, 4);
    QCOMPARE(text(f().options().fieldText(3)), QStringLiteral("9"));
}

void TestSettingsModel::resetRequestSkipsTheCapture()
{
    f().setField(11, "9");
    f().signalSlots().setOptionsSlot(SlotValue::NewGameRequested);
    f().impostazioni().unload();
    QCOMPARE(int {stored()[11]}, 0);
    QCOMPARE(text(f().signalSlots().optionsSlot()), QStringLiteral("  "));
    f().tick();
    QCOMPARE(text(f().signalSlots().optionsSlot()), QString());
    // The dialog is loaded again from the all-zero copy: long control with zero time.
    QCOMPARE(text(f().window().statusText()), QStringLiteral("Nuova partita a tempo lungo"));
    QCOMPARE(text(f().window().faceText(0)), QStringLiteral("0.00.00"));
}

void TestSettingsModel::modeChangedInOpenDialogActsAtNextMove()
{
    f().impostazioni().show();
    f().session().CambiaPausa();
    f().advanceSeconds(10);
    f().press(0);
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 290);
    // Mid-game: the long control's move 1 increment applies to Black's move 1.
    f().setField(2, "40");
    f().setField(3, "15");
    f().selectMode(TimeControl::LongControl);
    f().advanceSeconds(10);
    f().press(1);
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::Black]), 305);
}

QTEST_GUILESS_MAIN(TestSettingsModel)
#include "test_settingsmodel.moc"
