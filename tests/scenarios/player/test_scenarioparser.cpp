// SPDX-License-Identifier: GPL-3.0-or-later
#include "keystroke.h"
#include "scenarioparser.h"

#include "keyboard/windows1252.h"
#include "platform/qt/keyevents.h"

#include <QTest>

// The player's reading of scenario lines, and the key events it makes for a character:
// the two places where a scenario could silently test something else than it says.
class TestScenarioParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: before keystroke it runs keystroke_data to fill the table, then
    // calls keystroke once for each row. Renaming one of a pair without the other breaks the link,
    // and QFETCH finds no data.
    void keystroke_data();
    void keystroke();
    void keystrokeAgreesWithMainWindow();
    void validLine_data();
    void validLine();
    void invalidLine_data();
    void invalidLine();
    void wholeFile();
    void notUtf8();
};

// Each row gives a Windows-1252 code and the key event expected for it. Cells are streamed in the
// order of the columns, so a new column needs a cell at the same place in every row.
void TestScenarioParser::keystroke_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("text");

    QTest::newRow("a") << 97 << int(Qt::Key_A) << false << QStringLiteral("a");
    // A letter's two cases share one key, and Shift tells them apart: 97 and 65 both give Key_A,
    // the second with Shift.
    QTest::newRow("A is Shift+a") << 65 << int(Qt::Key_A) << true << QStringLiteral("A");
    QTest::newRow("space") << 32 << int(Qt::Key_Space) << false << QStringLiteral(" ");
    // Backspace, tab and enter lie below 32 yet can be pressed. Their events carry the control
    // character itself as text, and enter is Key_Return, not the keypad's Key_Enter.
    QTest::newRow("backspace") << 8 << int(Qt::Key_Backspace) << false << QStringLiteral("\b");
    QTest::newRow("tab") << 9 << int(Qt::Key_Tab) << false << QStringLiteral("\t");
    QTest::newRow("enter") << 13 << int(Qt::Key_Return) << false << QStringLiteral("\r");
    QTest::newRow("digit") << 55 << int(Qt::Key_7) << false << QStringLiteral("7");
    // No Shift is expected for a sign, whatever a real keyboard layout would need to type it;
    // Shift is expected here for capital letters alone.
    QTest::newRow("plus") << 43 << int(Qt::Key_Plus) << false << QStringLiteral("+");
    // Accented letters follow the rule for plain ones: 224 and 192 both give the capital's key,
    // Key_Agrave, and Shift marks the capital.
    QTest::newRow("a grave") << 224 << int(Qt::Key_Agrave) << false << QStringLiteral("à");
    QTest::newRow("A grave") << 192 << int(Qt::Key_Agrave) << true << QStringLiteral("À");
    QTest::newRow("i grave") << 236 << int(Qt::Key_Igrave) << false << QStringLiteral("ì");
    // The capitals of ß and ÿ lie outside Latin-1, and Qt names these keys after the small
    // letters, so the key here is the small letter's own value.
    QTest::newRow("sharp s") << 223 << int(Qt::Key_ssharp) << false << QStringLiteral("ß");
    QTest::newRow("y diaeresis") << 255 << int(Qt::Key_ydiaeresis) << false << QStringLiteral("ÿ");
    // Codes from 128 to 159 differ from Unicode. Code 128 is U+20AC, which has no Qt key name
    // here, so the code point itself is expected as the key.
    QTest::newRow("euro") << 128 << 0x20AC << false << QStringLiteral("€");
    // Small š is U+0161, but the key expected is its capital's code point, U+0160. The next row
    // expects the same key with Shift.
    QTest::newRow("s caron") << 154 << 0x160 << false << QStringLiteral("š");
    QTest::newRow("S caron") << 138 << 0x160 << true << QStringLiteral("Š");
}

// Checks one character both ways: the code gives a character and its key event, and the character
// gives the code back.
void TestScenarioParser::keystroke()
{
    QFETCH(int, code);
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QString, text);

    const auto character = pressableCharacter(code);
    // QVERIFY leaves the function when it fails, so the optional is dereferenced below only when
    // it holds a character.
    QVERIFY(character);
    const Keystroke stroke = keystrokeFor(*character);
    QCOMPARE(stroke.key, key);
    QCOMPARE(stroke.modifiers.testFlag(Qt::ShiftModifier), shift);
    QCOMPARE(stroke.text, text);
    const auto back = windows1252Code(*character);
    QVERIFY(back);
    // The optional's value is widened to int so that both sides of QCOMPARE have the same type;
    // the braces would not compile for a narrowing conversion.
    QCOMPARE(int {*back}, code);
}

// Every code the player can press reaches the main window as that same code; the five
// codes Windows-1252 leaves out cannot be pressed at all.
void TestScenarioParser::keystrokeAgreesWithMainWindow()
{
    // Counts the codes the loop really checks. Without the count, a pressableCharacter that
    // refused everything would skip every code and still pass.
    int pressable = 0;
    for (int code = 0; code < 256; ++code) {
        const auto character = pressableCharacter(code);
        if (!character)
            continue;
        ++pressable;
        const Keystroke stroke = keystrokeFor(*character);
        // keyCode gets only what a key event carries (key, modifiers and text), so a mistake in
        // any of them that changes the code shows up here.
        const auto delivered = keyCode(stroke.key, stroke.modifiers, stroke.text);
        // The message names the failing code, since a loop has no row name to show which one it
        // was.
        QVERIFY2(delivered && *delivered == code, qPrintable(QString::number(code)));
    }
    // Four codes below 32, then the 224 codes from 32 to 255, less the five without a character:
    // 223 in all.
    QCOMPARE(pressable, 4 + 224 - 5);
}

// Each row holds a line and the whole step expected from it, with empty strings and zeros for the
// parts its verb does not use. Qt Test checks the type of each cell against its column, so the
// zeros for milliseconds need the qint64 cast; a plain 0 would be an int.
void TestScenarioParser::validLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("verb");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<int>("code");

    using V = ScenarioStep::Verb;
    // Seconds become whole milliseconds: 61.5 gives 61500, and 0.125 in the next row gives 125.
    QTest::newRow("wait with decimals") << "wait 61.5" << int(V::Wait) << ""
                                        << ""
                                        << ""
                                        << "" << qint64(61500) << 0;
    QTest::newRow("wait three decimals") << "wait 0.125" << int(V::Wait) << ""
                                         << ""
                                         << ""
                                         << "" << qint64(125) << 0;
    QTest::newRow("wait zero") << "wait 0" << int(V::Wait) << ""
                               << ""
                               << ""
                               << "" << qint64(0) << 0;
    QTest::newRow("key code") << "key 224" << int(V::Key) << ""
                              << ""
                              << ""
                              << "" << qint64(0) << 224;
    // A quoted character is turned into its code, ò into 242, and the text stays empty, so both
    // ways of writing a key end as the same kind of step.
    QTest::newRow("key string") << "key \"ò\"" << int(V::Key) << ""
                                << ""
                                << ""
                                << "" << qint64(0) << 242;
    QTest::newRow("key quote") << "key \"\\\"\"" << int(V::Key) << ""
                               << ""
                               << ""
                               << "" << qint64(0) << 34;
    // The sequence is kept as written; unlike key, keys fills the text and leaves the code at 0.
    QTest::newRow("keys") << "keys \"Ctrl+N\"" << int(V::Keys) << ""
                          << ""
                          << ""
                          << "Ctrl+N" << qint64(0) << 0;
    // The index stays part of the control's name, so the target's control is "Etichetta(7)" as a
    // whole.
    QTest::newRow("click array") << "click Orologio.Etichetta(7)" << int(V::Click) << "Orologio"
                                 << "Etichetta(7)"
                                 << ""
                                 << "" << qint64(0) << 0;
    // Blanks before and after the line are dropped, and a tab separates the words as well as a
    // space does.
    QTest::newRow("click menu item")
        << "  click\tOrologio.mnuClockNew  " << int(V::Click) << "Orologio"
        << "mnuClockNew"
        << ""
        << "" << qint64(0) << 0;
    // Typing an empty text is valid, while keys and choose refuse an empty string.
    QTest::newRow("type empty") << "type Impostazioni.Testo(12) \"\"" << int(V::Type)
                                << "Impostazioni"
                                << "Testo(12)"
                                << ""
                                << "" << qint64(0) << 0;
    // The line holds "a\"b\\c" between its quotes, and the step's text is a"b\c: each escape gives
    // one character.
    QTest::newRow("type escapes") << "type Impostazioni.Testo(1) \"a\\\"b\\\\c\"" << int(V::Type)
                                  << "Impostazioni"
                                  << "Testo(1)"
                                  << ""
                                  << "a\"b\\c" << qint64(0) << 0;
    QTest::newRow("close") << "close Orologio" << int(V::Close) << "Orologio"
                           << ""
                           << ""
                           << "" << qint64(0) << 0;
    QTest::newRow("expect string")
        << "expect Orologio.Etichetta(0).Caption = \"0.04.54\"" << int(V::Expect) << "Orologio"
        << "Etichetta(0)"
        << "Caption"
        << "0.04.54" << qint64(0) << 0;
    // Colours and numbers written without quotes are kept as text exactly as they stand, so the
    // expected cell is "&H00FFFFFF&", not a converted value.
    QTest::newRow("expect colour")
        << "expect Orologio.Etichetta(1).BackColor = &H00FFFFFF&" << int(V::Expect) << "Orologio"
        << "Etichetta(1)"
        << "BackColor"
        << "&H00FFFFFF&" << qint64(0) << 0;
    QTest::newRow("expect number")
        << "expect Orologio.Etichetta(0).Left = 360" << int(V::Expect) << "Orologio"
        << "Etichetta(0)"
        << "Left"
        << "360" << qint64(0) << 0;
    QTest::newRow("expect status")
        << "expect Orologio.BarraStato.SimpleText = \"Tempo!\"" << int(V::Expect) << "Orologio"
        << "BarraStato"
        << "SimpleText"
        << "Tempo!" << qint64(0) << 0;
    // A property of the window itself leaves the control empty.
    QTest::newRow("expect window")
        << "expect Impostazioni.Loaded = False" << int(V::Expect) << "Impostazioni"
        << ""
        << "Loaded"
        << "False" << qint64(0) << 0;
    // Forms, MsgBox and App are no windows: the step's window stays empty, and the property, if
    // there is one, tells what is meant.
    QTest::newRow("expect forms") << "expect Forms = \"\"" << int(V::Expect) << ""
                                  << ""
                                  << ""
                                  << "" << qint64(0) << 0;
    QTest::newRow("expect message box") << "expect MsgBox.Prompt = \"x\"" << int(V::Expect) << ""
                                        << ""
                                        << "Prompt"
                                        << "x" << qint64(0) << 0;
    QTest::newRow("expect running") << "expect App.Running = True" << int(V::Expect) << ""
                                    << ""
                                    << "Running"
                                    << "True" << qint64(0) << 0;
    QTest::newRow("the record's rows")
        << "expect Registro.Righe = 2" << int(V::Expect) << "Registro"
        << ""
        << "Righe"
        << "2" << qint64(0) << 0;
    QTest::newRow("a row of the record")
        << "expect Registro.Riga(1).Text = \"1;Bianco\"" << int(V::Expect) << "Registro"
        << "Riga(1)"
        << "Text"
        << "1;Bianco" << qint64(0) << 0;
    QTest::newRow("choose a file") << "choose \"partita.pgn\"" << int(V::Choose) << ""
                                   << ""
                                   << ""
                                   << "partita.pgn" << qint64(0) << 0;
    // Cancel without quotes gives an empty text. A file name is never empty, since the parser
    // refuses choose "", so the two cannot be confused.
    QTest::newRow("choose Cancel") << "choose Cancel" << int(V::Choose) << ""
                                   << ""
                                   << ""
                                   << "" << qint64(0) << 0;
    // The entry's number travels in code, the field that key uses for its character.
    QTest::newRow("pick") << "pick 12" << int(V::Pick) << ""
                          << ""
                          << ""
                          << "" << qint64(0) << 12;
}

// Parses the row's line as a complete one-line file and compares each part of the step, so a value
// landing in the wrong field fails too.
void TestScenarioParser::validLine()
{
    QFETCH(QString, line);
    QFETCH(int, verb);
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, property);
    QFETCH(QString, text);
    QFETCH(qint64, milliseconds);
    QFETCH(int, code);

    ScenarioParser::Error error;
    const auto scenario = ScenarioParser::parseText(QStringLiteral("t.scn"), line.toUtf8(), &error);
    // On failure this prints the parser's own message, and it returns before the scenario is
    // dereferenced.
    QVERIFY2(scenario, qPrintable(error.message));
    QCOMPARE(scenario->steps.size(), std::size_t(1));
    const ScenarioStep &step = scenario->steps.front();
    QCOMPARE(int(step.verb), verb);
    QCOMPARE(step.line, 1);
    QCOMPARE(step.target.window, window);
    QCOMPARE(step.target.control, control);
    QCOMPARE(step.target.property, property);
    QCOMPARE(step.text, text);
    QCOMPARE(qint64(step.milliseconds), milliseconds);
    QCOMPARE(step.code, code);
}

// Each message is only a fragment that the parser's error must contain, so the wording around it
// can change without touching the table.
void TestScenarioParser::invalidLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown verb") << "press 97"
                                  << "unknown verb \"press\"";
    QTest::newRow("negative wait") << "wait -1"
                                   << "\"-1\" is not a number of seconds";
    // Three decimals are the limit, since steps count whole milliseconds: 0.2345 seconds would be
    // 234.5 of them.
    QTest::newRow("four decimals") << "wait 0.2345"
                                   << "\"0.2345\" is not a number of seconds";
    QTest::newRow("decimal comma") << "wait 1,5"
                                   << "\"1,5\" is not a number of seconds";
    QTest::newRow("wait alone") << "wait"
                                << "the number of seconds is missing";
    QTest::newRow("extra argument") << "wait 1 2"
                                    << "too many arguments: \"2\"";
    // Three reasons lead to the same refusal: 300 is beyond one byte, 129 has no character in
    // Windows-1252, and 5 is a control code without a key.
    QTest::newRow("code too big") << "key 300"
                                  << "key 300: no key types";
    QTest::newRow("code not in the set") << "key 129"
                                         << "key 129: no key types";
    QTest::newRow("control code") << "key 5"
                                  << "key 5: no key types";
    QTest::newRow("two characters") << "key \"ab\""
                                    << "must hold one character";
    // One character, as the verb requires, but Windows-1252 does not hold it; ò in the valid lines
    // passes because it does.
    QTest::newRow("outside the set") << "key \"日\""
                                     << "no key types this character";
    QTest::newRow("bare letter") << "key a"
                                 << "key a: the code is a number";
    QTest::newRow("sequence unquoted") << "keys Ctrl+N"
                                       << "stands in double quotes";
    QTest::newRow("empty sequence") << "keys \"\""
                                    << "is not a key sequence";
    QTest::newRow("click a window") << "click Orologio"
                                    << "is not WINDOW.CONTROL";
    QTest::newRow("unknown window") << "click Pippo.Etichetta(0)"
                                    << "unknown window \"Pippo\"";
    QTest::newRow("bad index") << "click Orologio.Etichetta(x)"
                               << "is not a name";
    QTest::newRow("text unquoted") << "type Impostazioni.Testo(1) 5"
                                   << "stands in double quotes";
    QTest::newRow("close unknown") << "close Opzioni"
                                   << "unknown window \"Opzioni\"";
    QTest::newRow("answer lower case") << "answer yes"
                                       << "Yes, No or OK, not \"yes\"";
    QTest::newRow("no equals") << "expect Orologio.Caption \"x\""
                               << "\"=\" between blanks";
    QTest::newRow("no value") << "expect Orologio.Caption ="
                              << "the value after";
    QTest::newRow("unknown property") << "expect Orologio.Etichetta(0).Colour = 1"
                                      << "\"Colour\" is no property";
    // Left is valid for a control, as in "expect number" above, but not for a window.
    QTest::newRow("unknown window property") << "expect Orologio.Left = 1"
                                             << "Caption, Loaded and Visible";
    // The hex digits must be capitals; the same colour written &H00FFFFFF& is accepted.
    QTest::newRow("lower-case colour") << "expect Orologio.Etichetta(0).BackColor = &H00ffffff&"
                                       << "is no colour";
    QTest::newRow("bare word") << "expect Orologio.Etichetta(0).Caption = abc"
                               << "is no value";
    QTest::newRow("status elsewhere") << "expect Impostazioni.Etichetta(0).SimpleText = \"\""
                                      << "only Orologio.BarraStato has SimpleText";
    QTest::newRow("message box text") << "expect MsgBox.Text = \"\""
                                      << "Title and Prompt";
    QTest::newRow("open string") << "expect Orologio.Caption = \"Velanto"
                                 << "no closing double quote";
    // The doubled backslash is C++ spelling: the line itself holds a backslash followed by n,
    // which the parser refuses rather than reading it as a line end.
    QTest::newRow("unknown escape") << "expect Orologio.Caption = \"a\\n\""
                                    << "\\n is no escape";
    QTest::newRow("glued string") << "expect Orologio.Caption = \"a\"b"
                                  << "a blank must follow the closing double quote";
    // A # opens a comment only as the first thing on a line after blanks. Behind a step it counts
    // as further arguments.
    QTest::newRow("trailing comment") << "expect Forms = \"\" # none"
                                      << "too many arguments";
    QTest::newRow("choose a bare word") << "choose partita.pgn"
                                        << "a file in double quotes or Cancel";
    QTest::newRow("choose nothing") << "choose \"\""
                                    << "the file to choose is not empty";
    QTest::newRow("pick from zero") << "pick 0"
                                    << "an entry from 1";
    QTest::newRow("pick a name") << "pick \"2\""
                                 << "an entry from 1";
    // Rows of the record can be asked only for their Text, and only in the window Registro; this
    // row and the next break one half of that rule each.
    QTest::newRow("a row's caption") << "expect Registro.Riga(1).Caption = \"\""
                                     << "Registro.Riga(r).Text";
    QTest::newRow("a row elsewhere") << "expect Orologio.Riga(1).Text = \"\""
                                     << "Registro.Riga(r).Text";
}

void TestScenarioParser::invalidLine()
{
    QFETCH(QString, line);
    QFETCH(QString, message);

    ScenarioParser::Error error;
    const QByteArray text = "# a comment\n\n" + line.toUtf8() + "\nwait 1\n";
    QVERIFY(!ScenarioParser::parseText(QStringLiteral("t.scn"), text, &error));
    QCOMPARE(error.line, 3);
    QVERIFY2(error.message.contains(message), qPrintable(error.message));
}

// Comments, blank lines, CRLF line ends and a byte-order mark are no steps; line numbers
// count every line of the file.
void TestScenarioParser::wholeFile()
{
    const QByteArray text = "\xEF\xBB\xBF# heading\r\n\r\n   # indented comment\r\nkey 32\r\n"
                            "\t\r\nwait 6.2\r\nexpect Orologio.Etichetta(0).Caption = \"0.04.54\"";
    ScenarioParser::Error error;
    const auto scenario = ScenarioParser::parseText(QStringLiteral("t.scn"), text, &error);
    QVERIFY2(scenario, qPrintable(error.message));
    QCOMPARE(scenario->steps.size(), std::size_t(3));
    QCOMPARE(scenario->steps[0].line, 4);
    QCOMPARE(scenario->steps[1].line, 6);
    QCOMPARE(scenario->steps[1].milliseconds, 6200);
    QCOMPARE(scenario->steps[2].line, 7);
    QCOMPARE(scenario->steps[2].text, QStringLiteral("0.04.54"));
}

// The byte F2 is ò in Windows-1252, but in UTF-8 it opens a sequence of four bytes, and the quote
// after it cannot continue one.
void TestScenarioParser::notUtf8()
{
    ScenarioParser::Error error;
    QVERIFY(!ScenarioParser::parseText(QStringLiteral("t.scn"), "key \"\xF2\"\n", &error));
    QCOMPARE(error.line, 0);
    QVERIFY(error.message.contains(QLatin1String("UTF-8")));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include after
// it is required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestScenarioParser)
#include "test_scenarioparser.moc"
