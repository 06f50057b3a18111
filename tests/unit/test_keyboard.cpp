// SPDX-License-Identifier: GPL-3.0-or-later
// The key table, the sides painted in the Shortcuts dialog with their stored copy, and the
// dispatch of a key press to the run/stop toggle or to a face.

#include "clockfixture.h"

#include "keyboard/windows1252.h"

#include <QTest>

#include <algorithm>
#include <memory>

namespace {
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

struct KeyEntry
{
    // The code of the character typed, not of the physical key, so a letter with Shift has another
    // code: 97 for "a", 65 for "A".
    int code;
    // The side the key is painted for by default: yellow when true, red when false.
    bool yellow;
};

// The keyboard row by row, as the Shortcuts dialog draws it.
constexpr KeyEntry Keys[51] = {
    {92, true},   {49, true},   {50, true},   {51, true},   {52, true},   {53, true},
    {54, true},   {55, false},  {56, false},  {57, false},  {48, false},  {39, false},
    {236, false}, {8, false},   {9, true},    {113, true},  {119, true},  {101, true},
    {114, true},  {116, true},  {121, true},  {117, false}, {105, false}, {111, false},
    {112, false}, {232, false}, {43, false},  {13, false},  {97, true},   {115, true},
    {100, true},  {102, true},  {103, true},  {104, true},  {106, false}, {107, false},
    {108, false}, {242, false}, {224, false}, {249, false}, {60, true},   {122, true},
    {120, true},  {99, true},   {118, true},  {98, true},   {110, false}, {109, false},
    {44, false},  {46, false},  {45, false},
};
} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so every one starts with
// its own fixture. The tests refer to keys by their position in Keys: 0 is the backslash, 28 is
// "a", 47 is "m" and 50 is the hyphen. Several unload the dialogs first, because the list of
// loaded forms then shows which of them a key press reads.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_fixture.reset(); }

    void tableAndDefaultSides();
    void characterCodes_data();
    void characterCodes();
    void dispatch_data();
    void dispatch();
    void spaceBarToggles();
    void keysOutsideTheTableReadNoDialog();
    void pressLoadsShortcutsBeforeOptions();
    void heldKeyEndsOneMove();
    void repaintedKeyActsAtOnce();
    void firstCloseCapturesTheSides();
    void laterAnnullaLosesTheRepaint();
    void storeAndLoadTheSides();

private:
    // Valid only between init() and cleanup(), as it dereferences the pointer unchecked.
    ClockFixture &f() { return *m_fixture; }
    // The clock running with `face` to move, and nothing written yet.
    void runWithFaceToMove(int face) { f().startRunningAt(face, 3, 200); }

    std::unique_ptr<ClockFixture> m_fixture;
};

// Also called by hand from dispatch(). The new fixture is built before the assignment destroys the
// old one, so for a moment both exist.
void TestKeyboard::init()
{
    m_fixture = std::make_unique<ClockFixture>();
    m_fixture->start();
}

// Keys is written out separately from the program's table, and one index must mean the same key in
// Keys, in the table and in the dialog. Moving an entry in one of them breaks this test.
void TestKeyboard::tableAndDefaultSides()
{
    const CodiciTasti &table = f().window().codiciTasti();
    PlainShortcutsForm &keys = f().shortcuts();
    int yellow = 0;
    for (int i = 0; i < CodiciTasti::Count; ++i) {
        QCOMPARE(int {table.code(i)}, Keys[i].code);
        // No code is in the table twice, so each finds its own key.
        QCOMPARE(table.find(static_cast<std::int16_t>(Keys[i].code)), std::optional<int>(i));
        QCOMPARE(keys.keyBackColor(i), Keys[i].yellow ? Colors::Yellow : Colors::Red);
        yellow += Keys[i].yellow ? 1 : 0;
    }
    // 26 of the 51 keys are yellow, which leaves 25 red.
    QCOMPARE(yellow, 26);
    // 65 is "A" and 32 is the space. The table holds letters in lower case only, and the space bar
    // is handled apart from it.
    QCOMPARE(table.find(65), std::nullopt);
    QCOMPARE(table.find(32), std::nullopt);
}

void TestKeyboard::characterCodes_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<int>("code"); // -1 for none

    QTest::newRow("a") << uint('a') << 97;
    QTest::newRow("A") << uint('A') << 65;
    QTest::newRow("space") << uint(' ') << 32;
    QTest::newRow("Enter") << uint('\r') << 13;
    QTest::newRow("Backspace") << uint('\b') << 8;
    QTest::newRow("Tab") << uint('\t') << 9;
    QTest::newRow("i grave") << 0xECu << 236;
    QTest::newRow("e grave") << 0xE8u << 232;
    QTest::newRow("y diaeresis, top of Latin-1") << 0xFFu << 255;
    QTest::newRow("no-break space") << 0xA0u << 160;
    // Windows-1252 differs from Latin-1 between 128 and 159, so this character, the capital Y
    // diaeresis and the right single quote need a mapping of their own; the accepted characters
    // outside that block keep their Unicode value.
    QTest::newRow("euro sign") << 0x20ACu << 128;
    QTest::newRow("capital Y diaeresis") << 0x178u << 159;
    QTest::newRow("right single quote") << 0x2019u << 146;
    // 0x81 has no character assigned in Windows-1252, so it must give no code instead of passing
    // through as 129.
    QTest::newRow("C1 control") << 0x81u << -1;
    QTest::newRow("A macron, beyond Latin-1") << 0x100u << -1;
    QTest::newRow("emoji") << 0x1F600u << -1;
}

void TestKeyboard::characterCodes()
{
    QFETCH(uint, character);
    QFETCH(int, code);

    const auto read = windows1252Code(static_cast<char32_t>(character));
    // Whether there is a code is compared first, so a missing one fails here and the value is read
    // only when present.
    QCOMPARE(read.has_value(), code >= 0);
    if (read)
        QCOMPARE(int {*read}, code);
}

// Yellow presses face 0 and red presses face 1, and a ticked side flag swaps them: "a" is yellow,
// so it presses face 0 with the flag at 0 and face 1 with the flag at 1.
void TestKeyboard::dispatch_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("sideFlag");
    QTest::addColumn<int>("face"); // the face pressed, -1 for none

    QTest::newRow("a, yellow") << 97 << 0 << 0;
    QTest::newRow("a, side flag ticked") << 97 << 1 << 1;
    QTest::newRow("m, red") << 109 << 0 << 1;
    QTest::newRow("m, side flag ticked") << 109 << 1 << 0;
    QTest::newRow("backslash, first entry") << 92 << 0 << 0;
    QTest::newRow("hyphen, last entry") << 45 << 0 << 1;
    QTest::newRow("6, last yellow of its row") << 54 << 0 << 0;
    QTest::newRow("7, first red of its row") << 55 << 0 << 1;
    QTest::newRow("Enter") << 13 << 0 << 1;
    QTest::newRow("Backspace") << 8 << 0 << 1;
    QTest::newRow("Tab") << 9 << 0 << 0;
    QTest::newRow("Tab, side flag ticked") << 9 << 1 << 1;
    QTest::newRow("e grave") << 232 << 0 << 1;
    QTest::newRow("o grave") << 242 << 0 << 1;
    QTest::newRow("a grave") << 224 << 0 << 1;
    QTest::newRow("u grave") << 249 << 0 << 1;
    QTest::newRow("i grave") << 236 << 1 << 0;
    QTest::newRow("less-than") << 60 << 0 << 0;
    // Not in the table, so no face is pressed; only the lower-case code 97 counts.
    QTest::newRow("A with Shift") << 65 << 0 << -1;
    QTest::newRow("M with Caps Lock") << 77 << 1 << -1;
    QTest::newRow("! (Shift+1)") << 33 << 0 << -1;
    QTest::newRow("E grave upper case") << 200 << 0 << -1;
    QTest::newRow("euro sign") << 128 << 0 << -1;
    QTest::newRow("code 0") << 0 << 0 << -1;
    QTest::newRow("negative code") << -1 << 0 << -1;
    // This and the next row are the ends of the 16-bit range that the table's find() takes.
    QTest::newRow("highest code") << 32767 << 0 << -1;
    QTest::newRow("lowest code") << -32768 << 0 << -1;
}

void TestKeyboard::dispatch()
{
    QFETCH(int, code);
    QFETCH(int, sideFlag);
    QFETCH(int, face);

    // Each row runs with either face to move, because a press ends a move only when it hits the
    // face whose turn it is. For "a" with the flag at 0, the turn passes when toMove is 0 and
    // stays when it is 1.
    for (int toMove : {0, 1}) {
        // A fresh fixture keeps the second pass from inheriting the turn and the elapsed time of
        // the first.
        init();
        f().options().setCheckValue(sideFlag);
        runWithFaceToMove(toMove);
        f().advanceSeconds(4);
        f().keyPress(code);
        // Face 0 to move means White's turn, so the turn has passed when TurnoBianco no longer
        // agrees with toMove == 0.
        const bool moved = f().state().TurnoBianco != (toMove == 0);
        QCOMPARE(moved, toMove == face);
        // A press that ends no move must also leave the window unwritten.
        QCOMPARE(f().window().writes().empty(), !moved);
        QVERIFY(!f().state().InPausa);
    }
}

void TestKeyboard::spaceBarToggles()
{
    // Whatever the colours and the side flag, and without reading either dialog.
    f().options().setCheckValue(1);
    f().shortcuts().setKeyBackColor(28, Colors::Green);
    // Unloaded after their values are set, so that a dialog loaded by the key press would show up
    // in names().
    f().impostazioni().unload();
    f().scorciatoie().unload();
    f().keyPress(32);
    QVERIFY(!f().state().InPausa);
    QCOMPARE(text(f().forms().names()), QStringLiteral("Orologio"));
    f().advanceSeconds(2);
    f().keyPress(32);
    QVERIFY(f().state().InPausa);
    // Two seconds of running taken from a start of 300.
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 298);
    // The stop asks the settings whether the hourglass credits the waiting player, which
    // loads the Options dialog; the Shortcuts dialog stays unread.
    QCOMPARE(text(f().forms().names()), QStringLiteral("Orologio Impostazioni"));
}

void TestKeyboard::keysOutsideTheTableReadNoDialog()
{
    f().impostazioni().unload();
    f().scorciatoie().unload();
    runWithFaceToMove(0);
    // None of these codes is in the table. The lookup therefore has to come before the colour and
    // the side flag are read, or a stray key would load the dialogs.
    for (int code : {65, 0, 200, -5})
        f().keyPress(code);
    QCOMPARE(text(f().forms().names()), QStringLiteral("Orologio"));
    QVERIFY(f().window().writes().empty());
}

void TestKeyboard::pressLoadsShortcutsBeforeOptions()
{
    // OK stored the side flag ticked; the first close then captures the rest.
    f().options().setCheckValue(1);
    f().settings().Store(f().options());
    f().impostazioni().unload();
    f().scorciatoie().unload();
    runWithFaceToMove(1);
    f().keyPress(97);
    // The order of the names is the order of loading: the key's colour is read first, then the
    // side flag.
    QCOMPARE(text(f().forms().names()), QStringLiteral("Orologio Scorciatoie Impostazioni"));
    // Both were filled from their stored copies: "a" is yellow and presses Black's face.
    QVERIFY(f().state().TurnoBianco);
    QVERIFY(!f().scorciatoie().isVisible());
    QVERIFY(!f().impostazioni().isVisible());
}

void TestKeyboard::heldKeyEndsOneMove()
{
    runWithFaceToMove(0);
    f().advanceSeconds(3);
    // The first press ends White's move. The other four press face 0 again while face 1 is to
    // move, so they change nothing.
    for (int repeat = 0; repeat < 5; ++repeat)
        f().keyPress(97);
    QVERIFY(!f().state().TurnoBianco);
    // 200 seconds less the 3 that passed before the first press.
    QCOMPARE(secondsOf(f().state().TempoResiduo[Side::White]), 197);
    QCOMPARE(std::count(f().window().writes().begin(), f().window().writes().end(),
                        std::string("status Mossa al Nero")),
             1);
}

void TestKeyboard::repaintedKeyActsAtOnce()
{
    f().scorciatoie().show();
    // The dialog is still open and nothing has been stored, so the press must follow the colour
    // now painted. Key 28, "a", turns red and presses face 1.
    f().shortcuts().setKeyBackColor(28, Colors::Red);
    runWithFaceToMove(1);
    f().keyPress(97);
    QVERIFY(f().state().TurnoBianco);

    // A key of neither side presses no face.
    f().shortcuts().setKeyBackColor(47, Colors::Green);
    runWithFaceToMove(1);
    f().keyPress(109);
    runWithFaceToMove(0);
    f().keyPress(109);
    QVERIFY(f().state().TurnoBianco);
    QVERIFY(f().window().writes().empty());
}

void TestKeyboard::firstCloseCapturesTheSides()
{
    // Before the first close the stored copy is all zeros, which would read as red for every key;
    // the first close has to replace it with the real colours.
    for (std::int16_t stored : f().keySides().ColoriTasti())
        QCOMPARE(int {stored}, 0);
    f().scorciatoie().show();
    f().shortcuts().setKeyBackColor(28, Colors::Red);
    // Annulla at the very first close still captures the colours as they are.
    f().shortcuts().requestUnload();
    QCOMPARE(text(f().signalSlots().shortcutsSlot()), QString());
    const KeySides::StoredCopy &stored = f().keySides().ColoriTasti();
    // Yellow is stored as -1 and red as 0. Key 28 is yellow in Keys but was repainted red, so it
    // is the one yellow entry expected as 0.
    for (int i = 0; i < KeySides::Count; ++i)
        QCOMPARE(int {stored[i]}, Keys[i].yellow && i != 28 ? -1 : 0);

    runWithFaceToMove(1);
    f().keyPress(97);
    QVERIFY(f().state().TurnoBianco);
}

void TestKeyboard::laterAnnullaLosesTheRepaint()
{
    // Uses up the first close, which captures the colours whatever button is pressed; the close
    // tested below is then a later one.
    f().scorciatoie().unload();
    f().scorciatoie().show();
    f().shortcuts().setKeyBackColor(28, Colors::Red);
    // A copy and not a reference, since a reference would show any change and the comparison below
    // would always hold.
    const KeySides::StoredCopy before = f().keySides().ColoriTasti();
    f().shortcuts().requestUnload();
    QVERIFY(f().keySides().ColoriTasti() == before);

    runWithFaceToMove(0);
    // "a" is yellow again from the stored copy, so it presses face 0 and ends White's move.
    f().keyPress(97);
    QVERIFY(!f().state().TurnoBianco);
    QCOMPARE(f().shortcuts().keyBackColor(28), Colors::Yellow);
}

void TestKeyboard::storeAndLoadTheSides()
{
    PlainShortcutsForm &keys = f().shortcuts();
    // Keys 0 and 50 swap their default sides, while key 1, yellow by default, gets a colour that
    // belongs to neither side.
    keys.setKeyBackColor(0, Colors::Red);
    keys.setKeyBackColor(50, Colors::Yellow);
    keys.setKeyBackColor(1, Colors::Green);
    f().keySides().Store(keys);
    const KeySides::StoredCopy &stored = f().keySides().ColoriTasti();
    QCOMPARE(int {stored[0]}, 0);
    QCOMPARE(int {stored[50]}, -1);
    // A colour of neither side leaves the stored value as it was.
    QCOMPARE(int {stored[1]}, 0);

    f().signalSlots().setShortcutsSlot(SlotValue::Closed);
    f().scorciatoie().unload();
    // The form was unloaded, so this call loads it a second time and fills it from the stored
    // copy.
    PlainShortcutsForm &reloaded = f().shortcuts();
    QCOMPARE(f().shortcutsLoads(), 2);
    QCOMPARE(reloaded.keyBackColor(0), Colors::Red);
    // Key 1 comes back neither green nor its default yellow: its stored value was still 0, and 0
    // loads as red.
    QCOMPARE(reloaded.keyBackColor(1), Colors::Red);
    QCOMPARE(reloaded.keyBackColor(50), Colors::Yellow);
    QCOMPARE(reloaded.keyBackColor(28), Colors::Yellow);
    // The keys beyond the table keep their built-in colours; the space bar stays green.
    for (int i = KeySides::Count; i < ShortcutsForm::KeyCount; ++i)
        QCOMPARE(reloaded.keyBackColor(i),
                 i == 57 ? Colors::Green : PlainShortcutsForm::BuiltInColor);
}

QTEST_GUILESS_MAIN(TestKeyboard)
#include "test_keyboard.moc"
