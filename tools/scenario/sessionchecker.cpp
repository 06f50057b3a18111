// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionchecker.h"

#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "fakeclock.h"
#include "keyboard/qt/scorciatoie.h"
#include "platform/localeconventions.h"
#include "platform/qt/labelcontrol.h"
#include "platform/signalslots.h"
#include "record/moverecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The highest value a 16-bit signed move number can hold. checkMove caps its expectation here, so
// a Black move numbered 32767 is expected to leave the number at 32767 rather than wrap below 1.
constexpr std::int16_t HighestMoveNumber = 32767;
// Remaining times are sums of whole seconds held in days, so each sum may be off by half a
// unit in the last place: about 1e-8 s on the longest time the fields can give (32767
// hours). A tenth of a millisecond leaves room for ten thousand such sums and still finds
// a millisecond of the virtual clock that leaked into a time.
constexpr double Tolerance = 1e-4;
// Ticks are taken to fall on multiples of this on the virtual clock. A wait contains a tick when
// the quotient of milliseconds by this value is higher after it than before.
constexpr std::int64_t TickMilliseconds = Orologio::TickMilliseconds;

// The tolerance is absolute, in seconds, and a difference equal to it still passes. A NaN on
// either side compares false and so gets reported as a mismatch.
bool same(double a, double b)
{
    return std::abs(a - b) <= Tolerance;
}

// Seven decimals keep a deviation just past the tolerance visible: 59.9998 reads "59.9998000 s",
// where two decimals would print a misleading "60.00 s".
QString seconds(double value)
{
    return QString::number(value, 'f', 7) + QStringLiteral(" s");
}

// Both values are in seconds, so convert anything held in days before calling.
QString expected(const char *what, double wanted, double found)
{
    return QStringLiteral("expected %1 = %2, found %3")
        .arg(QLatin1String(what), seconds(wanted), seconds(found));
}

// A truth value of the clock holds exactly true or false, never another byte.
bool soundFlag(const bool &flag)
{
    // The byte is copied out because reading a bool that holds some other bit pattern is
    // undefined, and a plain comparison could then give either answer. The reference parameter
    // matters for the same reason: passing by value would read the bool.
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, 1);
    return byte <= 1;
}

// Recognises the menu item and its shortcut. It looks at the step alone, so the caller must still
// rule out the case where the modal correction window keeps the command from arriving.
bool isNewGameCommand(const ScenarioStep &step)
{
    if (step.verb == ScenarioStep::Verb::Click)
        return step.target.window == QLatin1String("Orologio")
            && step.target.control == QLatin1String("mnuClockNew");
    // Compared as parsed key sequences and not as text, so a scenario that writes "ctrl+n" matches
    // as well.
    if (step.verb == ScenarioStep::Verb::Keys)
        return QKeySequence::fromString(step.text) == QKeySequence(QStringLiteral("Ctrl+N"));
    return false;
}

// Whether a step acts on the correction window itself: its controls and its close box, and
// the keys it takes for OK and Annulla. A key combination goes to the modal window shown,
// so any other reaches nothing there either.
bool actsOnCorrection(const ScenarioStep &step)
{
    // Qt gives the main Return key and the keypad's Enter key different codes, so both have to be
    // listed.
    if (step.verb == ScenarioStep::Verb::Keys) {
        const QKeySequence keys = QKeySequence::fromString(step.text);
        return keys == QKeySequence(Qt::Key_Return) || keys == QKeySequence(Qt::Key_Enter)
            || keys == QKeySequence(Qt::Key_Escape);
    }
    // A step with no target leaves the window name empty and so counts as not acting on the
    // correction window.
    return step.target.window == QLatin1String("Correzione");
}

// Adds nothing for the normal state and, for example, " not enabled" otherwise. The leading space
// lets the result follow a closing quote directly.
QString onOff(bool on, const char *word)
{
    return on ? QString() : QStringLiteral(" not ") + QLatin1String(word);
}

// What the loaded windows show a user: a line for each window, whether it is shown, and for
// each of its named controls what it holds, in the order of the list and of the controls,
// then the status text. Enough to see a step change anything a user can see.
QStringList windowsShown(ClockProgram &app)
{
    QStringList lines;
    for (int i = 0; i < app.forms().count(); ++i) {
        const FormSlotBase *slot = app.forms().at(i);
        const QString window = QString::fromStdString(slot->name());
        lines << window
                + (slot->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
        // A slot whose form is null or is no QWidget contributes just its shown or hidden line.
        const auto *widget = dynamic_cast<const QWidget *>(slot->form());
        if (!widget)
            continue;
        // The search covers nested children too. Children without an object name are skipped,
        // since a line could not say which one it describes.
        for (const QObject *child : widget->findChildren<QObject *>()) {
            if (child->objectName().isEmpty())
                continue;
            const QString name = window + QLatin1Char('.') + child->objectName();
            // The kinds are tried in turn, and a named child of another kind adds no line. Buttons
            // and actions that cannot be checked pass as checked, so "not checked" appears just
            // for a checkable one that is off.
            if (const auto *label = qobject_cast<const LabelControl *>(child))
                lines << QStringLiteral("%1 \"%2\" %3 on %4, border %5")
                             .arg(name, label->caption(),
                                  QString::fromStdString(label->foreColor().text()),
                                  QString::fromStdString(label->backColor().text()))
                             .arg(static_cast<int>(label->borderStyle()));
            else if (const auto *box = qobject_cast<const QLineEdit *>(child))
                lines << QStringLiteral("%1 \"%2\"%3")
                             .arg(name, box->text(), onOff(box->isEnabled(), "enabled"));
            else if (const auto *button = qobject_cast<const QAbstractButton *>(child))
                lines << QStringLiteral("%1 \"%2\"%3%4")
                             .arg(name, button->text(),
                                  onOff(!button->isCheckable() || button->isChecked(), "checked"),
                                  onOff(button->isEnabled(), "enabled"));
            else if (const auto *action = qobject_cast<const QAction *>(child))
                lines << QStringLiteral("%1 \"%2\"%3%4")
                             .arg(name, action->text(),
                                  onOff(!action->isCheckable() || action->isChecked(), "checked"),
                                  onOff(action->isEnabled(), "enabled"));
        }
    }
    // The status text is read through the window's own accessor, so it is compared whatever object
    // displays it.
    if (const Orologio *window = app.orologio().ifLoadedAs<Orologio>())
        lines << QStringLiteral("status \"%1\"").arg(window->statusText());
    return lines;
}

// Indexed by the mode selectedMode returns, so the order must stay 0 long control, 1 rapid or
// blitz, 2 hourglass.
const char *const NewGameTexts[] = {
    "Nuova partita a tempo lungo",
    "Nuova partita rapid / blitz",
    "Nuova partita con la clessidra",
};

} // namespace

// No reading is taken here. Call begin() before the first afterStep(), which compares the program
// with the reading before it.
SessionChecker::SessionChecker(ClockProgram &app, const FakeClock &clock)
    : m_app(app), m_clock(clock)
{
}

// Reads everything the checks compare between two steps, with times converted from days to
// seconds. When the program has ended, just the milliseconds and the running flag are filled in,
// so callers must test running before using the rest.
SessionChecker::Snapshot SessionChecker::take() const
{
    Snapshot now;
    now.milliseconds = m_clock.milliseconds();
    Orologio *window = m_app.orologio().ifLoadedAs<Orologio>();
    // A program that still runs but has no main window loaded counts as ended, because the state
    // below is read from that window.
    now.running = m_app.isRunning() && window;
    if (!now.running)
        return now;
    const ClockState engine = window->state();
    now.paused = engine.InPausa;
    now.whiteToMove = engine.TurnoBianco;
    now.move = engine.NumeroMossa;
    // White is index 0 and Black index 1 throughout the checker. A time held as 0.0625 days
    // becomes 5400 seconds.
    now.remaining = {engine.TempoResiduo[Side::White] * kSecondsPerDay,
                     engine.TempoResiduo[Side::Black] * kSecondsPerDay};
    now.periodStart = engine.InizioTurno * kSecondsPerDay;
    now.optionsSlot = m_app.signalSlots().optionsSlot();
    now.correction = viewCorrection(m_app);
    // Listing every control is needed just for the comparison in checkBehindModal, so the list
    // stays empty while the correction window is not shown.
    if (now.correction.shown)
        now.windows = windowsShown(m_app);
    return now;
}

// An open options window takes precedence over the stored settings. The result is 0 to OptionCount
// - 1, or -1 when no option is selected or the stored value is out of range.
int SessionChecker::selectedMode() const
{
    if (const OptionsForm *dialog = m_app.impostazioni().ifLoaded()) {
        for (int i = 0; i < OptionsForm::OptionCount; ++i) {
            if (dialog->isOptionSelected(i))
                return i;
        }
        return -1;
    }
    const int stored = m_app.settings().ValoriOpzioni()[SettingsModel::ModeSlot];
    // Rejecting values outside the range matters because checkNewGame uses the mode as an index
    // into NewGameTexts and skips that part for -1.
    return stored >= 0 && stored < OptionsForm::OptionCount ? stored : -1;
}

// Gives the number the checker expects to be in force for a field: the text of the open options
// window if it parses, and the stored value otherwise.
std::int16_t SessionChecker::fieldNumber(int index) const
{
    const std::int16_t stored = m_app.settings().ValoriOpzioni()[static_cast<std::size_t>(index)];
    const OptionsForm *dialog = m_app.impostazioni().ifLoaded();
    if (!dialog)
        return stored;
    // Parsed under the program's own locale. Text that is no valid number falls back to the stored
    // one instead of failing the check.
    return parseFieldNumber(dialog->fieldText(index), m_app.locale()).value_or(stored);
}

// Builds the expected caption from m_shown, the whole seconds the face should display, and not
// from the remaining time, which can differ between ticks.
QString SessionChecker::faceText(int face) const
{
    return QString::fromStdString(timeText(
        fromSeconds(static_cast<double>(m_shown[static_cast<std::size_t>(face)])), m_app.locale()));
}

// Requires the main window to be loaded. The callers run after take() has reported the program as
// running, which implies it.
QString SessionChecker::statusText() const
{
    return m_app.orologio().ifLoadedAs<Orologio>()->statusText();
}

// Returns an empty string for a pass, as the other checks do. 59.99995 passes with a deviation of
// 0.00005, while 60.25 fails with 0.25.
QString SessionChecker::wholeSeconds(const char *name, double value)
{
    const double fraction = std::abs(value - std::round(value));
    // Recorded before the test, so the largest deviation is known even when every value stayed
    // within the tolerance.
    m_largestFraction = std::max(m_largestFraction, fraction);
    if (fraction <= Tolerance)
        return {};
    return QStringLiteral("expected %1 a whole number of seconds, found %2")
        .arg(QLatin1String(name), seconds(value));
}

// Takes the present sum of both times as the new basis. From here checkStop and checkMove adjust
// it in whole seconds, so the expected sum gathers no rounding error of its own.
void SessionChecker::startStretch(const Snapshot &now)
{
    m_held = std::llround(now.remaining[0] + now.remaining[1]);
}

// Sets the expectations from the program's first state, which is therefore taken as given apart
// from the invariants checked at the end.
QString SessionChecker::begin()
{
    m_last = take();
    if (!m_last.running)
        return QStringLiteral("expected the program running at the start, found it ended");
    // The faces are expected to show the remaining times rounded to the nearest second.
    m_shown = {std::llround(m_last.remaining[0]), std::llround(m_last.remaining[1])};
    m_flagged = {false, false};
    // Red needs a time below zero here. A face that starts at exactly 0 is expected black, whereas
    // a running face that reaches 0 in checkWait turns red.
    m_red = {m_shown[0] < 0, m_shown[1] < 0};
    // Integer division drops the part of a second: 12999 ms gives second 12.
    m_periodStart = m_last.milliseconds / 1000;
    startStretch(m_last);
    return checkInvariants(m_last);
}

// Compares the state after a step with the one before it and returns the first failure, or an
// empty string. Call it once after every step, in order, because the expected values are carried
// from step to step.
QString SessionChecker::afterStep(const ScenarioStep &step)
{
    const Snapshot before = m_last;
    // Replaced before any check, so after a failure the next call still compares with this
    // reading.
    m_last = take();
    // An ended program must have no window left, and nothing else is checked. Further steps after
    // the end keep passing through here.
    if (!m_last.running) {
        if (!m_app.forms().names().empty())
            return QStringLiteral("expected no window loaded once the program ended, found \"%1\"")
                .arg(QString::fromStdString(m_app.forms().names()));
        return {};
    }
    if (!before.running)
        return QStringLiteral("expected the program to stay ended, found it running again");
    // Must come before checkInvariants: the transition updates the expected faces, colours and
    // total that the invariants are compared with.
    if (QString failure = checkTransition(step, before, m_last); !failure.isEmpty())
        return failure;
    // Set after the transition check, so that a correction made before the first start still finds
    // it false there.
    if (!m_last.paused)
        m_gameStarted = true;
    // Checked for every step, so a row added by a step that should record nothing is found too.
    if (QString failure = checkRecordLength(); !failure.isEmpty())
        return failure;
    return checkInvariants(m_last);
}

// m_recordRows counts the rows the steps account for. It rises with a move and with a correction
// in a started game, and returns to 0 with a new game.
QString SessionChecker::checkRecordLength() const
{
    const std::size_t rows = m_app.record().rows().size();
    if (rows == m_recordRows)
        return {};
    return QStringLiteral("expected the record to hold %1 rows, found %2")
        .arg(m_recordRows)
        .arg(rows);
}

// Checks the row a move must have added. The mover is 0 for White and 1 for Black, and move is the
// number before the move, since Black's move may have raised it.
QString SessionChecker::checkRecordedMove(int mover, std::int16_t move, std::int64_t used,
                                          const Snapshot &after)
{
    // Counted before the length check, so the record must have grown by exactly one. That check
    // also ensures that back() below has a row to return.
    ++m_recordRows;
    if (QString failure = checkRecordLength(); !failure.isEmpty())
        return failure;
    const RecordRow &row = m_app.record().rows().back();
    const Side side = mover == 0 ? Side::White : Side::Black;
    // These are the times after the move, so any increment or hourglass credit is already in them.
    const std::int64_t white = std::llround(after.remaining[0]);
    const std::int64_t black = std::llround(after.remaining[1]);
    // The kind of row is tested first, because mover() is asked just for a move. The last
    // condition requires the time left to equal the mover's own face in the same row.
    if (!row.isMove() || row.mover() != side || row.moveNumber != move || row.usedSeconds != used
        || row.faceSeconds[Side::White] != white || row.faceSeconds[Side::Black] != black
        || row.leftSeconds != row.faceSeconds[side])
        return QStringLiteral("expected the record's row for %1's move %2: %3 s used, faces %4 "
                              "and %5 s, found %6's move %7: %8 s used, %9 s left, faces %10 and "
                              "%11 s")
            .arg(mover == 0 ? QStringLiteral("White") : QStringLiteral("Black"))
            .arg(move)
            .arg(used)
            .arg(white)
            .arg(black)
            .arg(row.isMove() ? QString::fromLatin1(sideName(row.mover()).data())
                              : QStringLiteral("a correction, not"))
            .arg(row.moveNumber)
            .arg(row.usedSeconds)
            .arg(row.leftSeconds)
            .arg(row.faceSeconds[Side::White])
            .arg(row.faceSeconds[Side::Black]);
    return {};
}

QString SessionChecker::checkRecordedCorrection(const Snapshot &after)
{
    // A correction before the game's first start is no row.
    if (!m_gameStarted)
        return checkRecordLength();
    // As with a move, the raised count makes the length check demand one new row before the last
    // one is read.
    ++m_recordRows;
    if (QString failure = checkRecordLength(); !failure.isEmpty())
        return failure;
    const RecordRow &row = m_app.record().rows().back();
    // The row must carry the current move number and both times as they stand after the
    // correction.
    if (row.isMove() || row.moveNumber != after.move
        || row.faceSeconds[Side::White] != std::llround(after.remaining[0])
        || row.faceSeconds[Side::Black] != std::llround(after.remaining[1]))
        return QStringLiteral("expected the record's row for the correction: move %1, faces %2 "
                              "and %3 s, found move %4, faces %5 and %6 s")
            .arg(after.move)
            .arg(std::llround(after.remaining[0]))
            .arg(std::llround(after.remaining[1]))
            .arg(row.moveNumber)
            .arg(row.faceSeconds[Side::White])
            .arg(row.faceSeconds[Side::Black]);
    return {};
}

// Checks what must hold between any two steps, whatever the step was, and returns the first
// failure. It relies on m_shown, m_red and m_held being up to date, so begin() and checkTransition
// must have run first.
QString SessionChecker::checkInvariants(const Snapshot &now)
{
    // The windows: each loaded once, the main window first.
    std::vector<const FormSlotBase *> loaded;
    for (int i = 0; i < m_app.forms().count(); ++i) {
        const FormSlotBase *slot = m_app.forms().at(i);
        if (std::find(loaded.begin(), loaded.end(), slot) != loaded.end())
            return QStringLiteral("expected each window loaded once, found Forms = \"%1\"")
                .arg(QString::fromStdString(m_app.forms().names()));
        loaded.push_back(slot);
    }
    // Testing for an empty list first keeps front() from being called on it.
    if (loaded.empty() || loaded.front()->name() != "Orologio")
        return QStringLiteral("expected the main window first in Forms, found \"%1\"")
            .arg(QString::fromStdString(m_app.forms().names()));

    // The main window is known to be loaded, since a reading marked as running requires it.
    Orologio &window = *m_app.orologio().ifLoadedAs<Orologio>();
    const ClockState engine = window.state();
    // The correction window is never loaded hidden, and shows only on a stopped clock, whose
    // item for it is available exactly while it is stopped.
    if (now.correction.loaded && !now.correction.shown)
        return QStringLiteral("expected the correction window shown whenever it is loaded, "
                              "found it hidden");
    if (now.correction.shown && !now.paused)
        return QStringLiteral("expected the clock stopped while the correction window is "
                              "shown, found it running");
    if (window.mnuClockCorrect()->isEnabled() != now.paused)
        return QStringLiteral("expected \"Correggi tempi...\" available exactly while the "
                              "clock is stopped, found it %1 on a clock %2")
            .arg(window.mnuClockCorrect()->isEnabled() ? QStringLiteral("enabled")
                                                       : QStringLiteral("greyed"),
                 now.paused ? QStringLiteral("stopped") : QStringLiteral("running"));
    if (!soundFlag(engine.InPausa) || !soundFlag(engine.TurnoBianco))
        return QStringLiteral("expected InPausa and TurnoBianco to hold true or false, found "
                              "another value");
    if (now.move < 1 || now.move > HighestMoveNumber)
        return QStringLiteral("expected the move number from 1 to 32767, found %1").arg(now.move);
    // QString::number writes plain digits, so move 1000 must appear as "1000" without a group
    // separator.
    if (window.Etichetta(MainWindowLabel::MoveNumber)->caption() != QString::number(now.move))
        return QStringLiteral("expected Orologio.Etichetta(4).Caption = \"%1\", found \"%2\"")
            .arg(now.move)
            .arg(window.Etichetta(MainWindowLabel::MoveNumber)->caption());
    // The start of the period is examined on a running clock alone. For a stopped one an empty
    // string stands in, which reads as a pass.
    for (const QString &failure :
         {wholeSeconds("TempoResiduo(0)", now.remaining[0]),
          wholeSeconds("TempoResiduo(1)", now.remaining[1]),
          now.paused ? QString() : wholeSeconds("InizioTurno", now.periodStart)}) {
        if (!failure.isEmpty())
            return failure;
    }
    // Catches time lost or created between the players. With 300 s each and 7 s settled at a stop,
    // the sum must be 593 s, or still 600 s with the hourglass.
    if (!same(now.remaining[0] + now.remaining[1], static_cast<double>(m_held)))
        return expected("the time both players hold, as the steps account for it",
                        static_cast<double>(m_held), now.remaining[0] + now.remaining[1]);

    // The face number of the player to move, matching the index order of the remaining times.
    const int toMove = now.whiteToMove ? 0 : 1;
    for (int face = 0; face < 2; ++face) {
        const LabelControl *label = window.Etichetta(face);
        const OleColor back = face == toMove ? Colors::White : Colors::ButtonFace;
        if (label->backColor() != back)
            return QStringLiteral("expected Orologio.Etichetta(%1).BackColor = %2 (%3 to move), "
                                  "found %4")
                .arg(face)
                .arg(QString::fromStdString(back.text()),
                     now.whiteToMove ? QStringLiteral("White") : QStringLiteral("Black"),
                     QString::fromStdString(label->backColor().text()));
        // Red is remembered, not derived from the present time: once set it lasts until a new game
        // or a correction, even if an increment lifts the time above zero again.
        const OleColor fore = m_red[static_cast<std::size_t>(face)] ? Colors::Red : Colors::Black;
        if (label->foreColor() != fore)
            return QStringLiteral("expected Orologio.Etichetta(%1).ForeColor = %2, found %3")
                .arg(face)
                .arg(QString::fromStdString(fore.text()),
                     QString::fromStdString(label->foreColor().text()));
        // The expected text follows the last update of the face. A stop settles the time but
        // leaves m_shown alone, so the face must keep what it showed before.
        if (label->caption() != faceText(face))
            return QStringLiteral("expected Orologio.Etichetta(%1).Caption = \"%2\", found \"%3\"")
                .arg(face)
                .arg(faceText(face), label->caption());
    }
    // The captions name what a press would do next, not the present state, so a stopped clock
    // offers "GIOCA".
    const QString button = now.paused ? QStringLiteral("GIOCA") : QStringLiteral("STOP");
    const QString item = now.paused ? QStringLiteral("Gioca") : QStringLiteral("Stop");
    if (window.Pulsante()->caption() != button || window.mnuClockPause()->text() != item)
        return QStringLiteral("expected the captions \"%1\" and \"%2\" of a clock %3, found "
                              "\"%4\" and \"%5\"")
            .arg(button, item, now.paused ? QStringLiteral("stopped") : QStringLiteral("running"),
                 window.Pulsante()->caption(), window.mnuClockPause()->text());

    // The option buttons can be read just while the window is loaded, so this check is skipped
    // otherwise.
    if (const OptionsForm *options = m_app.impostazioni().ifLoaded()) {
        int selected = 0;
        for (int i = 0; i < OptionsForm::OptionCount; ++i)
            selected += options->isOptionSelected(i) ? 1 : 0;
        if (selected != 1)
            return QStringLiteral("expected exactly one option button of Impostazioni "
                                  "selected, found %1")
                .arg(selected);
    }
    // The cast gives null when the window is not loaded, and the check is then skipped.
    if (const auto *shortcuts = dynamic_cast<const Scorciatoie *>(m_app.scorciatoie().ifLoaded())) {
        int framed = 0;
        for (int i = 0; i < Scorciatoie::SelectorCount; ++i)
            framed += shortcuts->Colore(i)->borderStyle() == LabelControl::Border::Single ? 1 : 0;
        if (framed != 1)
            return QStringLiteral("expected exactly one colour selector of Scorciatoie with a "
                                  "border, found %1")
                .arg(framed);
    }
    return {};
}

// Decides from the step and the two states which change is allowed, and passes it to the check for
// that change. The order of the tests matters: steps with their own rules are taken out before the
// general comparison.
QString SessionChecker::checkTransition(const ScenarioStep &step, const Snapshot &before,
                                        const Snapshot &after)
{
    const bool wait = step.verb == ScenarioStep::Verb::Wait;
    // With a tick of 500 ms, say, a wait from 900 to 1100 ms contains one (1 against 2), while one
    // from 1100 to 1400 ms contains none.
    const bool ticked
        = wait && after.milliseconds / TickMilliseconds > before.milliseconds / TickMilliseconds;
    // Only "Nuovo" and the tick after a confirmed new time control start a new game.
    // Behind the modal correction window the command reaches nothing.
    if ((isNewGameCommand(step) && !before.correction.shown)
        || (ticked && before.optionsSlot == SlotValue::NewGameRequested))
        return checkNewGame(after);
    // From here on the step is no wait, so the virtual clock must not have moved.
    if (wait)
        return checkWait(before, after);
    if (after.milliseconds != before.milliseconds)
        return QStringLiteral("expected no time to pass but in a wait, found %1 ms")
            .arg(after.milliseconds - before.milliseconds);
    // Comes before the tests for an unchanged clock, because OK is the one step allowed to change
    // the times while the window is shown.
    if (before.correction.shown && confirmsCorrection(step))
        return checkCorrection(before, after);
    // The visible windows are compared as well as the clock, since a step could reach a control
    // behind the modal window without altering any time.
    if (before.correction.shown && !actsOnCorrection(step)) {
        if (QString failure = checkBehindModal(before, after); !failure.isEmpty())
            return failure;
    }

    // The times are compared exactly, without tolerance, because a step that does not touch them
    // must leave the same bits. The period start is left out for a clock that was stopped.
    const bool unchanged = before.paused == after.paused && before.whiteToMove == after.whiteToMove
        && before.move == after.move && before.remaining == after.remaining
        && (before.paused || before.periodStart == after.periodStart);
    if (before.correction.shown && !unchanged)
        return QStringLiteral("expected a step while the correction window is shown, other "
                              "than its OK, to change nothing of the clock, found it changed");
    // Tested before the return for an unchanged clock, as opening the window normally changes
    // nothing of the clock and would otherwise go unchecked.
    if (!before.correction.shown && after.correction.shown)
        return checkCorrectionOpened(after.correction, after.facts(), m_flagged);
    if (unchanged)
        return {};
    if (before.paused && !after.paused) {
        if (before.whiteToMove != after.whiteToMove || before.move != after.move
            || before.remaining != after.remaining)
            return QStringLiteral("expected a start to change nothing but the running, found "
                                  "the turn, the move number or a time changed");
        // A period starts at the whole second: a start at 12700 ms counts from second 12.
        m_periodStart = after.milliseconds / 1000;
        if (!same(after.periodStart, static_cast<double>(m_periodStart)))
            return expected("InizioTurno at the start", static_cast<double>(m_periodStart),
                            after.periodStart);
        if (statusText() != QLatin1String("Orologio: in moto"))
            return QStringLiteral("expected the status \"Orologio: in moto\" at a start, found "
                                  "\"%1\"")
                .arg(statusText());
        return {};
    }
    if (!before.paused && after.paused)
        return checkStop(before, after);
    // A change of turn on a clock that keeps running is a move. A changed move number or time
    // without it matches no case and reaches the failure below.
    if (!before.paused && !after.paused && before.whiteToMove != after.whiteToMove)
        return checkMove(before, after);
    return QStringLiteral("expected the step to start, stop or end a move, or change nothing; "
                          "found the clock changed otherwise (%1, %2 to move, move %3, "
                          "%4 and %5 s, before: %6, %7 to move, move %8, %9 and %10 s)")
        .arg(after.paused ? QStringLiteral("stopped") : QStringLiteral("running"),
             after.whiteToMove ? QStringLiteral("White") : QStringLiteral("Black"))
        .arg(after.move)
        .arg(after.remaining[0])
        .arg(after.remaining[1])
        .arg(before.paused ? QStringLiteral("stopped") : QStringLiteral("running"),
             before.whiteToMove ? QStringLiteral("White") : QStringLiteral("Black"))
        .arg(before.move)
        .arg(before.remaining[0])
        .arg(before.remaining[1]);
}

// Checks the state of a fresh game, then resets everything the checker carries from step to step.
// The reset has to happen here, before checkAfter steps compare the record length, faces and total
// with it.
QString SessionChecker::checkNewGame(const Snapshot &after)
{
    if (!after.paused || !after.whiteToMove || after.move != 1)
        return QStringLiteral("expected a new game stopped, White to move, move 1, found it %1, "
                              "%2 to move, move %3")
            .arg(after.paused ? QStringLiteral("stopped") : QStringLiteral("running"),
                 after.whiteToMove ? QStringLiteral("White") : QStringLiteral("Black"))
            .arg(after.move);
    const int mode = selectedMode();
    // When the mode cannot be told, the starting times and the status are not checked, but the
    // reset below still takes place.
    if (mode >= 0) {
        // The long control takes hours from field 0 and minutes from field 1, so 1 and 30 give
        // 5400 s. The other two modes take minutes from a single field.
        const double initial = mode == 0 ? fieldNumber(0) * 3600.0 + fieldNumber(1) * 60.0
            : mode == 1                  ? fieldNumber(11) * 60.0
                                         : fieldNumber(13) * 60.0;
        for (int face = 0; face < 2; ++face) {
            if (!same(after.remaining[static_cast<std::size_t>(face)], initial))
                return expected(face == 0 ? "TempoResiduo(0) of a new game"
                                          : "TempoResiduo(1) of a new game",
                                initial, after.remaining[static_cast<std::size_t>(face)]);
        }
        const QLatin1String text(NewGameTexts[mode]);
        if (statusText() != text)
            return QStringLiteral("expected the status \"%1\" at a new game, found \"%2\"")
                .arg(text, statusText());
    }
    m_shown = {std::llround(after.remaining[0]), std::llround(after.remaining[1])};
    m_flagged = {false, false};
    m_red = {m_shown[0] < 0, m_shown[1] < 0};
    // The total is taken from the actual times, so it is right even when the mode was unknown.
    startStretch(after);
    m_recordRows = 0;
    m_gameStarted = false;
    m_turnUsed = 0;
    return {};
}

// Checks a wait that starts no new game. The times themselves must stay put, and the expected
// faces are advanced from them by the seconds of the current period.
QString SessionChecker::checkWait(const Snapshot &before, const Snapshot &after)
{
    // The tick only shows: nothing of the clock's state may change in a wait.
    if (before.paused != after.paused || before.whiteToMove != after.whiteToMove
        || before.move != after.move || before.remaining != after.remaining
        || before.periodStart != after.periodStart)
        return QStringLiteral("expected the clock's state unchanged by the ticks of a wait, "
                              "found it changed");
    // A stopped clock, or a wait too short to contain a tick, leaves the faces as they were.
    if (before.paused
        || after.milliseconds / TickMilliseconds == before.milliseconds / TickMilliseconds)
        return {};

    // The last tick of the wait read the second the wait ends in.
    const std::int64_t now = after.milliseconds / 1000;
    // Counts whole seconds crossed, not time elapsed: started at 12700 ms and read at 15200 ms,
    // the period is charged 15 - 12 = 3 s.
    const std::int64_t charged = now - m_periodStart;
    const int running = after.whiteToMove ? 0 : 1;
    const auto r = static_cast<std::size_t>(running);
    const auto w = static_cast<std::size_t>(1 - running);
    // The remaining time is settled by a stop or a move, so the face is computed each time from
    // the same base: 300 s with 3 s charged shows 297.
    const std::int64_t live = std::llround(after.remaining[r]) - charged;
    m_shown[r] = live;
    // With the hourglass the waiting player's face rises by what the running one loses.
    if (selectedMode() == 2)
        m_shown[w] = std::llround(after.remaining[w]) + charged;
    if (live <= 0) {
        const bool newlyFlagged = !m_flagged[r];
        m_flagged[r] = true;
        m_red[r] = true;
        // The status is required at exactly 0 and when the face is first seen at or below it. A
        // wait that jumps from 2 s to -3 s must show it, while a later one ending at -5 s may show
        // another text.
        if ((live == 0 || newlyFlagged) && statusText() != QLatin1String("Tempo!"))
            return QStringLiteral("expected the status \"Tempo!\" for a face at %1 s, found "
                                  "\"%2\"")
                .arg(live)
                .arg(statusText());
    }
    return {};
}

// Checks that the stop charges the current period to the running player, and credits it to the
// other one in hourglass mode.
QString SessionChecker::checkStop(const Snapshot &before, const Snapshot &after)
{
    if (before.whiteToMove != after.whiteToMove || before.move != after.move)
        return QStringLiteral("expected a stop to keep the turn and the move number, found "
                              "them changed");
    // Measured from the start of the current period, so time before an earlier stop, already
    // settled, is not charged twice.
    const std::int64_t charged = after.milliseconds / 1000 - m_periodStart;
    const bool hourglass = selectedMode() == 2;
    const int running = before.whiteToMove ? 0 : 1;
    const auto r = static_cast<std::size_t>(running);
    const auto w = static_cast<std::size_t>(1 - running);
    const double settled = before.remaining[r] - static_cast<double>(charged);
    if (!same(after.remaining[r], settled))
        return expected("the running player's time settled at the stop", settled,
                        after.remaining[r]);
    const double credited = before.remaining[w] + (hourglass ? static_cast<double>(charged) : 0);
    if (!same(after.remaining[w], credited))
        return expected(hourglass ? "the waiting player's time credited at the stop"
                                  : "the waiting player's time, untouched by the stop",
                        credited, after.remaining[w]);
    // The hourglass moves the seconds from one player to the other, so the sum stays the same. In
    // the other modes they leave it.
    m_held += hourglass ? 0 : -charged;
    // Gathers the running periods of one turn: 3 s before a stop and 4 s after it make 7 s used
    // for the recorded move.
    m_turnUsed += charged;
    if (statusText() != QLatin1String("Orologio: fermato"))
        return QStringLiteral("expected the status \"Orologio: fermato\" at a stop, found "
                              "\"%1\"")
            .arg(statusText());
    return {};
}

// Checks a change of turn on a running clock: number, times, new period, status and record row. It
// also brings the expected faces and total up to date for checkInvariants.
QString SessionChecker::checkMove(const Snapshot &before, const Snapshot &after)
{
    const std::int64_t now = after.milliseconds / 1000;
    const std::int64_t charged = now - m_periodStart;
    const int mode = selectedMode();
    const int mover = before.whiteToMove ? 0 : 1;
    const auto m = static_cast<std::size_t>(mover);
    const auto o = static_cast<std::size_t>(1 - mover);

    // Just Black's move raises the number, so after White's move 12 it is still 12, and after
    // Black's it is 13.
    const int expectedMove
        = mover == 1 ? std::min<int>(before.move + 1, HighestMoveNumber) : before.move;
    if (after.move != expectedMove)
        return QStringLiteral("expected the move number %1 after %2's move %3, found %4")
            .arg(expectedMove)
            .arg(mover == 0 ? QStringLiteral("White") : QStringLiteral("Black"))
            .arg(before.move)
            .arg(after.move);

    const std::int64_t increment = mode == 1 ? fieldNumber(12) : 0;
    // In rapid mode, 300 s with 7 s charged and an increment of 5 s must leave 298 s.
    const double settled = before.remaining[m] - static_cast<double>(charged);
    // The long control's increment depends on the stage; only the mover's time takes it.
    if (mode != 0 && !same(after.remaining[m], settled + static_cast<double>(increment)))
        return expected("the mover's time settled, plus the increment",
                        settled + static_cast<double>(increment), after.remaining[m]);
    const double credited = before.remaining[o] + (mode == 2 ? static_cast<double>(charged) : 0);
    if (!same(after.remaining[o], credited))
        return expected(mode == 2 ? "the opponent's time credited with the move"
                                  : "the opponent's time, untouched by the move",
                        credited, after.remaining[o]);

    // The opponent's period begins in the very second the mover's ended, so no second is lost or
    // charged to both.
    m_periodStart = now;
    if (!same(after.periodStart, static_cast<double>(now)))
        return expected("InizioTurno of the opponent's period", static_cast<double>(now),
                        after.periodStart);
    // A move refreshes the mover's face. A time below zero turns it red, but one back above zero
    // does not clear the colour.
    m_shown[m] = std::llround(after.remaining[m]);
    if (m_shown[m] < 0)
        m_red[m] = true;
    if (mode == 2)
        m_shown[o] = std::llround(after.remaining[o]);
    // The long control's increment is not predicted here, so the total is taken anew from the
    // actual times. The other modes adjust it by the increment and the seconds charged.
    if (mode == 0)
        startStretch(after);
    else
        m_held += increment - (mode == 2 ? 0 : charged);

    const QLatin1String status(mover == 0 ? "Mossa al Nero" : "Mossa al Bianco");
    if (statusText() != status)
        return QStringLiteral("expected the status \"%1\" after the move, found \"%2\"")
            .arg(status, statusText());
    // The move used every running period of the turn, stops left out.
    const std::int64_t used = std::exchange(m_turnUsed, 0) + charged;
    return checkRecordedMove(mover, before.move, used, after);
}

// Checks a confirmed correction and, if it was applied, makes the corrected times the new basis
// for the checks that follow.
QString SessionChecker::checkCorrection(const Snapshot &before, const Snapshot &after)
{
    std::optional<TypedCorrection> applied;
    // An empty result without applied times means the confirmation was in order but set nothing,
    // so the expected values and the record count stay as they are.
    if (QString failure
        = checkCorrectionConfirmed(before.correction, before.facts(), after.correction,
                                   after.facts(), statusText(), &applied);
        !failure.isEmpty() || !applied)
        return failure;
    // Both faces start afresh: black, shown as set, free to flag again. The next move
    // counts from the corrected time.
    m_shown = applied->seconds;
    m_flagged = {false, false};
    m_red = {false, false};
    startStretch(after);
    m_turnUsed = 0;
    return checkRecordedCorrection(after);
}

// Compares the visible contents of the windows before and after a step that the modal window
// should have blocked.
QString SessionChecker::checkBehindModal(const Snapshot &before, const Snapshot &after)
{
    // The reading holds the list just while the correction window is shown. If the step made it go
    // away, the list is gathered now, and the missing window shows up as a difference.
    const QStringList now = after.correction.shown ? after.windows : windowsShown(m_app);
    if (now == before.windows)
        return {};
    // Finds the first line that differs, so the message names one control and not two whole lists.
    // If one list is simply shorter, its side reads "nothing".
    qsizetype i = 0;
    while (i < now.size() && i < before.windows.size() && now[i] == before.windows[i])
        ++i;
    const QString was = i < before.windows.size() ? before.windows[i] : QStringLiteral("nothing");
    const QString found = i < now.size() ? now[i] : QStringLiteral("nothing");
    return QStringLiteral("expected a step behind the modal correction window to change "
                          "nothing, found %1 where there was %2")
        .arg(found, was);
}
