// SPDX-License-Identifier: GPL-3.0-or-later
#include "correctionchecks.h"

#include "app/qt/correzione.h"
#include "app/qt/velantoapp.h"
#include "platform/qt/labelcontrol.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <cmath>

namespace {

// Checks the program's correction window from outside and makes up random steps for it.
// viewCorrection() copies the fields into plain texts, and typedCorrection() works out for itself
// what they mean. The opened and confirmed checks compare that reading with the clock's facts and
// return a failure text, or an empty one. randomCorrectionStep() uses the current texts to foresee
// which steps will raise a message box.
constexpr int HighestMoveNumber = 32767;
// As the checker compares remaining times: sums of whole seconds held in days.
constexpr double Tolerance = 1e-4;

// What an arbiter types that is no whole number in its range, or is out of range for some
// field only (60 for minutes, 0 for the move number).
const std::array<const char *, 10> UnsoundTexts {
    "", " ", "dieci", "60", "100", "-1", "2,5", "0", "32768", "1e2",
};

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes go first; otherwise those added before the quotes would be doubled in turn.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A field as an arbiter means it: digits, blanks around, in range.
std::optional<int> correctionNumber(const std::string &text, int lowest, int highest)
{
    // Signs, commas and exponents do not match, so "-1", "2,5" and "1e2" are refused here and not
    // by the range.
    static const QRegularExpression digits(QStringLiteral("^[ \\t]*([0-9]+)[ \\t]*$"));
    const QRegularExpressionMatch match = digits.match(QString::fromStdString(text));
    if (!match.hasMatch())
        return std::nullopt;
    QString number = match.captured(1);
    // Leading zeros go before the length is judged, so "0000007" is 7. The last digit stays, which
    // leaves "000" as "0".
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    // Six digits fit an int, so toInt() cannot overflow; anything longer is above every range used
    // here anyway.
    if (number.size() > 6)
        return std::nullopt;
    const int value = number.toInt();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

QString player(bool white)
{
    return white ? QStringLiteral("White") : QStringLiteral("Black");
}

// Shows the fields as typed, unsound ones included, so a failure message quotes exactly what the
// window held.
QString timeFields(const CorrectionTexts &texts, std::size_t p)
{
    return QStringLiteral("%1.%2.%3")
        .arg(QString::fromStdString(texts.hours[p]), QString::fromStdString(texts.minutes[p]),
             QString::fromStdString(texts.seconds[p]));
}

QString describe(const CorrectionTexts &texts)
{
    return QStringLiteral("%1 and %2, move %3, %4 to move")
        .arg(timeFields(texts, 0), timeFields(texts, 1), QString::fromStdString(texts.move),
             player(texts.playerToMove == Side::White));
}

} // namespace

CorrectionView viewCorrection(ClockProgram &app)
{
    CorrectionView view;
    const Correzione *window = app.correzione().ifLoadedAs<Correzione>();
    if (!window)
        return view;
    view.loaded = true;
    // A window can be loaded yet hidden, so the two states are kept apart.
    view.shown = window->isVisible();
    for (int i = 0; i < 2; ++i) {
        const auto p = static_cast<std::size_t>(i);
        view.texts.hours[p] = window->Ore(i)->text().toStdString();
        view.texts.minutes[p] = window->Minuti(i)->text().toStdString();
        view.texts.seconds[p] = window->Secondi(i)->text().toStdString();
        view.ranOut[p] = !window->Scaduto(i)->caption().isEmpty();
    }
    view.texts.move = window->Mossa()->text().toStdString();
    // Only Turno(1) is read: whenever it is not checked, White is taken to be on move.
    view.texts.playerToMove = window->Turno(1)->isChecked() ? Side::Black : Side::White;
    return view;
}

// Judges the step alone, without looking at whether the window is open or has the focus.
bool confirmsCorrection(const ScenarioStep &step)
{
    if (step.verb == ScenarioStep::Verb::Click)
        return step.target.window == QLatin1String("Correzione")
            && step.target.control == QLatin1String("Comando(0)");
    if (step.verb == ScenarioStep::Verb::Keys) {
        // Key sequences are compared instead of their spelling, and as a whole, so "Ctrl+Return"
        // does not count. Qt has separate codes for Return and the keypad's Enter.
        const QKeySequence keys = QKeySequence::fromString(step.text);
        return keys == QKeySequence(Qt::Key_Return) || keys == QKeySequence(Qt::Key_Enter);
    }
    return false;
}

// All or nothing: a single unsound field among the times and the move number gives no correction
// at all.
std::optional<TypedCorrection> typedCorrection(const CorrectionTexts &texts)
{
    TypedCorrection typed;
    for (std::size_t p = 0; p < 2; ++p) {
        const auto hours = correctionNumber(texts.hours[p], 0, 99);
        const auto minutes = correctionNumber(texts.minutes[p], 0, 59);
        const auto seconds = correctionNumber(texts.seconds[p], 0, 59);
        if (!hours || !minutes || !seconds)
            return std::nullopt;
        // Hours 1, minutes 30 and seconds 5 give 3600 + 1800 + 5 = 5405. The most the ranges allow
        // is 99:59:59, or 359999.
        typed.seconds[p] = std::int64_t {*hours} * 3600 + *minutes * 60 + *seconds;
    }
    const auto move = correctionNumber(texts.move, 1, HighestMoveNumber);
    if (!move)
        return std::nullopt;
    typed.move = *move;
    typed.whiteToMove = texts.playerToMove == Side::White;
    return typed;
}

QString checkCorrectionOpened(const CorrectionView &view, const ClockFacts &clock,
                              const std::array<bool, 2> &flagged)
{
    CorrectionTexts wanted;
    for (std::size_t p = 0; p < 2; ++p) {
        // The clock holds fractions while the fields show whole seconds: 3725.4 rounds to 3725 and
        // is wanted as 1, 2 and 5. A time below zero is wanted as three zeros.
        const std::int64_t held = std::llround(clock.remaining[p]);
        const std::int64_t seconds = std::max<std::int64_t>(held, 0);
        wanted.hours[p] = std::to_string(seconds / 3600);
        wanted.minutes[p] = std::to_string(seconds / 60 % 60);
        wanted.seconds[p] = std::to_string(seconds % 60);
        // The rounded time decides: -0.4 becomes 0 and has not run out, while -0.6 becomes -1 and
        // has, even with no flag set.
        const bool ranOut = flagged[p] || held < 0;
        if (view.ranOut[p] != ranOut)
            return QStringLiteral("expected Correzione.Scaduto(%1).Caption %2, found it %3")
                .arg(p)
                .arg(ranOut ? QStringLiteral("to say the time ran out") : QStringLiteral("empty"),
                     view.ranOut[p] ? QStringLiteral("saying so") : QStringLiteral("empty"));
    }
    wanted.move = std::to_string(clock.move);
    wanted.playerToMove = clock.whiteToMove ? Side::White : Side::Black;
    const CorrectionTexts &shown = view.texts;
    // Texts are compared, not numbers, so a field showing "05" where "5" is wanted fails.
    if (shown.hours != wanted.hours || shown.minutes != wanted.minutes
        || shown.seconds != wanted.seconds || shown.move != wanted.move
        || shown.playerToMove != wanted.playerToMove)
        return QStringLiteral("expected the correction window to open on %1, found %2")
            .arg(describe(wanted), describe(shown));
    return {};
}

QString checkCorrectionConfirmed(const CorrectionView &before, const ClockFacts &beforeClock,
                                 const CorrectionView &after, const ClockFacts &afterClock,
                                 const QString &status, std::optional<TypedCorrection> *applied)
{
    // Read from the view taken before the step, since a successful OK closes the window. *applied
    // is written only once every check has passed, so after a refusal or a failure it keeps its
    // former value.
    const std::optional<TypedCorrection> typed = typedCorrection(before.texts);
    if (!typed) {
        // Remaining times are compared exactly here, without the tolerance: a refused correction
        // must not touch them at all.
        const bool unchanged = beforeClock.paused == afterClock.paused
            && beforeClock.whiteToMove == afterClock.whiteToMove
            && beforeClock.move == afterClock.move && beforeClock.remaining == afterClock.remaining;
        if (!after.shown || !unchanged)
            return QStringLiteral("expected OK on %1 to apply nothing and leave the correction "
                                  "window open, found it %2")
                .arg(describe(before.texts),
                     after.shown ? QStringLiteral("applied") : QStringLiteral("closed"));
        return {};
    }
    if (after.shown)
        return QStringLiteral("expected OK on %1 to close the correction window, found it open")
            .arg(describe(before.texts));
    // A correction leaves the clock stopped, even if it was running before.
    if (!afterClock.paused || afterClock.whiteToMove != typed->whiteToMove
        || afterClock.move != typed->move)
        return QStringLiteral("expected the corrected clock stopped, %1 to move, move %2; found "
                              "it %3, %4 to move, move %5")
            .arg(player(typed->whiteToMove))
            .arg(typed->move)
            .arg(afterClock.paused ? QStringLiteral("stopped") : QStringLiteral("running"),
                 player(afterClock.whiteToMove))
            .arg(afterClock.move);
    for (std::size_t p = 0; p < 2; ++p) {
        // For 5405 typed, 5405.00005 passes and 5405.001 does not.
        if (std::abs(afterClock.remaining[p] - static_cast<double>(typed->seconds[p])) > Tolerance)
            return QStringLiteral("expected TempoResiduo(%1) = %2 s as corrected, found %3 s")
                .arg(p)
                .arg(typed->seconds[p])
                .arg(afterClock.remaining[p], 0, 'f', 7);
    }
    if (status != QLatin1String("Tempi corretti"))
        return QStringLiteral("expected the status \"Tempi corretti\" after a correction, found "
                              "\"%1\"")
            .arg(status);
    *applied = typed;
    return {};
}

// Returns the step to play now. When that is an answer, the step it belongs to waits in *queued
// and has to be played next, before another is asked for.
QString randomCorrectionStep(const CorrectionTexts &texts, std::mt19937_64 &random,
                             std::deque<QString> *queued)
{
    auto below
        = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
    auto chance = [&random](double probability) {
        return std::uniform_real_distribution<double>(0.0, 1.0)(random) < probability;
    };
    // One text in four comes from the unsound list, though some of those suit some fields, as "60"
    // does for hours. The others are 0 to 59, or for the move number 1 to 80 and now and then the
    // highest allowed.
    auto text = [&](bool move) {
        if (chance(0.25))
            return QString::fromLatin1(UnsoundTexts[static_cast<std::size_t>(
                below(static_cast<int>(UnsoundTexts.size())))]);
        if (move)
            return chance(0.1) ? QStringLiteral("32767") : QString::number(1 + below(80));
        return QString::number(below(60));
    };
    // A step that raises a message box comes after the answer for it.
    auto answered = [queued](bool refused, const QString &step) {
        if (!refused)
            return step;
        queued->push_back(step);
        return QStringLiteral("answer OK");
    };

    // One roll shares out the steps: 45% type into a field, 10% add minutes, 7% change the player
    // to move, 23% confirm, and the last 15% click Comando(1), press Escape or close the window.
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    if (roll < 0.45) {
        if (chance(0.2))
            return QStringLiteral("type Correzione.Mossa %1").arg(quoted(text(true)));
        static constexpr std::array<const char *, 3> Parts {"Ore", "Minuti", "Secondi"};
        const int part = below(3);
        // Hours stay small most of the time, so the game goes on after the correction.
        const QString typed = part == 0 && chance(0.7) ? QString::number(below(2)) : text(false);
        return QStringLiteral("type Correzione.%1(%2) %3")
            .arg(QLatin1String(Parts[static_cast<std::size_t>(part)]))
            .arg(below(2))
            .arg(quoted(typed));
    }
    if (roll < 0.55) {
        // A +2 min on a time that is no sound number is refused with a message.
        const int player = below(2);
        // Tried out on a copy: only whether it is refused matters here, and the real window
        // changes when the click is played.
        CorrectionTexts added = texts;
        return answered(addCorrectionMinutes(added, player, 2).has_value(),
                        QStringLiteral("click Correzione.Aggiungi(%1)").arg(player));
    }
    if (roll < 0.62)
        return QStringLiteral("click Correzione.Turno(%1)").arg(below(2));
    if (roll < 0.85) {
        const QString confirm = chance(0.5) ? QStringLiteral("click Correzione.Comando(0)")
                                            : QStringLiteral("keys \"Return\"");
        // Whether OK will be refused is worked out before it is pressed, because the answer has to
        // be waiting when the box shows. Both ways of confirming need it alike.
        return answered(checkCorrectionTexts(texts).refusal.has_value(), confirm);
    }
    if (roll < 0.92)
        return QStringLiteral("click Correzione.Comando(1)");
    if (roll < 0.96)
        return QStringLiteral("keys \"Escape\"");
    return QStringLiteral("close Correzione");
}
