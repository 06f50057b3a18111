// SPDX-License-Identifier: GPL-3.0-or-later
// The first thing a user does after start-up, while the two dialogs are still put off:
// each first action must meet the same windows, settings, key sides and window order as
// a start-up that loaded the dialogs inside the main window's Load.

#include "app/qt/informazioni.h"
#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "fakeclock.h"
#include "keyboard/qt/scorciatoie.h"
#include "messageboxresponder.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/labelcontrol.h"
#include "scenarioparser.h"
#include "scenariorunner.h"
#include "settings/qt/impostazioni.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// Plays one first action on two fresh programs, one that loads its dialogs at once and one that
// puts them off, and requires both to end in the same state. play() starts a program, performs the
// action named by a string and returns a snapshot, a list of text lines that can be compared
// whole. No event may be processed between the start and the action, or the put-off load could run
// early and the two cases would no longer differ. A last test does nothing at all and checks that
// the first frame builds the dialogs.
QString hex(OleColor color)
{
    // Padded with zeros to eight hexadecimal digits, so 0xFFFF reads "0000ffff" and colours line
    // up in a failure message.
    return QStringLiteral("%1").arg(color.value, 8, 16, QLatin1Char('0'));
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

// Everything a user or a reader of the clock can tell apart, one line each.
QStringList snapshot(ClockProgram &app)
{
    QStringList lines;
    lines << QStringLiteral("Forms: ") + text(app.forms().names());
    // Informazioni is asked about too, although it is not among the forms loaded at the start: the
    // menu action for it must leave it in the same state in both runs.
    for (const char *name : {"Orologio", "Impostazioni", "Scorciatoie", "Informazioni"}) {
        const FormSlotBase *slot = app.window(name);
        lines << QStringLiteral("%1 loaded %2 visible %3")
                     .arg(QLatin1String(name))
                     .arg(slot->isLoaded())
                     .arg(slot->isVisible());
    }
    // An action may have closed the main window. Its lines are then missing, and a run in which it
    // is still loaded would not match.
    if (Orologio *window = app.orologio().ifLoadedAs<Orologio>()) {
        for (int i = 0; i < Orologio::LabelCount; ++i) {
            const LabelControl *label = window->Etichetta(i);
            // The texts go in through one arg() call, which fills its places in a single pass. A
            // percent sign inside a caption is therefore not taken for a further place.
            lines << QStringLiteral("Etichetta(%1) \"%2\" %3 %4")
                         .arg(i)
                         .arg(label->caption(), hex(label->backColor()), hex(label->foreColor()));
        }
        lines << QStringLiteral("Pulsante \"%1\"").arg(window->Pulsante()->caption());
        lines << QStringLiteral("mnuClockPause \"%1\"").arg(window->mnuClockPause()->text());
        lines << QStringLiteral("status \"%1\"").arg(window->statusText());
        const ClockState clock = window->state();
        // Seventeen significant digits are enough to tell any two different doubles apart, so even
        // the smallest drift between the two runs' times would show.
        lines << QStringLiteral("clock InPausa %1 TurnoBianco %2 NumeroMossa %3 Tempo %4 %5")
                     .arg(clock.InPausa)
                     .arg(clock.TurnoBianco)
                     .arg(clock.NumeroMossa)
                     .arg(clock.TempoResiduo[Side::White], 0, 'g', 17)
                     .arg(clock.TempoResiduo[Side::Black], 0, 'g', 17);
    }
    // A dialog that is not loaded adds no lines here, so a difference in loading shows up as a
    // difference in the length of the list too.
    if (const OptionsForm *options = app.impostazioni().ifLoaded()) {
        QStringList fields;
        for (int i = 0; i < OptionsForm::FieldCount; ++i)
            fields << text(options->fieldText(i));
        lines << QStringLiteral("Testo: ") + fields.join(QLatin1Char('|'));
        lines << QStringLiteral("Opzione %1 %2 %3 Controllo %4")
                     .arg(options->isOptionSelected(0))
                     .arg(options->isOptionSelected(1))
                     .arg(options->isOptionSelected(2))
                     .arg(options->checkValue());
    }
    if (const ShortcutsForm *keys = app.scorciatoie().ifLoaded()) {
        QStringList colors;
        for (int i = 0; i < ShortcutsForm::KeyCount; ++i)
            colors << hex(keys->keyBackColor(i));
        lines << QStringLiteral("Tasto: ") + colors.join(QLatin1Char(' '));
        lines << QStringLiteral("Colore: %1 %2")
                     .arg(text(keys->selectorCaption(0)), text(keys->selectorCaption(1)));
    }
    QStringList stored;
    for (std::int16_t value : app.settings().ValoriOpzioni())
        stored << QString::number(value);
    lines << QStringLiteral("ValoriOpzioni: ") + stored.join(QLatin1Char(' '));
    // The list is used again for the key sides, so the option values must be cleared out first.
    stored.clear();
    for (std::int16_t value : app.keySides().ColoriTasti())
        stored << QString::number(value);
    lines << QStringLiteral("ColoriTasti: ") + stored.join(QLatin1Char(' '));
    // The windows on the screen, in the order in which the toolkit lists them.
    QStringList shown;
    // The toolkit lists hidden top-level widgets as well, and a dialog can be built without being
    // shown; those are passed over.
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown << widget->objectName();
    }
    // Sorted by name, so that the line does not depend on the order in which each run created its
    // windows.
    shown.sort();
    lines << QStringLiteral("shown: ") + shown.join(QLatin1Char(' '));
    return lines;
}

// Finds the action by its object name, such as "mnuClockNew", and not by the caption the user
// sees.
QAction *menuItem(Orologio &window, const QString &name)
{
    return window.findChild<QAction *>(name);
}

} // namespace

class TestFirstAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    void firstAction_data();
    void firstAction();
    void firstFrameBuildsTheDialogs();

private:
    // Starts the program, plays the action on it and tells what it then shows.
    QStringList play(DialogLoading loading, const QString &action);
};

// The clock and the responder are created before the program and outlive it. Both are new on each
// call, so the two runs being compared start from the same time and nothing carries over.
QStringList TestFirstAction::play(DialogLoading loading, const QString &action)
{
    FakeClock clock;
    MessageBoxResponder responder;
    // Declared outside the block because the program is destroyed at its end, while the lines must
    // still be returned.
    QStringList shows;
    {
        VelantoApp app(clock, VelantoApp::TickSource::Manual, LocaleConventions::italian(),
                       loading);
        app.start();
        // Nothing may have run the put-off load yet: no event has been processed.
        if (app.program().forms().hasDeferred() != (loading == DialogLoading::Deferred)) {
            // qFail() records the failure but does not leave the method, and the QFAIL macro
            // cannot be used where a value must be returned. The empty list goes back and
            // firstAction() looks for the recorded failure.
            QTest::qFail("the dialogs were not put off as asked", __FILE__, __LINE__);
            return {};
        }
        Orologio &window = *app.program().orologio().ifLoadedAs<Orologio>();
        QApplication::setActiveWindow(&window);

        if (action == "table key") {
            QTest::keyClick(&window, Qt::Key_A);
        } else if (action == "space") {
            QTest::keyClick(&window, Qt::Key_Space);
        } else if (action.startsWith("click face ")) {
            // The last character of the action is the face's index: "click face 1" clicks
            // Etichetta(1).
            QTest::mouseClick(window.Etichetta(action.back().digitValue()), Qt::LeftButton);
        } else if (action == "click button") {
            QTest::mouseClick(window.Pulsante(), Qt::LeftButton);
        } else if (action.startsWith("menu ")) {
            // Dropping the five characters of "menu " leaves the object name of the action.
            menuItem(window, action.mid(5))->trigger();
        } else if (action == "Ctrl+O") {
            QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        } else if (action == "close box") {
            window.close();
        } else if (action == "stopped tick") {
            // The tick is called by hand, as the manual tick source sends none.
            window.timerTick();
        } else if (action == "running tick") {
            // The clock starts out stopped, so it is set going first; the seven seconds then pass
            // on the fake clock and the tick takes them up.
            window.CambiaPausa();
            clock.advanceSeconds(7);
            window.timerTick();
        } else if (action.startsWith("player ")) {
            ScenarioRunner runner(app.program(), clock, responder);
            ScenarioParser::Error error;
            // Dropping the seven characters of "player " leaves one line of scenario text, for
            // instance "expect Scorciatoie.Loaded = True".
            const auto scenario = ScenarioParser::parseText(QStringLiteral("first-action.scn"),
                                                            action.mid(7).toUtf8(), &error);
            // The action must be exactly one step. With more, only the first would be played and
            // the rest would be silently ignored.
            if (!scenario || scenario->steps.size() != 1) {
                QTest::qFail(qPrintable(error.message), __FILE__, __LINE__);
                return {};
            }
            const QString failure = runner.play(scenario->steps.front());
            // An empty text means that the step succeeded.
            if (!failure.isEmpty()) {
                QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
                return {};
            }
        } else {
            // Without this branch a misspelt action would do nothing in both runs, and the row
            // would pass by comparing two untouched programs.
            QTest::qFail("no such action", __FILE__, __LINE__);
            return {};
        }
        // Taken while the program is still alive, since it reads the windows themselves.
        shows = snapshot(app.program());
        // Esci and the close box can end the program, which the state of the windows alone might
        // not tell. A line "still put off" may follow; the run that loads at once starts with
        // nothing put off, so such a line would make the comparison fail.
        shows << QStringLiteral("running: %1").arg(app.program().isRunning());
        // The dialogs the action put off building have been built by now, whatever it was.
        if (app.program().forms().hasDeferred())
            shows << QStringLiteral("still put off");
    }
    // Objects handed to deleteLater() wait for an event loop that is not running here. Deleting
    // them now keeps this run's windows out of the next run's list of top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shows;
}

void TestFirstAction::firstAction_data()
{
    QTest::addColumn<QString>("action");

    QTest::newRow("a table key") << "table key";
    QTest::newRow("the space bar") << "space";
    QTest::newRow("a click on White's face") << "click face 0";
    QTest::newRow("a click on Black's face") << "click face 1";
    QTest::newRow("a click on the button") << "click button";
    QTest::newRow("Nuovo") << "menu mnuClockNew";
    QTest::newRow("Gioca") << "menu mnuClockPause";
    QTest::newRow("Esci") << "menu mnuClockExit";
    QTest::newRow("Opzioni...") << "menu mnuSettingsOptions";
    QTest::newRow("Scorciatoie...") << "menu mnuHelpShortcuts";
    QTest::newRow("Informazioni su Velanto") << "menu mnuHelpAbout";
    QTest::newRow("Tempi delle mosse...") << "menu mnuClockRecord";
    QTest::newRow("Ctrl+O") << "Ctrl+O";
    QTest::newRow("the close box") << "close box";
    QTest::newRow("a tick of the stopped clock") << "stopped tick";
    QTest::newRow("the first running tick") << "running tick";
    // In the "player" rows the reading is itself the first action: asking for a form, a field or a
    // key colour must already find the dialogs as if they had been loaded at the start.
    QTest::newRow("the player reads the windows")
        << R"(player expect Forms = "Orologio Impostazioni Scorciatoie")";
    QTest::newRow("the player reads whether a dialog is loaded")
        << "player expect Scorciatoie.Loaded = True";
    QTest::newRow("the player reads a field")
        << R"(player expect Impostazioni.Testo(11).Text = "5")";
    QTest::newRow("the player reads a key") << "player expect Scorciatoie.Tasto(0).BackColor "
                                               "= &H0000FFFF&";
}

void TestFirstAction::firstAction()
{
    QFETCH(QString, action);

    // The program that loads its dialogs at once gives the expected lines, so no list of expected
    // values has to be kept here.
    const QStringList atOnce = play(DialogLoading::AtOnce, action);
    // A failure inside play() does not stop this slot by itself. Without the check, two empty
    // lists could be compared, or the second run started for nothing.
    if (QTest::currentTestFailed())
        return;
    const QStringList deferred = play(DialogLoading::Deferred, action);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(deferred, atOnce);
}

void TestFirstAction::firstFrameBuildsTheDialogs()
{
    FakeClock clock;
    {
        // No loading mode is passed, so this is the default one; the check after start() requires
        // it to put the dialogs off.
        VelantoApp app(clock, VelantoApp::TickSource::Manual, LocaleConventions::italian());
        app.start();
        QVERIFY(app.program().forms().hasDeferred());
        // Nothing else happens: the main window's first frame alone builds them.
        QTRY_VERIFY(!app.program().forms().hasDeferred());
        // Hidden windows are in this list too, so the dialogs are found by name although nothing
        // has shown them.
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        const auto built = [&windows](const QString &name) {
            return std::any_of(windows.begin(), windows.end(),
                               [&name](const QWidget *w) { return w->objectName() == name; });
        };
        QVERIFY(built(QStringLiteral("Impostazioni")));
        QVERIFY(built(QStringLiteral("Scorciatoie")));
        // Loading late must not change the order of the forms: the main window first, then the two
        // dialogs.
        QCOMPARE(text(app.program().forms().names()),
                 QStringLiteral("Orologio Impostazioni Scorciatoie"));
    }
    // Runs after the program has gone, to delete what it left to deleteLater().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestFirstAction)
#include "test_firstaction.moc"
