// SPDX-License-Identifier: GPL-3.0-or-later
// The correction window as a user and a screen reader meet it: its layout, built only when
// chosen and modal, the focus on a refused field, Enter and Escape, names and what is said.

#include "app/qt/correzione.h"
#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "fakeclock.h"
#include "platform/qt/announcer.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"
#include "startedapp.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

// A message waits until the one before has been said whole, some seconds of speech.
constexpr int SpeechTimeout = 30000;

// Opens the correction window in a running program and checks what it shows, says and changes.
// init() starts a new program for each test row and cleanup() ends it, so no row inherits
// another's windows or times. Tests reach the window through opened(), which goes by way of the
// menu action, then type, click or press keys as a user would. Results are read from the window
// while it is open, and from the main window's faces, status text and last announcement once it
// may be gone. Announcements can come late, so tests poll for the expected ones.
class TestCorrezione : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void builtOnlyWhenChosen();
    void shownModalAndCentred();
    void refusedFieldTakesTheFocus_data();
    void refusedFieldTakesTheFocus();
    void windowKeys_data();
    void windowKeys();
    void clickLeavesTheFocus_data();
    void clickLeavesTheFocus();
    void playerToMoveByKeys_data();
    void playerToMoveByKeys();
    void names_data();
    void names();
    void announcements();

private:
    // Looked up through m_app on each call, since init() puts a new program there; do not keep the
    // reference beyond cleanup().
    Orologio &mainWindow() { return m_app->program().orologio().getAs<Orologio>(); }
    Correzione &opened();
    // The text is read from the accessible name of the last notification's label. Before the first
    // notification there is no label, and the result is an empty string.
    QString lastAnnouncement()
    {
        QLabel *last = mainWindow().announcer().lastNotification();
        return last ? last->accessibleName() : QString();
    }

    // Declared before m_app so that it is destroyed after it: members go in reverse order, and the
    // program is started on this clock.
    FakeClock m_clock;
    std::unique_ptr<VelantoApp> m_app;
};

void TestCorrezione::initTestCase()
{
    setUpApplication();
}

void TestCorrezione::init()
{
    // With the manual tick source no timer moves the clock while a test runs, so the faces change
    // only through what the test does.
    m_app = startApp(m_clock, VelantoApp::TickSource::Manual, 0, Announcer::Announcing::Always);
}

void TestCorrezione::cleanup()
{
    endApp(m_app);
}

// Opens the window through the menu and returns it still open. The reference is good until OK,
// Annulla or Escape closes the window; after that, ask the program's correzione() slot instead.
Correzione &TestCorrezione::opened()
{
    // trigger() returns while the window is up, so the modal window does not run an event loop of
    // its own here and the test can go on to drive it.
    mainWindow().mnuClockCorrect()->trigger();
    auto *window = m_app->program().correzione().ifLoadedAs<Correzione>();
    Q_ASSERT(window);
    // Keyboard focus belongs to the active window, so it is made active here without waiting for
    // the desktop to do it.
    QApplication::setActiveWindow(window);
    return *window;
}

void TestCorrezione::layout_data()
{
    // Controls are found by object name, and the number in brackets is part of that name. In the
    // paired controls 0 is White and 1 is Black.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("White's hours") << "Ore(0)" << QRect(1200, 585, 495, 285);
    QTest::newRow("White's minutes") << "Minuti(0)" << QRect(1800, 585, 495, 285);
    QTest::newRow("White's seconds") << "Secondi(0)" << QRect(2400, 585, 495, 285);
    QTest::newRow("White's +2 min") << "Aggiungi(0)" << QRect(3000, 570, 855, 315);
    QTest::newRow("White's time ran out") << "Scaduto(0)" << QRect(3960, 600, 1335, 255);
    // Black's row lies 420 twips below White's, in the fields (585 to 1005) as in the buttons (570
    // to 990).
    QTest::newRow("Black's hours") << "Ore(1)" << QRect(1200, 1005, 495, 285);
    QTest::newRow("Black's +2 min") << "Aggiungi(1)" << QRect(3000, 990, 855, 315);
    QTest::newRow("the move number") << "Mossa" << QRect(1200, 1545, 735, 285);
    QTest::newRow("White to move") << "Turno(0)" << QRect(1200, 2040, 1095, 255);
    QTest::newRow("Black to move") << "Turno(1)" << QRect(2400, 2040, 1095, 255);
    QTest::newRow("OK") << "Comando(0)" << QRect(1125, 2640, 1455, 375);
    QTest::newRow("Annulla") << "Comando(1)" << QRect(2805, 2640, 1455, 375);
}

void TestCorrezione::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    Correzione &window = opened();
    auto *widget = window.findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    // The position is checked twice: as the twips kept for the control and as the pixels the
    // widget really occupies.
    const TwipsRect stored = twipsGeometry(widget);
    QCOMPARE(QRect(stored.left, stored.top, stored.width, stored.height), twips);
    // One pixel is 15 twips, that is 1440 to the inch at 96 pixels to the inch. White's hours at
    // 1200, 585, 495, 285 land on 80, 39, 33, 19. The measures in the table are multiples of 15,
    // so the division loses nothing.
    QCOMPARE(widget->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QVERIFY(window.rect().contains(widget->geometry()));
    // No control overlaps another, and each caption shows whole.
    for (QWidget *other : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Hidden and empty widgets cannot cover anything, and "Annuncio" is left out by name. The
        // search takes direct children only, because geometry() is relative to the parent and can
        // be compared just between siblings.
        if (other != widget && other->isVisible() && other->geometry().isValid()
            && other->objectName() != QLatin1String("Annuncio"))
            QVERIFY2(!other->geometry().intersects(widget->geometry()),
                     qPrintable(other->objectName()));
    }
    // The size hint may be up to 24 pixels wider than the control. OK is 1455 / 15 = 97 pixels
    // wide, so a hint of 121 still passes.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QVERIFY(button->sizeHint().width() <= button->width() + 24);

    // A picture is saved only when the variable names a directory, and only in the OK row, so that
    // one run writes it once.
    const QString dir = qEnvironmentVariable("VELANTO_GRAB_DIR");
    if (!dir.isEmpty() && control == QLatin1String("Comando(0)")) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab().save(QDir(dir).filePath(QStringLiteral("correzione.png")));
    }
}

void TestCorrezione::builtOnlyWhenChosen()
{
    // Start-up and the first frame build no correction window.
    QVERIFY(!m_app->program().correzione().isLoaded());
    // The names are compared as one string, so the order of the forms counts as well as which ones
    // there are.
    QCOMPARE(QString::fromStdString(m_app->program().forms().names()),
             QStringLiteral("Orologio Impostazioni Scorciatoie"));
    Correzione &first = opened();
    QVERIFY(first.isVisible());
    // Annulla must unload the window, not just hide it. Do not use "first" after this click.
    first.Comando(1)->click();
    QVERIFY(!m_app->program().correzione().isLoaded());
}

void TestCorrezione::shownModalAndCentred()
{
    Correzione &window = opened();
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), &window);
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.windowTitle(), QStringLiteral("Correzione"));
    const QRect screen = window.screen()->availableGeometry();
    // The window is centred in the area left free by taskbars. One pixel of difference is allowed,
    // because halving an odd width or height in whole pixels has to round.
    QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
    // The focus opens on White's hours, all selected, ready to be typed over.
    QCOMPARE(window.focusWidget(), window.Ore(0));
    QCOMPARE(window.Ore(0)->selectedText(), window.Ore(0)->text());
}

void TestCorrezione::refusedFieldTakesTheFocus_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // Each row spoils one field and leaves the others as the window opened them: 60 is one past
    // the last second, the empty text is no number, and 32768 is one past the largest 16-bit
    // integer.
    QTest::newRow("White's seconds") << "Secondi(0)"
                                     << "60";
    QTest::newRow("Black's hours") << "Ore(1)"
                                   << "";
    QTest::newRow("the move number") << "Mossa"
                                     << "32768";
}

void TestCorrezione::refusedFieldTakesTheFocus()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    Correzione &window = opened();
    auto *box = window.findChild<QLineEdit *>(field);
    box->setText(typed);
    // The focus is first moved away to OK. Otherwise a focus found on the field at the end would
    // not prove that the refusal put it there.
    window.Comando(0)->setFocus();
    QString title;
    // The click below does not return until the message is closed. This call is therefore queued
    // beforehand and runs inside the message's own event loop, where it notes the title and
    // presses OK.
    QTimer::singleShot(0, this, [&title] {
        auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(message);
        title = message->windowTitle();
        QCOMPARE(message->buttons().size(), 1);
        message->button(QMessageBox::Ok)->click();
    });
    window.Comando(0)->click();
    // The title would still be empty if no message had been answered.
    QCOMPARE(title, QStringLiteral("Correzione"));
    QVERIFY(window.isVisible());
    QCOMPARE(window.focusWidget(), box);
    // The status still shows its start-up text, so the refused correction has not been applied; an
    // accepted one writes "Tempi corretti" there.
    QCOMPARE(mainWindow().statusText(), QStringLiteral("Velanto 3.0 Beta Version 4"));
}

void TestCorrezione::windowKeys_data()
{
    // Black's minutes are typed as 7 before the key; the face shows 0.05.00 until OK.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QString>("blackFace");
    QTest::addColumn<QString>("said");
    // The full sentence names both times, the move and the player to move. Only Black's minutes
    // differ from the start, 7 in place of 5.
    const QString corrected = QStringLiteral(
        "Tempi corretti: Bianco 5 minuti, Nero 7 minuti, mossa 1, tocca al Bianco");
    const QString cancelled = QStringLiteral("Correzione annullata, nessuna modifica");
    QTest::newRow("Enter in a field is OK")
        << "Minuti(1)" << int(Qt::Key_Return) << false << "0.07.00" << corrected;
    // The main Enter and the keypad's have different key codes in Qt, Key_Return and Key_Enter, so
    // handling one does not cover the other.
    QTest::newRow("the keypad's Enter is OK")
        << "Mossa" << int(Qt::Key_Enter) << false << "0.07.00" << corrected;
    QTest::newRow("Enter on the player to move is OK")
        << "Turno(0)" << int(Qt::Key_Return) << false << "0.07.00" << corrected;
    QTest::newRow("Enter on OK") << "Comando(0)" << int(Qt::Key_Return) << false << "0.07.00"
                                 << corrected;
    QTest::newRow("Enter on Annulla cancels")
        << "Comando(1)" << int(Qt::Key_Return) << false << "0.05.00" << cancelled;
    // 7 typed plus 2 gives 9 in the field and in what is said, while the face keeps 0.05.00
    // because nothing has been confirmed.
    QTest::newRow("Enter on +2 min adds and stays")
        << "Aggiungi(1)" << int(Qt::Key_Return) << true << "0.05.00"
        << "Nero: 9 minuti";
    QTest::newRow("Escape in a field")
        << "Minuti(1)" << int(Qt::Key_Escape) << false << "0.05.00" << cancelled;
    QTest::newRow("Escape on OK") << "Comando(0)" << int(Qt::Key_Escape) << false << "0.05.00"
                                  << cancelled;
}

void TestCorrezione::windowKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, stays);
    QFETCH(QString, blackFace);
    QFETCH(QString, said);
    Correzione &window = opened();
    // The field is changed in every row, so the cancelling rows show that typed text is thrown
    // away and not merely that nothing was typed.
    window.Minuti(1)->setText(QStringLiteral("7"));
    auto *target = window.findChild<QWidget *>(focus);
    target->setFocus();
    // The key acts as it is let go, as a button's click does: the window is still there
    // for the release.
    QTest::keyPress(target, static_cast<Qt::Key>(key));
    QVERIFY(m_app->program().correzione().isVisible());
    QTest::keyRelease(target, static_cast<Qt::Key>(key));
    // Visibility is asked of the program's slot and not of the window, which may have been closed
    // by the release. For the same reason the window and the target are used again only if it
    // stays.
    QCOMPARE(m_app->program().correzione().isVisible(), stays);
    if (stays) {
        QCOMPARE(window.Minuti(1)->text(), QStringLiteral("9"));
        QCOMPARE(window.focusWidget(), target);
    }
    QCOMPARE(mainWindow().Etichetta(1)->caption(), blackFace);
    // The announcement may still be queued behind an earlier one, so it is polled for instead of
    // compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(lastAnnouncement(), said, SpeechTimeout);
}

void TestCorrezione::clickLeavesTheFocus_data()
{
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QString>("blackFace");
    QTest::addColumn<bool>("blackToMove");
    // Nothing is typed in this test, so the +2 min button starts from 5 minutes and Enter then
    // commits 7.
    QTest::newRow("+2 min") << "Aggiungi(1)"
                            << "0.07.00" << false;
    QTest::newRow("a player to move") << "Turno(1)"
                                      << "0.05.00" << true;
}

void TestCorrezione::clickLeavesTheFocus()
{
    // A click on a button leaves the focus in the field: Enter after it is still OK.
    QFETCH(QString, clicked);
    QFETCH(QString, blackFace);
    QFETCH(bool, blackToMove);
    Correzione &window = opened();
    window.Secondi(0)->setFocus();
    QTest::mouseClick(window.findChild<QAbstractButton *>(clicked), Qt::LeftButton);
    // If the click had taken the focus, the Enter that follows would go to the clicked button and,
    // on +2 min, add time instead of confirming.
    QCOMPARE(window.focusWidget(), window.Secondi(0));
    QTest::keyClick(window.Secondi(0), Qt::Key_Return);
    QVERIFY(!m_app->program().correzione().isVisible());
    QCOMPARE(mainWindow().Etichetta(1)->caption(), blackFace);
    // The player to move has the white face.
    QCOMPARE(mainWindow().Etichetta(1)->backColor() == Colors::White, blackToMove);
}

void TestCorrezione::playerToMoveByKeys_data()
{
    // The pair is one stop of the Tab order, on the checked choice; any arrow moves the
    // choice to the other player, round from either end.
    QTest::addColumn<int>("checked");
    // "checked" and "from" set the scene, "chosen" and "focused" tell the outcome. For Tab the
    // choice must stay as it was; for an arrow it must change.
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Tab lands on Black when Black is to move")
        << 1 << "Mossa" << int(Qt::Key_Tab) << 1 << "Turno(1)";
    // From White, Tab goes straight to OK and does not stop on Black's button, which shows that
    // the pair is a single stop.
    QTest::newRow("Tab past the pair") << 0 << "Turno(0)" << int(Qt::Key_Tab) << 0 << "Comando(0)";
    QTest::newRow("Shift+Tab lands on White when White is to move")
        << 0 << "Comando(0)" << int(Qt::Key_Backtab) << 0 << "Turno(0)";
    QTest::newRow("Shift+Tab lands on Black when Black is to move")
        << 1 << "Comando(0)" << int(Qt::Key_Backtab) << 1 << "Turno(1)";
    QTest::newRow("Right from White") << 0 << "Turno(0)" << int(Qt::Key_Right) << 1 << "Turno(1)";
    QTest::newRow("Down from White") << 0 << "Turno(0)" << int(Qt::Key_Down) << 1 << "Turno(1)";
    QTest::newRow("Up from White wraps") << 0 << "Turno(0)" << int(Qt::Key_Up) << 1 << "Turno(1)";
    QTest::newRow("Left from White wraps")
        << 0 << "Turno(0)" << int(Qt::Key_Left) << 1 << "Turno(1)";
    QTest::newRow("Right from Black wraps")
        << 1 << "Turno(1)" << int(Qt::Key_Right) << 0 << "Turno(0)";
    QTest::newRow("Down from Black wraps")
        << 1 << "Turno(1)" << int(Qt::Key_Down) << 0 << "Turno(0)";
    QTest::newRow("Up from Black") << 1 << "Turno(1)" << int(Qt::Key_Up) << 0 << "Turno(0)";
}

void TestCorrezione::playerToMoveByKeys()
{
    QFETCH(int, checked);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, chosen);
    QFETCH(QString, focused);
    Correzione &window = opened();
    // The choice is set before the focus moves, since the stop that Tab finds depends on which
    // button is checked.
    window.Turno(checked)->setChecked(true);
    auto *start = window.findChild<QWidget *>(from);
    start->setFocus();
    // Qt delivers Shift+Tab as Key_Backtab with Shift held, so the modifier is added to match a
    // real key press.
    QTest::keyClick(start, static_cast<Qt::Key>(key),
                    key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(window.Turno(chosen)->isChecked());
    QVERIFY(!window.Turno(1 - chosen)->isChecked());
    // Comparing object names and not pointers makes a failure say which control had the focus.
    QCOMPARE(window.focusWidget()->objectName(), focused);
    QVERIFY(m_app->program().correzione().isVisible());
}

void TestCorrezione::names_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("White's hours") << "Ore(0)"
                                   << "Bianco, ore";
    QTest::newRow("White's minutes") << "Minuti(0)"
                                     << "Bianco, minuti";
    QTest::newRow("Black's seconds") << "Secondi(1)"
                                     << "Nero, secondi";
    QTest::newRow("White's +2 min") << "Aggiungi(0)"
                                    << "+2 min al Bianco";
    QTest::newRow("Black's +2 min") << "Aggiungi(1)"
                                    << "+2 min al Nero";
    QTest::newRow("the move number") << "Mossa"
                                     << "Numero di mossa";
    QTest::newRow("White to move") << "Turno(0)"
                                   << "Tocca al Bianco";
    QTest::newRow("Black to move") << "Turno(1)"
                                   << "Tocca al Nero";
}

void TestCorrezione::names()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    Correzione &window = opened();
    auto *widget = window.findChild<QWidget *>(control);
    // The name is asked for through the accessibility interface, the way a screen reader gets it,
    // and not from the widget's own property. Qt keeps the interface, so it is not deleted here.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Dialog);
}

void TestCorrezione::announcements()
{
    // White's time is past the flag; White's hours say so. The opening says nothing of its
    // own: the screen reader names the focused field first.
    ClockCorrection overrun = mainWindow().session().presentState();
    // White comes first: one second past zero, and 75 seconds for Black. The move number and the
    // player to move stay as presentState() gave them.
    overrun.remaining = {fromSeconds(-1), fromSeconds(75)};
    mainWindow().session().applyCorrection(overrun);
    // A key ends the wait behind "Tempi corretti": what the window says is heard at once.
    mainWindow().announcer().keyPressed();
    // Kept to prove that opening the window adds no announcement of its own.
    const QString before = lastAnnouncement();
    Correzione &window = opened();
    QCOMPARE(lastAnnouncement(), before);
    QCOMPARE(window.Ore(0)->accessibleDescription(), QStringLiteral("tempo scaduto"));
    // Black still has time, so his field must carry no description at all; the same goes for his
    // caption below.
    QCOMPARE(window.Ore(1)->accessibleDescription(), QString());
    QCOMPARE(window.Scaduto(0)->caption(), QStringLiteral("tempo scaduto"));
    QCOMPARE(window.Scaduto(1)->caption(), QString());
    if (const QString dir = qEnvironmentVariable("VELANTO_GRAB_DIR"); !dir.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab().save(QDir(dir).filePath(QStringLiteral("correzione-scaduto.png")));
    }

    // Only the minutes are typed, yet the result expected further down is exactly "3 minuti": the
    // second of overrun must not turn up in it.
    window.Minuti(0)->setText(QStringLiteral("3"));
    // 75 + 120 is 195 seconds, read as 3 minutes and 15 seconds.
    window.Aggiungi(1)->click();
    QTRY_COMPARE_WITH_TIMEOUT(lastAnnouncement(), QStringLiteral("Nero: 3 minuti e 15 secondi"),
                              SpeechTimeout);
    window.Comando(0)->click();
    // The status line gets the short form, while the announcement also carries the times.
    QCOMPARE(mainWindow().statusText(), QStringLiteral("Tempi corretti"));
    QTRY_COMPARE_WITH_TIMEOUT(lastAnnouncement(),
                              QStringLiteral("Tempi corretti: Bianco 3 minuti, Nero 3 minuti e "
                                             "15 secondi, mossa 1, tocca al Bianco"),
                              SpeechTimeout);
    // F12 then speaks the corrected times.
    QTest::keyClick(&mainWindow(), Orologio::TimesKey);
    // This text lacks the "Tempi corretti:" in front, so the wait cannot be met by the
    // announcement before it.
    QTRY_COMPARE_WITH_TIMEOUT(lastAnnouncement(),
                              QStringLiteral("Bianco 3 minuti, Nero 3 minuti e 15 secondi, "
                                             "mossa 1, tocca al Bianco"),
                              SpeechTimeout);
}

// Widgets need a full QApplication, which this main creates before the tests run.
QTEST_MAIN(TestCorrezione)
#include "test_correzione.moc"
