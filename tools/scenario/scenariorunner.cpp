// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenariorunner.h"

#include "keystroke.h"
#include "messageboxresponder.h"

#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "fakeclock.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"
#include "record/qt/registro.h"
#include "record/recordtext.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>

namespace {

// Plays a scenario's steps as synthetic mouse, key and close events, and checks what the windows
// show as text. run() hands the steps in order to play(), which calls runStep() for the verb, lets
// the events settle, then collects what went wrong in the choices and the message boxes;
// throughout, an empty string means success and a text is the failure. Answers and choices are
// only queued by their steps, so they must come before the step that opens the box or dialog. The
// step methods share the lookups findControl(), checkShown() and blockedByModal(), which separate
// a control out of reach (a failure) from one behind a modal window (nothing happens). Time stands
// in m_time and the fake clock, and wait() moves both.
constexpr std::int64_t TickMilliseconds = Orologio::TickMilliseconds;

QString quoted(const QString &text)
{
    QString escaped = text;
    // Backslashes are doubled first. In the other order the backslash put before a quote would be
    // doubled in turn, and a lone quote would come out with two backslashes instead of one.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// expect() compares text exactly, so a scenario has to write these two words with the same
// capital.
QString truth(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Names a control for the failure messages. A type outside the list falls back to its class name,
// so the message still says what was found.
QString kindOf(const QObject *control)
{
    if (qobject_cast<const LabelControl *>(control))
        return QStringLiteral("a label");
    if (qobject_cast<const QLineEdit *>(control))
        return QStringLiteral("a text box");
    if (qobject_cast<const QRadioButton *>(control))
        return QStringLiteral("an option button");
    if (qobject_cast<const QCheckBox *>(control))
        return QStringLiteral("a check box");
    if (qobject_cast<const QPushButton *>(control))
        return QStringLiteral("a command button");
    if (qobject_cast<const QAction *>(control))
        return QStringLiteral("a menu item");
    if (qobject_cast<const QMenu *>(control))
        return QStringLiteral("a menu");
    return QStringLiteral("a %1").arg(QLatin1String(control->metaObject()->className()));
}

// Where a click on an option button or a check box counts: its indicator and its caption.
QRect clickArea(QWidget *control)
{
    auto *button = qobject_cast<QAbstractButton *>(control);
    // Labels and text boxes, like the push buttons further down, take a click anywhere on their
    // rectangle; the style is asked only about option buttons and check boxes.
    if (!button)
        return control->rect();
    QStyle::SubElement element;
    if (qobject_cast<QRadioButton *>(button))
        element = QStyle::SE_RadioButtonClickRect;
    else if (qobject_cast<QCheckBox *>(button))
        element = QStyle::SE_CheckBoxClickRect;
    else
        return control->rect();
    // The style measures from this option and not from the button. initFrom() fills in just the
    // general widget state (rectangle, font metrics, palette), so the caption and the icon that
    // decide the width of the click area are copied by hand.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The intersection keeps the area inside the control when the style's rectangle, for a long
    // caption say, is larger than the widget.
    return button->style()->subElementRect(element, &option, button) & control->rect();
}

// A point of the control that a click reaches it at: inside its click area and covered by
// no other control. The centre first, then a grid over the whole control.
std::optional<QPoint> uncoveredPoint(QWidget *window, QWidget *control)
{
    const QRect area = clickArea(control);
    if (area.isEmpty())
        return std::nullopt;
    // childAt() gives the innermost visible child under the point. Comparing it with the control
    // rules out siblings lying on top, and also points where a child widget of the control itself
    // would take the click.
    auto reaches = [&](QPoint p) {
        return area.contains(p) && window->childAt(control->mapTo(window, p)) == control;
    };
    if (reaches(area.center()))
        return area.center();
    constexpr int Columns = 16;
    constexpr int Rows = 8;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            // Tries the middle of each of 16 by 8 cells of the click area. For a width of 160 the
            // columns fall at 5, 15 and so on to 155 from the left edge; multiplying before
            // dividing keeps the points spread out when the area is narrower than 16 pixels.
            const QPoint p(area.left() + (2 * column + 1) * area.width() / (2 * Columns),
                           area.top() + (2 * row + 1) * area.height() / (2 * Rows));
            if (reaches(p))
                return p;
        }
    }
    return std::nullopt;
}

// The text a keyboard gives for a combination: Ctrl with a letter types its control
// character, Shift an upper-case letter; QTest's own guess ("a" for Ctrl+A and for Shift+A)
// would reach the key dispatch as a table key.
QString combinationText(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl is tested before Shift and wins when both are held: Ctrl+C and Ctrl+Shift+C both give
    // character 3 (letter 2, plus 1), Shift+C gives "C" and C alone gives "c".
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const int letter = key - Qt::Key_A;
        if (modifiers.testFlag(Qt::ControlModifier))
            return QString(QChar(letter + 1));
        const char base = modifiers.testFlag(Qt::ShiftModifier) ? 'A' : 'a';
        return QString(QChar::fromLatin1(static_cast<char>(base + letter)));
    }
    // Outside A to Z the modifiers do not change the text. A zero becomes an empty string, so that
    // the event does not carry a null character as if it had been typed.
    const char ascii = QTest::keyToAscii(key);
    return ascii ? QString(QChar::fromLatin1(ascii)) : QString();
}

void pressAndRelease(QWidget *target, const Keystroke &stroke)
{
    // The press may delete the target, as when a key closes its window. The guard then turns null
    // and the release is dropped instead of being sent to a deleted widget.
    QPointer<QWidget> guarded(target);
    QTest::sendKeyEvent(QTest::Press, target, static_cast<Qt::Key>(stroke.key), stroke.text,
                        stroke.modifiers);
    if (guarded)
        QTest::sendKeyEvent(QTest::Release, guarded, static_cast<Qt::Key>(stroke.key), stroke.text,
                            stroke.modifiers);
}

} // namespace

// Keeps references to the three objects, which must therefore outlive the runner.
ScenarioRunner::ScenarioRunner(ClockProgram &app, FakeClock &clock, MessageBoxResponder &responder)
    : m_app(app), m_clock(clock), m_responder(responder), m_time(clock.milliseconds())
{
}

std::optional<ScenarioRunner::Failure>
ScenarioRunner::run(const Scenario &scenario, const std::function<void(int line)> &beforeStep)
{
    // The clock may have moved since the constructor read it, and wait() counts its ticks from
    // m_time, so the two are brought together before the first step.
    m_time = m_clock.milliseconds();
    m_choices.setFolder(QFileInfo(scenario.file).absoluteDir());
    // Delivers what the program posted while starting, so that the first step meets windows that
    // have settled.
    processEvents();
    for (const ScenarioStep &step : scenario.steps) {
        if (beforeStep)
            beforeStep(step.line);
        // The first failure ends the run, so answers and choices still queued at that point are
        // not reported as well.
        if (const QString failure = play(step); !failure.isEmpty())
            return Failure {step.line, failure};
    }
    // An answer given for a box that never showed means the box the scenario expected is
    // missing.
    if (const auto pending = m_responder.firstPendingAnswer())
        return Failure {pending->line,
                        QStringLiteral("expected a message box to take the answer %1 given here, "
                                       "found none shown to the end of the scenario")
                            .arg(MessageBoxResponder::answerName(pending->answer))};
    // As with the answers, the failure carries the line that gave the choice and not the last line
    // played, because that is the line whose expectation was not met.
    if (const auto pending = m_choices.firstPending())
        return Failure {pending->line,
                        QStringLiteral("expected a file dialog or a list to take the choice %1 "
                                       "given here, found none shown to the end of the scenario")
                            .arg(pending->written)};
    return std::nullopt;
}

QString ScenarioRunner::play(const ScenarioStep &step)
{
    QString failure = runStep(step);
    // Posted events may still open a box or delete a window, so they run before the responders are
    // asked and before isRunning() is looked at.
    processEvents();
    const QString choiceFailure = m_choices.takeFailure();
    // A failure of a choice replaces the step's own, and one of a message box replaces both. An
    // unexpected box is often the cause of what the step then found, and one step gives one
    // message.
    if (!choiceFailure.isEmpty())
        failure = choiceFailure;
    const QString boxFailure = m_responder.takeFailure();
    if (!boxFailure.isEmpty())
        failure = boxFailure;
    // Remembers the first successful step after which the program is no longer running; 0 stands
    // for not ended yet. runStep() quotes this line when it refuses a later step.
    if (failure.isEmpty() && !m_endedAtLine && !m_app.isRunning())
        m_endedAtLine = step.line;
    return failure;
}

QString ScenarioRunner::runStep(const ScenarioStep &step)
{
    if (!m_app.isRunning()) {
        // The three targets let through are read without touching a window. Anything else could
        // load a form again in a program that has ended, and that includes expecting a window's
        // Loaded or Visible.
        const bool allowed = step.verb == ScenarioStep::Verb::Expect
            && (step.target.kind == ScenarioTarget::Kind::Forms
                || step.target.kind == ScenarioTarget::Kind::MessageBox
                || step.target.kind == ScenarioTarget::Kind::AppRunning);
        if (!allowed)
            return QStringLiteral("expected the program running for this step, found it ended "
                                  "(its main window was unloaded at line %1): only expect on "
                                  "Forms, App.Running and MsgBox can follow")
                .arg(m_endedAtLine);
    }
    switch (step.verb) {
    case ScenarioStep::Verb::Wait:
        return wait(step.milliseconds);
    case ScenarioStep::Verb::Key:
        return key(step.code);
    case ScenarioStep::Verb::Keys:
        return keys(step.text);
    case ScenarioStep::Verb::Click:
        return click(step.target);
    case ScenarioStep::Verb::Type:
        return type(step.target, step.text);
    case ScenarioStep::Verb::Close:
        return close(step.target);
    case ScenarioStep::Verb::Answer:
        // Only queued here, with its line: the box is shown by a later step, and run() uses the
        // line to report an answer that nothing took.
        m_responder.queueAnswer(step.answer, step.line);
        return {};
    case ScenarioStep::Verb::Expect:
        return expect(step.target, step.text);
    case ScenarioStep::Verb::Choose:
        m_choices.queueFile(step.text, step.line);
        return {};
    case ScenarioStep::Verb::Pick:
        m_choices.queuePick(step.code, step.line);
        return {};
    }
    return QStringLiteral("unknown step");
}

QString ScenarioRunner::wait(std::int64_t milliseconds)
{
    // Every tick that falls in (t, t + S], each run to completion on the time it falls on;
    // the event loop is not spun between ticks, so hours pass in a fraction of a second.
    QElapsedTimer elapsed;
    elapsed.start();
    // The interval is open at its start and closed at its end, so two waits in a row neither
    // repeat nor miss a tick. Supposing a tick of 1000: from 2500, a wait of 1500 runs 3000 and
    // 4000 and ends at 4000; the next wait begins with 4000 / 1000 + 1, the tick at 5000.
    const std::int64_t end = m_time + milliseconds;
    for (std::int64_t tick = (m_time / TickMilliseconds + 1) * TickMilliseconds; tick <= end;
         tick += TickMilliseconds) {
        // The clock moves before the tick runs, so that the program reads the time the tick falls
        // on and not that of the tick before.
        m_clock.setMilliseconds(tick);
        // Looked up again at each tick because the tick before may have unloaded the window. The
        // ticks then stop, but the time below still goes on to the end of the wait.
        Orologio *window = m_app.orologio().ifLoadedAs<Orologio>();
        if (!window)
            break;
        window->timerTick();
        ++m_ticks;
    }
    // Covers the part of the wait after its last tick, or the whole of a wait too short to hold
    // one.
    m_clock.setMilliseconds(end);
    m_time = end;
    // Adds the real time the ticks took to run, not the scenario's time that passed.
    m_waitNanoseconds += elapsed.nsecsElapsed();
    return {};
}

QWidget *ScenarioRunner::mainWindow() const
{
    return m_app.orologio().ifLoadedAs<Orologio>();
}

void ScenarioRunner::activate(QWidget *window)
{
    // As the user's click on its title bar would: the window comes to the front and takes
    // the keyboard.
    window->activateWindow();
    // activateWindow() only asks the window system, which may answer later or not at all. This
    // makes the window active in Qt at once, so that the focus widget key() reads next belongs to
    // it.
    QApplication::setActiveWindow(window);
}

void ScenarioRunner::processEvents()
{
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions alone when called outside an event loop. Without
    // this line, objects given to deleteLater() would stay alive and findControl() could still
    // find them in the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget *ScenarioRunner::modalWindow()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A modal widget that is no longer visible counts as none, so that it does not block the steps
    // that follow.
    return modal && modal->isVisible() ? modal : nullptr;
}

bool ScenarioRunner::blockedByModal(const QWidget *window)
{
    const QWidget *modal = modalWindow();
    // The modal window itself is not blocked, which is how a step can still work in it.
    return modal && window && modal != window;
}

QString ScenarioRunner::neverLoadedHidden(const QString &name, const QString &action) const
{
    if (name != QLatin1String("Correzione") && name != QLatin1String("Registro"))
        return {};
    const FormSlotBase *slot = m_app.window(name.toStdString());
    // Loaded but hidden is refused just like not loaded: for these two windows a step has to wait
    // until they are on screen. Other names have already returned empty.
    if (slot && slot->isVisible())
        return {};
    return QStringLiteral("expected the window %1 shown to %2, found it %3 (it is never loaded "
                          "hidden)")
        .arg(name, action,
             slot && slot->isLoaded() ? QStringLiteral("hidden") : QStringLiteral("not loaded"));
}

QString ScenarioRunner::key(int code)
{
    QWidget *window = mainWindow();
    if (!window)
        return QStringLiteral("expected the main window loaded to press a key in it, found it "
                              "not loaded");
    // A modal window keeps the key from the main window.
    if (modalWindow())
        return {};
    // Activation comes before the focus is read, because the focus widget follows the active
    // window.
    activate(window);
    QWidget *target = QApplication::focusWidget();
    // With no focus inside the main window the key goes to the window itself, so that its own key
    // handling still gets it.
    if (!target || (target != window && !window->isAncestorOf(target)))
        target = window;
    pressAndRelease(target, keystrokeFor(*pressableCharacter(code)));
    return {};
}

QString ScenarioRunner::keys(const QString &sequence)
{
    QWidget *window = mainWindow();
    if (!window)
        return QStringLiteral("expected the main window loaded to press keys in it, found it "
                              "not loaded");
    // A modal window shown has the keyboard: the keys reach its focused control, and from
    // there the window's own keys (Enter, Escape).
    QWidget *target = window;
    // Without a modal window the keys go to the main window itself and not to its focused control,
    // unlike in key(). The target is chosen once, so a sequence does not follow the focus when it
    // moves.
    if (QWidget *modal = modalWindow()) {
        target = QApplication::focusWidget();
        if (!target || !modal->isAncestorOf(target))
            target = modal;
        window = modal;
    }
    activate(window);
    // A string such as "Ctrl+A, Del" is split at the comma into two combinations pressed in turn.
    // QKeySequence holds four at most, and an empty string presses nothing.
    const QKeySequence keySequence = QKeySequence::fromString(sequence);
    for (int i = 0; i < keySequence.count(); ++i) {
        QPointer<QWidget> guarded(target);
        if (!guarded)
            break;
        // As QTest::keyClick, shortcut override included, but with the keyboard's text.
        const Qt::Key key = keySequence[i].key();
        const Qt::KeyboardModifiers modifiers = keySequence[i].keyboardModifiers();
        QTest::sendKeyEvent(QTest::Click, guarded, key, combinationText(key, modifiers), modifiers);
    }
    return {};
}

// Gives null for a name without a slot and for a form that is not a widget. Loading here is a real
// effect on the program, so callers that must not cause it ask neverLoadedHidden() first.
QWidget *ScenarioRunner::loadedWindow(const QString &name)
{
    FormSlotBase *slot = m_app.window(name.toStdString());
    if (!slot)
        return nullptr;
    slot->load();
    return dynamic_cast<QWidget *>(slot->form());
}

QObject *ScenarioRunner::findControl(const ScenarioTarget &target, QWidget **window, QString *error)
{
    // This has to come before loadedWindow(), which would load the very window the check is about.
    if (QString hidden
        = neverLoadedHidden(target.window, QStringLiteral("reach %1").arg(target.written));
        !hidden.isEmpty()) {
        *window = nullptr;
        *error = hidden;
        return nullptr;
    }
    *window = loadedWindow(target.window);
    if (!*window) {
        *error = QStringLiteral("expected the window %1 loaded, found it could not be loaded")
                     .arg(target.window);
        return nullptr;
    }
    // Menu items are actions of the window, the controls its child widgets.
    QObject *control = nullptr;
    for (QObject *candidate : (*window)->findChildren<QObject *>(target.control)) {
        // Other objects may carry the same name, so just actions and widgets count. A menu is kept
        // provisionally while the search goes on: an action or a control of that name found later
        // replaces it, while one found first ends the search.
        if (qobject_cast<QAction *>(candidate) || candidate->isWidgetType()) {
            control = candidate;
            if (!qobject_cast<QMenu *>(candidate))
                break;
        }
    }
    if (!control)
        *error = QStringLiteral("expected a control %1 in the window %2, found none")
                     .arg(target.control, target.window);
    return control;
}

QString ScenarioRunner::checkShown(const QString &name, QWidget *window,
                                   const QString &action) const
{
    // Also takes a null window, which close() passes when the window is not loaded.
    if (window && window->isVisible())
        return {};
    FormSlotBase *slot = m_app.window(name.toStdString());
    // click() and type() arrive here after findControl() has loaded the window, so for them a
    // window the program had not opened itself is reported as loaded but hidden.
    const bool loaded = slot && slot->isLoaded();
    return QStringLiteral("expected the window %1 shown to %2, found it %3")
        .arg(name, action,
             loaded ? QStringLiteral("loaded but hidden (a user cannot reach it)")
                    : QStringLiteral("not loaded"));
}

QString ScenarioRunner::click(const ScenarioTarget &target)
{
    QWidget *window = nullptr;
    QString error;
    QObject *object = findControl(target, &window, &error);
    if (!object)
        return error;
    // A hidden window is a failure, but one behind a modal window is not: the user can see it and
    // click it, and the click has no effect. Hence the order of the two checks.
    if (const QString hidden
        = checkShown(target.window, window, QStringLiteral("click %1").arg(target.written));
        !hidden.isEmpty())
        return hidden;
    // A click on a window that a modal window keeps from the user reaches nothing.
    if (blockedByModal(window))
        return {};
    if (auto *action = qobject_cast<QAction *>(object))
        return chooseMenuItem(window, action, target.written);
    if (auto *menu = qobject_cast<QMenu *>(object))
        return chooseMenuItem(window, menu->menuAction(), target.written);
    // findControl() returns only actions and widgets, and the actions have been dealt with above,
    // so this cast holds.
    auto *control = qobject_cast<QWidget *>(object);
    if (!control->isVisible())
        return QStringLiteral("expected %1 visible to click it, found it hidden")
            .arg(target.written);
    // Visible is enough here. A disabled control is not reported, unlike in type(); the click is
    // sent and the control ignores it.
    const std::optional<QPoint> point = uncoveredPoint(window, control);
    if (!point)
        return QStringLiteral("expected a point of %1 that no other control covers, found it "
                              "covered everywhere")
            .arg(target.written);
    activate(window);
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, *point);
    return {};
}

QString ScenarioRunner::chooseMenuItem(QWidget *window, QAction *action, const QString &name)
{
    if (!action->isVisible() || !action->isEnabled())
        return QStringLiteral("expected the menu item %1 visible and enabled, found it %2")
            .arg(name, action->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"));
    activate(window);
    // A menu title on the bar only opens its menu: nothing to choose.
    if (action->menu())
        return {};
    QMenu *menu = nullptr;
    // An action can be attached to the window or to other widgets as well as to a menu; the click
    // needs the menu that lists it.
    for (QObject *holder : action->associatedObjects()) {
        if (auto *candidate = qobject_cast<QMenu *>(holder))
            menu = candidate;
    }
    if (!menu)
        return QStringLiteral("expected the menu item %1 in a menu, found it in none").arg(name);
    // The user opens the menu on the menu bar, then clicks the item in it.
    auto *bar = window->findChild<QMenuBar *>();
    // The geometry is valid only for a menu with its title on the bar. A submenu, or a window with
    // no menu bar, is opened by the popup below.
    if (bar && bar->actionGeometry(menu->menuAction()).isValid()) {
        const QRect title = bar->actionGeometry(menu->menuAction());
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title.center());
    }
    if (!menu->isVisible())
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
    const QRect item = menu->actionGeometry(action);
    if (!menu->isVisible() || !item.isValid()) {
        menu->hide();
        return QStringLiteral("expected the menu of %1 to open, found it closed").arg(name);
    }
    // The chosen item may unload the window and its menu with it. A null guard then counts as
    // closed.
    QPointer<QMenu> guarded(menu);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, item.center());
    if (guarded && guarded->isVisible()) {
        // An open menu would keep the input from the steps after this one, so it is hidden before
        // the failure is returned.
        guarded->hide();
        return QStringLiteral("expected the menu to close on choosing %1, found it still open")
            .arg(name);
    }
    return {};
}

QString ScenarioRunner::type(const ScenarioTarget &target, const QString &text)
{
    QWidget *window = nullptr;
    QString error;
    QObject *object = findControl(target, &window, &error);
    if (!object)
        return error;
    auto *box = qobject_cast<QLineEdit *>(object);
    // The kind is checked before anything about visibility, so a wrong target gets the message
    // about its type even in a hidden window.
    if (!box)
        return QStringLiteral("expected %1 to be a text box, found %2")
            .arg(target.written, kindOf(object));
    if (const QString hidden
        = checkShown(target.window, window, QStringLiteral("type in %1").arg(target.written));
        !hidden.isEmpty())
        return hidden;
    if (blockedByModal(window))
        return {};
    if (!box->isVisible() || !box->isEnabled())
        return QStringLiteral("expected %1 visible and enabled to type in it, found it %2")
            .arg(target.written,
                 box->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"));
    activate(window);
    box->setFocus(Qt::MouseFocusReason);
    // With everything selected, the first character replaces the old text: typing "7" over "12:00"
    // leaves "7". Empty text has no first character to do this, so Delete is pressed instead to
    // clear the box.
    box->selectAll();
    QPointer<QLineEdit> guarded(box);
    if (text.isEmpty()) {
        pressAndRelease(box, {Qt::Key_Delete, Qt::NoModifier, QString()});
        return {};
    }
    // Going by whole code points keeps a character outside the basic plane as one keystroke, where
    // UTF-16 would split it into two halves.
    for (uint character : text.toUcs4()) {
        // Checked before each character, so a window that unloads with characters still to type is
        // a failure, while one that unloads on the last character is not.
        if (!guarded)
            return QStringLiteral("expected %1 to stay open while typing, found it unloaded")
                .arg(target.written);
        pressAndRelease(guarded, keystrokeFor(static_cast<char32_t>(character)));
    }
    return {};
}

QString ScenarioRunner::close(const ScenarioTarget &target)
{
    FormSlotBase *slot = m_app.window(target.window.toStdString());
    // Takes the form only if it is already loaded, because closing must not load a window in order
    // to close it.
    QWidget *window = slot && slot->isLoaded() ? dynamic_cast<QWidget *>(slot->form()) : nullptr;
    if (const QString hidden = checkShown(target.window, window, QStringLiteral("close it"));
        !hidden.isEmpty())
        return hidden;
    // As a window system does: the close box of a window behind a modal one does nothing.
    if (blockedByModal(window))
        return {};
    // What the close box sends: a close event, which the window may accept or not.
    window->close();
    return {};
}

QString ScenarioRunner::expect(const ScenarioTarget &target, const QString &value)
{
    QString error;
    const std::optional<QString> shown = read(target, &error);
    // No value and an empty value differ: the first is a failure with its own message, the second
    // is compared and matches an expected empty text.
    if (!shown)
        return error;
    if (*shown == value)
        return {};
    return QStringLiteral("expected %1 = %2, found %3")
        .arg(target.written, quoted(value), quoted(*shown));
}

std::optional<QString> ScenarioRunner::read(const ScenarioTarget &target, QString *error)
{
    switch (target.kind) {
    case ScenarioTarget::Kind::Forms:
        return QString::fromStdString(m_app.forms().names());
    case ScenarioTarget::Kind::MessageBox:
        // Any property other than Title reads the prompt. Both belong to the last box and so can
        // be checked after it has been answered.
        return target.property == QLatin1String("Title") ? m_responder.lastTitle()
                                                         : m_responder.lastPrompt();
    case ScenarioTarget::Kind::AppRunning:
        return truth(m_app.isRunning());
    case ScenarioTarget::Kind::Window: {
        FormSlotBase *slot = m_app.window(target.window.toStdString());
        // Loaded and Visible are answered from the slot before anything is loaded; going through
        // loadedWindow() would change the state being asked about. The title does need the widget
        // and loads it.
        if (target.property == QLatin1String("Loaded"))
            return truth(slot->isLoaded());
        if (target.property == QLatin1String("Visible"))
            return truth(slot->isVisible());
        if (QString hidden = neverLoadedHidden(target.window, QStringLiteral("read its title"));
            !hidden.isEmpty()) {
            *error = hidden;
            return std::nullopt;
        }
        QWidget *window = loadedWindow(target.window);
        if (!window) {
            *error = QStringLiteral("expected the window %1 loaded, found it could not be loaded")
                         .arg(target.window);
            return std::nullopt;
        }
        return window->windowTitle();
    }
    case ScenarioTarget::Kind::RecordRows:
        return readRecord(target, error);
    case ScenarioTarget::Kind::Control:
        // Rows of the table are written like controls but are no widgets, so they are picked out
        // by their prefix before findControl() would look for a child of that name.
        if (target.control.startsWith(QLatin1String("Riga(")))
            return readRecord(target, error);
        break;
    }
    QWidget *window = nullptr;
    QObject *control = findControl(target, &window, error);
    if (!control)
        return std::nullopt;
    return readControl(control, target, error);
}

std::optional<QString> ScenarioRunner::readControl(QObject *control, const ScenarioTarget &target,
                                                   QString *error)
{
    // Each branch returns only if the control is of a kind that has the property. Otherwise it
    // falls through to the shared error at the end, as does a property name not listed.
    const QString &property = target.property;
    auto *label = qobject_cast<LabelControl *>(control);
    auto *widget = qobject_cast<QWidget *>(control);
    auto *box = qobject_cast<QLineEdit *>(control);

    // The control does not matter here: the text is the main window's status text, and there is no
    // value while that window is not loaded.
    if (property == QLatin1String("SimpleText")) {
        if (auto *orologio = m_app.orologio().ifLoadedAs<Orologio>())
            return orologio->statusText();
    } else if (property == QLatin1String("Caption")) {
        if (label)
            return label->caption();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            return button->text();
        if (auto *action = qobject_cast<QAction *>(control))
            return action->text();
        if (auto *menu = qobject_cast<QMenu *>(control))
            return menu->title();
    } else if (property == QLatin1String("Text")) {
        if (box)
            return box->text();
    } else if (property == QLatin1String("BackColor")) {
        if (label)
            return QString::fromStdString(label->backColor().text());
    } else if (property == QLatin1String("ForeColor")) {
        if (label)
            return QString::fromStdString(label->foreColor().text());
    } else if (property == QLatin1String("Left") || property == QLatin1String("Top")
               || property == QLatin1String("Width") || property == QLatin1String("Height")) {
        if (widget) {
            // Positions and sizes are compared in twips, not in pixels. Actions are not widgets
            // and have no geometry to give.
            const TwipsRect twips = twipsGeometry(widget);
            const int number = property == QLatin1String("Left") ? twips.left
                : property == QLatin1String("Top")               ? twips.top
                : property == QLatin1String("Width")             ? twips.width
                                                                 : twips.height;
            return QString::number(number);
        }
    } else if (property == QLatin1String("Value")) {
        // A check box has three states and reads as a number: 1 checked, 0 unchecked, 2 partially
        // checked. An option button has two and reads as True or False.
        if (auto *check = qobject_cast<QCheckBox *>(control))
            return QString::number(check->checkState() == Qt::Checked         ? 1
                                       : check->checkState() == Qt::Unchecked ? 0
                                                                              : 2);
        if (auto *option = qobject_cast<QRadioButton *>(control))
            return truth(option->isChecked());
    } else if (property == QLatin1String("BorderStyle")) {
        if (label)
            return QString::number(static_cast<int>(label->borderStyle()));
    } else if (property == QLatin1String("Enabled")) {
        if (widget)
            return truth(widget->isEnabled());
        if (auto *action = qobject_cast<QAction *>(control))
            return truth(action->isEnabled());
    } else if (property == QLatin1String("Checked")) {
        // An action that is not checkable has no such property, so it gives the error instead of
        // False.
        if (auto *action = qobject_cast<QAction *>(control); action && action->isCheckable())
            return truth(action->isChecked());
    } else if (property == QLatin1String("Locked")) {
        if (box)
            return truth(box->isReadOnly());
    }
    *error = QStringLiteral("expected %1 to have the property %2, found %3 %4, which has none")
                 .arg(target.written, property, kindOf(control), target.control);
    return std::nullopt;
}

std::optional<QString> ScenarioRunner::readRecord(const ScenarioTarget &target, QString *error)
{
    if (QString hidden
        = neverLoadedHidden(target.window, QStringLiteral("read %1").arg(target.written));
        !hidden.isEmpty()) {
        *error = hidden;
        return std::nullopt;
    }
    auto *window = dynamic_cast<Registro *>(m_app.window(target.window.toStdString())->form());
    const QAbstractItemModel *table = window->Tabella()->model();
    if (target.kind == ScenarioTarget::Kind::RecordRows)
        return QString::number(table->rowCount());
    // Riga(r): the six cells the table shows, joined as the saved CSV joins them.
    const int row = target.control.mid(5, target.control.size() - 6).toInt();
    if (row < 1 || row > table->rowCount()) {
        *error = QStringLiteral("expected a row %1 in the table of Registro (rows from 1), found "
                                "%2 rows")
                     .arg(row)
                     .arg(table->rowCount());
        return std::nullopt;
    }
    RecordText::Cells cells;
    for (int column = 0; column < table->columnCount(); ++column)
        cells.at(static_cast<std::size_t>(column))
            = table->index(row - 1, column).data().toString().toStdString();
    return QString::fromStdString(RecordText::csvLine(cells));
}
