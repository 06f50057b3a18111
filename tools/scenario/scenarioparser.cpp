// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarioparser.h"

#include "keyboard/windows1252.h"
#include "keystroke.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// One argument of a line, its quotes and escapes already removed. The flag keeps what the text
// alone no longer tells: after key, a quoted "5" is a character and a bare 5 is a character code,
// yet both have the text 5.
struct Token
{
    QString text;
    bool quoted = false;
};

// Carries the reason a line is refused from the helper that finds it up to parseText, the one
// place that catches it. It holds no line number, because the helpers see only tokens; parseText
// adds it.
class LineError
{
public:
    explicit LineError(QString message) : m_message(std::move(message)) { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Other white space, such as a no-break space, does not separate arguments and becomes part of a
// bare one.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Blanks separate the arguments; a string stands in double quotes with \" and \\ as its
// only escapes.
QList<Token> tokenize(const QString &line)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = line.size();
    // Each pass skips one blank or reads one whole argument, so i always moves on. The line wait 6
    // gives the two tokens wait and 6.
    while (i < n) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        Token token;
        if (line[i] == QLatin1Char('"')) {
            // Set before any character is read, so that "" still gives a token: quoted, with empty
            // text.
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i];
                if (c == QLatin1Char('\\')) {
                    // A backslash at the very end has nothing to escape, and line[i + 1] would lie
                    // past the end.
                    if (i + 1 >= n)
                        throw LineError(QStringLiteral("a string ends in a lone backslash"));
                    const QChar next = line[i + 1];
                    if (next != QLatin1Char('"') && next != QLatin1Char('\\'))
                        throw LineError(
                            QStringLiteral("\\%1 is no escape in a string (only \\\" and \\\\)")
                                .arg(next));
                    // Both characters are stepped over at once, so an escaped quote never reaches
                    // the test below that closes the string: "a\"b" gives a"b.
                    token.text += next;
                    i += 2;
                    continue;
                }
                if (c == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                }
                token.text += c;
                ++i;
            }
            // Also reached by "abc\", whose last quote is escaped and so closes nothing.
            if (!closed)
                throw LineError(QStringLiteral("a string has no closing double quote"));
            // Without this test "a"b would pass as two arguments with no blank between them.
            if (i < n && !isBlank(line[i]))
                throw LineError(QStringLiteral("a blank must follow the closing double quote"));
        } else {
            // A bare argument runs to the next blank and has no escapes: a backslash in it is an
            // ordinary character.
            while (i < n && !isBlank(line[i])) {
                if (line[i] == QLatin1Char('"'))
                    throw LineError(QStringLiteral("a double quote inside the argument \"%1\"")
                                        .arg(line.mid(i)));
                token.text += line[i];
                ++i;
            }
        }
        tokens.append(token);
    }
    return tokens;
}

// Tests the form only: BarraStato and Riga(3) match, while Riga(), Riga(-1) and 3x do not.
const QRegularExpression &namePattern()
{
    // A name, with an index in parentheses for a control of an array.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_]*(\\([0-9]+\\))?$"));
    return pattern;
}

// The error text in expectTarget names these three by hand, so a change here needs one there.
const QStringList &windowProperties()
{
    static const QStringList names
        = {QStringLiteral("Caption"), QStringLiteral("Loaded"), QStringLiteral("Visible")};
    return names;
}

// Accepted for a control of whatever kind; expectTarget then narrows SimpleText to one control and
// the rows of the record to Text. Its error text is joined from this list.
const QStringList &controlProperties()
{
    static const QStringList names = {
        QStringLiteral("Caption"),     QStringLiteral("Text"),    QStringLiteral("BackColor"),
        QStringLiteral("ForeColor"),   QStringLiteral("Left"),    QStringLiteral("Top"),
        QStringLiteral("Width"),       QStringLiteral("Height"),  QStringLiteral("Value"),
        QStringLiteral("BorderStyle"), QStringLiteral("Enabled"), QStringLiteral("Locked"),
        QStringLiteral("SimpleText"),  QStringLiteral("Checked"),
    };
    return names;
}

// Index 0 is the verb, so arguments count from 1. The bounds test lets parseStep ask for an
// argument without looking at the length first; what names it in the message, as in "the number of
// seconds is missing".
Token argument(const QList<Token> &tokens, qsizetype index, const char *what)
{
    if (index >= tokens.size())
        throw LineError(QStringLiteral("%1 is missing").arg(QLatin1String(what)));
    return tokens[index];
}

// Refuses a surplus only, as argument deals with a shortage. count includes the verb: wait 5 6 has
// three tokens against a count of 2, and tokens[2], the 6, is named as the first one too many.
void expectCount(const QList<Token> &tokens, qsizetype count, const char *form)
{
    if (tokens.size() > count)
        throw LineError(QStringLiteral("too many arguments: \"%1\" after the step %2")
                            .arg(tokens[count].text, QLatin1String(form)));
}

// Case matters, so orologio is refused. The name comes back unchanged, which lets a caller check
// and assign in one expression.
QString checkedWindow(const QString &name)
{
    if (!ScenarioParser::windowNames().contains(name))
        throw LineError(QStringLiteral("unknown window \"%1\" (the windows are %2)")
                            .arg(name, ScenarioParser::windowNames().join(QStringLiteral(", "))));
    return name;
}

// name is the part under test, written the whole target, so that the message shows both. Passing
// means the form is right, not that the window has such a control.
void checkName(const QString &name, const QString &written)
{
    if (!namePattern().match(name).hasMatch())
        throw LineError(
            QStringLiteral("\"%1\" in \"%2\" is not a name or a name(index)").arg(name, written));
}

// WINDOW.CONTROL or WINDOW.CONTROL(INDEX), for click and type.
ScenarioTarget controlTarget(const Token &token)
{
    if (token.quoted)
        throw LineError(QStringLiteral("the control is written without quotes: WINDOW.CONTROL"));
    const QStringList parts = token.text.split(QLatin1Char('.'));
    if (parts.size() != 2)
        throw LineError(QStringLiteral("\"%1\" is not WINDOW.CONTROL").arg(token.text));
    ScenarioTarget target;
    target.kind = ScenarioTarget::Kind::Control;
    target.window = checkedWindow(parts[0]);
    checkName(parts[1], token.text);
    target.control = parts[1];
    target.written = token.text;
    return target;
}

// Sorts the target by its form, special names before the general ones. MsgBox, App and
// Registro.Righe also have two parts, and the general window test would refuse them: the first two
// are no windows and Righe is no window property. Which fields are filled depends on the kind, but
// written is set for each.
ScenarioTarget expectTarget(const Token &token)
{
    if (token.quoted)
        throw LineError(QStringLiteral("the target of expect is written without quotes"));
    const QString &written = token.text;
    const QStringList parts = written.split(QLatin1Char('.'));
    ScenarioTarget target;
    target.written = written;
    if (written == QLatin1String("Forms")) {
        target.kind = ScenarioTarget::Kind::Forms;
        return target;
    }
    if (parts.size() == 2 && parts[0] == QLatin1String("MsgBox")) {
        if (parts[1] != QLatin1String("Title") && parts[1] != QLatin1String("Prompt"))
            throw LineError(
                QStringLiteral("MsgBox has Title and Prompt, not \"%1\"").arg(parts[1]));
        target.kind = ScenarioTarget::Kind::MessageBox;
        target.property = parts[1];
        return target;
    }
    if (parts.size() == 2 && parts[0] == QLatin1String("App")) {
        if (parts[1] != QLatin1String("Running"))
            throw LineError(QStringLiteral("App has Running, not \"%1\"").arg(parts[1]));
        target.kind = ScenarioTarget::Kind::AppRunning;
        target.property = parts[1];
        return target;
    }
    if (written == QLatin1String("Registro.Righe")) {
        target.kind = ScenarioTarget::Kind::RecordRows;
        target.window = parts[0];
        target.property = parts[1];
        return target;
    }
    if (parts.size() == 2) {
        target.kind = ScenarioTarget::Kind::Window;
        target.window = checkedWindow(parts[0]);
        if (!windowProperties().contains(parts[1]))
            throw LineError(QStringLiteral("a window has Caption, Loaded and Visible, not \"%1\"")
                                .arg(parts[1]));
        target.property = parts[1];
        return target;
    }
    // Registro.Riga(3).Text splits into Registro, Riga(3) and Text: the index stays inside the
    // control name.
    if (parts.size() == 3) {
        target.kind = ScenarioTarget::Kind::Control;
        target.window = checkedWindow(parts[0]);
        checkName(parts[1], written);
        target.control = parts[1];
        if (!controlProperties().contains(parts[2]))
            throw LineError(QStringLiteral("\"%1\" is no property of a control (the properties "
                                           "are %2)")
                                .arg(parts[2], controlProperties().join(QStringLiteral(", "))));
        // The list above lets SimpleText through for any control, so the one allowed pair is
        // checked here, before the scenario runs.
        if (parts[2] == QLatin1String("SimpleText")
            && (target.window != QLatin1String("Orologio")
                || target.control != QLatin1String("BarraStato")))
            throw LineError(QStringLiteral("only Orologio.BarraStato has SimpleText"));
        // The parenthesis is part of the test, so a control whose name merely begins with Riga is
        // not held to this rule.
        if (target.control.startsWith(QLatin1String("Riga("))
            && (target.window != QLatin1String("Registro") || parts[2] != QLatin1String("Text")))
            throw LineError(QStringLiteral("a row of the record is Registro.Riga(r).Text"));
        target.property = parts[2];
        return target;
    }
    throw LineError(QStringLiteral("\"%1\" is no target of expect (WINDOW.PROPERTY, "
                                   "WINDOW.CONTROL.PROPERTY, Forms, MsgBox.Title, MsgBox.Prompt, "
                                   "App.Running or Registro.Righe)")
                        .arg(written));
}

// A quoted string, a colour &H........&, True, False or a number; compared as text.
QString expectValue(const Token &token)
{
    if (token.quoted)
        return token.text;
    // The form is strict because values are compared as text: &H00ffffff& would not equal
    // &H00FFFFFF&, though the colour is the same.
    static const QRegularExpression colour(QStringLiteral("^&H[0-9A-F]{8}&$"));
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString &v = token.text;
    if (v == QLatin1String("True") || v == QLatin1String("False") || colour.match(v).hasMatch()
        || number.match(v).hasMatch())
        return v;
    // Only picks a clearer message for a text that begins like a colour but failed the pattern.
    if (v.startsWith(QLatin1String("&H")))
        throw LineError(QStringLiteral("\"%1\" is no colour: &H, eight upper-case hexadecimal "
                                       "digits and &, like &H00FFFFFF&")
                            .arg(v));
    throw LineError(QStringLiteral("\"%1\" is no value: a string in double quotes, a colour "
                                   "&H........&, True, False or a number")
                        .arg(v));
}

// S seconds, S >= 0 with at most three decimals, as whole milliseconds.
std::int64_t waitMilliseconds(const Token &token)
{
    // Nine digits at most keep the result below a million million milliseconds, which fits 64 bits
    // but not 32. Group 1 is the whole seconds, group 3 the decimals without their point.
    static const QRegularExpression seconds(QStringLiteral("^([0-9]{1,9})(\\.([0-9]{1,3}))?$"));
    const QRegularExpressionMatch match = seconds.match(token.text);
    if (token.quoted || !match.hasMatch())
        throw LineError(QStringLiteral("\"%1\" is not a number of seconds (0 or more, at most "
                                       "three decimals, like 0.2, 6 or 61.5)")
                            .arg(token.text));
    // Padding to three digits gives milliseconds without floating-point rounding: for 61.5 the 5
    // becomes 500, and 61 * 1000 + 500 = 61500. With no decimals the group is empty and becomes
    // 000, so 6 gives 6000.
    QString fraction = match.captured(3);
    while (fraction.size() < 3)
        fraction += QLatin1Char('0');
    return match.captured(1).toLongLong() * 1000 + fraction.toLongLong();
}

// Both ways of writing a key give a Windows-1252 code: "A" and 65 each give 65. Digits need care,
// since "5" is the character with code 53 while a bare 5 is the code 5. Either way
// pressableCharacter decides last.
int keyCode(const Token &token)
{
    if (token.quoted) {
        // Counted in code points, so a character that QString stores as two units still counts as
        // one.
        const QList<uint> ucs4 = token.text.toUcs4();
        if (ucs4.size() != 1)
            throw LineError(
                QStringLiteral("key \"%1\": the string must hold one character").arg(token.text));
        const auto code = windows1252Code(static_cast<char32_t>(ucs4.front()));
        if (!code || !pressableCharacter(*code))
            throw LineError(QStringLiteral("key \"%1\": no key types this character in "
                                           "Windows-1252")
                                .arg(token.text));
        return *code;
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(token.text).hasMatch())
        throw LineError(QStringLiteral("key %1: the code is a number from 0 to 255 or a "
                                       "one-character string")
                            .arg(token.text));
    const int code = token.text.toInt();
    if (!pressableCharacter(code))
        throw LineError(QStringLiteral("key %1: no key types this Windows-1252 code (the codes "
                                       "are 8, 9, 13, 27 and 32 to 255 but 129, 141, 143, 144 "
                                       "and 157)")
                            .arg(token.text));
    return code;
}

// Turns the tokens of one line into a step. tokens must not be empty, which parseText ensures by
// skipping blank lines. Each branch reads its arguments in order and looks for a surplus last, so
// a wrong argument is reported before an extra one. The step's line number is left to parseText. A
// new verb needs a branch here and a place in the list of the last message.
ScenarioStep parseStep(const QList<Token> &tokens)
{
    ScenarioStep step;
    const Token &verb = tokens.front();
    const QString &v = verb.text;
    if (verb.quoted)
        throw LineError(QStringLiteral("a step begins with its verb, not a string"));
    if (v == QLatin1String("wait")) {
        step.verb = ScenarioStep::Verb::Wait;
        step.milliseconds = waitMilliseconds(argument(tokens, 1, "the number of seconds"));
        expectCount(tokens, 2, "wait S");
    } else if (v == QLatin1String("key")) {
        step.verb = ScenarioStep::Verb::Key;
        step.code = keyCode(argument(tokens, 1, "the key code"));
        expectCount(tokens, 2, "key CODE");
    } else if (v == QLatin1String("keys")) {
        step.verb = ScenarioStep::Verb::Keys;
        const Token sequence = argument(tokens, 1, "the key sequence");
        if (!sequence.quoted)
            throw LineError(QStringLiteral("the key sequence stands in double quotes: keys "
                                           "\"Ctrl+N\""));
        // fromString throws nothing for a bad text: the result may be empty or hold an unknown
        // key, so each key is looked at.
        const QKeySequence keys = QKeySequence::fromString(sequence.text);
        bool valid = !keys.isEmpty();
        for (int i = 0; valid && i < keys.count(); ++i)
            valid = keys[i].key() != Qt::Key_unknown && keys[i].key() != 0;
        if (!valid)
            throw LineError(QStringLiteral("\"%1\" is not a key sequence as Qt writes it "
                                           "(like \"Ctrl+N\")")
                                .arg(sequence.text));
        step.text = sequence.text;
        expectCount(tokens, 2, "keys SEQUENCE");
    } else if (v == QLatin1String("click")) {
        step.verb = ScenarioStep::Verb::Click;
        step.target = controlTarget(argument(tokens, 1, "the control to click"));
        expectCount(tokens, 2, "click WINDOW.CONTROL");
    } else if (v == QLatin1String("type")) {
        step.verb = ScenarioStep::Verb::Type;
        step.target = controlTarget(argument(tokens, 1, "the text box"));
        const Token text = argument(tokens, 2, "the text to type");
        if (!text.quoted)
            throw LineError(QStringLiteral("the text to type stands in double quotes"));
        step.text = text.text;
        expectCount(tokens, 3, "type WINDOW.CONTROL \"TEXT\"");
    } else if (v == QLatin1String("close")) {
        step.verb = ScenarioStep::Verb::Close;
        const Token window = argument(tokens, 1, "the window to close");
        if (window.quoted)
            throw LineError(QStringLiteral("the window is written without quotes"));
        // close names a whole window, so the target is filled here and not by controlTarget, which
        // demands a control.
        step.target.kind = ScenarioTarget::Kind::Window;
        step.target.window = checkedWindow(window.text);
        step.target.written = window.text;
        expectCount(tokens, 2, "close WINDOW");
    } else if (v == QLatin1String("answer")) {
        step.verb = ScenarioStep::Verb::Answer;
        const Token answer = argument(tokens, 1, "the answer");
        if (!answer.quoted && answer.text == QLatin1String("Yes"))
            step.answer = ScenarioStep::Answer::Yes;
        else if (!answer.quoted && answer.text == QLatin1String("No"))
            step.answer = ScenarioStep::Answer::No;
        else if (!answer.quoted && answer.text == QLatin1String("OK"))
            step.answer = ScenarioStep::Answer::OK;
        else
            throw LineError(
                QStringLiteral("the answer is Yes, No or OK, not \"%1\"").arg(answer.text));
        expectCount(tokens, 2, "answer Yes|No|OK");
    } else if (v == QLatin1String("choose")) {
        step.verb = ScenarioStep::Verb::Choose;
        const Token file = argument(tokens, 1, "the file, or Cancel");
        if (file.quoted) {
            // Cancel writes nothing into step.text, so an empty file name would give a step that
            // looks the same; it is refused.
            if (file.text.isEmpty())
                throw LineError(QStringLiteral("the file to choose is not empty: choose \"FILE\" "
                                               "or choose Cancel"));
            step.text = file.text;
        } else if (file.text != QLatin1String("Cancel")) {
            throw LineError(QStringLiteral("choose takes a file in double quotes or Cancel, not "
                                           "\"%1\"")
                                .arg(file.text));
        }
        expectCount(tokens, 2, "choose \"FILE\"|Cancel");
    } else if (v == QLatin1String("pick")) {
        step.verb = ScenarioStep::Verb::Pick;
        const Token entry = argument(tokens, 1, "the entry");
        // No leading zero and at most nine digits: entries count from 1, and the largest,
        // 999999999, fits an int, so toInt cannot fail.
        static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,8}$"));
        if (entry.quoted || !digits.match(entry.text).hasMatch())
            throw LineError(
                QStringLiteral("pick takes an entry from 1, not \"%1\"").arg(entry.text));
        step.code = entry.text.toInt();
        expectCount(tokens, 2, "pick N");
    } else if (v == QLatin1String("expect")) {
        step.verb = ScenarioStep::Verb::Expect;
        step.target = expectTarget(argument(tokens, 1, "the target"));
        // The equals sign must be a token of its own. In expect Forms=1 the whole of Forms=1 is
        // taken as the target and refused.
        const Token equals = argument(tokens, 2, "\"=\" after the target");
        if (equals.quoted || equals.text != QLatin1String("="))
            throw LineError(QStringLiteral("expect TARGET = VALUE: \"=\" between blanks after "
                                           "the target, found \"%1\"")
                                .arg(equals.text));
        step.text = expectValue(argument(tokens, 3, "the value after \"=\""));
        expectCount(tokens, 4, "expect TARGET = VALUE");
    } else {
        throw LineError(QStringLiteral("unknown verb \"%1\" (the verbs are wait, key, keys, "
                                       "click, type, close, answer, expect, choose, pick)")
                            .arg(v));
    }
    return step;
}

} // namespace

// checkedWindow tests against this list and prints it in its message, so a window not named here
// cannot be clicked, closed or asked about.
const QStringList &ScenarioParser::windowNames()
{
    static const QStringList names = {QStringLiteral("Orologio"),    QStringLiteral("Impostazioni"),
                                      QStringLiteral("Scorciatoie"), QStringLiteral("Informazioni"),
                                      QStringLiteral("Correzione"),  QStringLiteral("Registro")};
    return names;
}

std::optional<Scenario> ScenarioParser::parseFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = {0, QStringLiteral("cannot be read: %1").arg(file.errorString())};
        return std::nullopt;
    }
    return parseText(path, file.readAll(), error);
}

// Stops at the first bad line and gives back no steps, not even those already read. *error is
// written only on failure. file is stored in the scenario as its name and not opened.
std::optional<Scenario> ScenarioParser::parseText(const QString &file, const QByteArray &contents,
                                                  Error *error)
{
    // Stateless makes a character cut off at the end of the contents an error, not a state kept
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens in this conversion to QString, so hasError means something only after
    // it.
    QString text = utf8.decode(contents);
    if (utf8.hasError()) {
        *error = {0, QStringLiteral("is not valid UTF-8 text")};
        return std::nullopt;
    }
    // A byte order mark left here would stick to the first verb and make it unknown.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    Scenario scenario;
    scenario.file = file;
    // Blank lines and comments stay in the list, so that index + 1 is the line number in the file.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // With CRLF line ends the carriage return stays on the line, and isBlank does not count it
        // as a blank: it would become part of the last argument.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // A # makes a comment only as the first character after white space; behind a step it is
        // one more argument and is refused. Skipping blank lines here also guarantees tokenize at
        // least one argument to find.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int number = static_cast<int>(i + 1);
        try {
            const QList<Token> tokens = tokenize(line);
            ScenarioStep step = parseStep(tokens);
            step.line = number;
            scenario.steps.push_back(std::move(step));
        } catch (const LineError &e) {
            *error = {number, e.message()};
            return std::nullopt;
        }
    }
    return scenario;
}
