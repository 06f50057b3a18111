// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user sees it: its layout, fonts and the key codes it delivers.

#include "app/qt/orologio.h"
#include "fakeclock.h"
#include "platform/qt/announcer.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/geometry.h"
#include "platform/qt/keyevents.h"
#include "platform/qt/labelcontrol.h"
#include "platform/qt/systemcolors.h"
#include "startedapp.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <tuple>

// A message waits until the one before has been said whole, some seconds of speech.
constexpr int SpeechTimeout = 30000;

class TestOrologio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }
    void init();
    void cleanup() { m_app.end(); }

    void layout_data();
    void layout();
    void windowIsFixedWithoutMinimiseOrMaximise();
    void scaleGrowsPixelsAndFontsNotTwips();
    void statusBarShowsCreditLineFirst();
    void fontsResolveToStandIns_data();
    void fontsResolveToStandIns();
    void faceTextNeverClipped_data();
    void faceTextNeverClipped();
    void singleBorderKeepsSystemColours_data();
    void singleBorderKeepsSystemColours();
    void keyCodes_data();
    void keyCodes();
    void tabReachesTheDispatch();
    void noNotificationWithoutAssistiveTechnology();
    void timesKeySaysTheFacesAndChangesNothing();
    void focusTellsTheState();
    void focusBackTellsTheStateFromElsewhereOnly_data();
    void focusBackTellsTheStateFromElsewhereOnly();
    void correctionWhileRunningSaysToStop();
    void readerStartTellsTheStateInTheActiveWindow();
    void menuShortcuts();
    void timerFollowsTheSteadyClock();
    void tickRepaintsOnlyWhatChanged_data();
    void tickRepaintsOnlyWhatChanged();
    void unchangedWritesRepaintNothing();

private:
    Orologio &window() { return m_app.mainWindow(); }
    void sendKey(int key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier);
    QString announced();
    void listen();
    QStringList allAnnounced();

    StartedApp m_app;
};

void TestOrologio::init()
{
    m_app.start();
    QApplication::setActiveWindow(&window());
}

void TestOrologio::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("face 0") << "Etichetta(0)" << QRect(360, 480, 4935, 1575);
    QTest::newRow("face 1") << "Etichetta(1)" << QRect(6720, 480, 4935, 1575);
    QTest::newRow("fixed zero") << "Etichetta(5)" << QRect(5400, 360, 1215, 495);
    QTest::newRow("heading") << "Etichetta(6)" << QRect(5400, 960, 1215, 255);
    QTest::newRow("move number") << "Etichetta(4)" << QRect(5400, 1200, 1215, 735);
    QTest::newRow("options slot") << "Etichetta(8)" << QRect(5400, 1920, 1215, 255);
    QTest::newRow("shortcuts slot") << "Etichetta(9)" << QRect(5400, 2160, 1215, 255);
    QTest::newRow("button frame") << "Etichetta(7)" << QRect(5280, 2520, 1455, 375);
    QTest::newRow("button") << "Pulsante" << QRect(5400, 2610, 1215, 255);
    QTest::newRow("slogan left") << "Etichetta(2)" << QRect(720, 2400, 4215, 615);
    QTest::newRow("slogan right") << "Etichetta(3)" << QRect(7080, 2400, 4215, 615);
    QTest::newRow("status bar") << "BarraStato" << QRect(0, 3270, 12030, 255);
}

void TestOrologio::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    auto *widget = window().findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    const TwipsRect stored = twipsGeometry(widget);
    QCOMPARE(QRect(stored.left, stored.top, stored.width, stored.height), twips);
    // 15 twips to a pixel, edges rounded: the face stands at 24, 32 and is 329 x 105.
    const QRect px(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(widget->geometry(), px);
}

void TestOrologio::windowIsFixedWithoutMinimiseOrMaximise()
{
    Orologio &w = window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Velanto 3.0"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QCOMPARE(w.centralWidget()->size(), QSize(802, 235));
}

void TestOrologio::scaleGrowsPixelsAndFontsNotTwips()
{
    // What full screen does to the layout, at a factor no screen gives exactly: every control
    // grows by it from the origin, its font with it, its twips stay; back at 1, the window is
    // the design again to the pixel and the point.
    QWidget *client = window().centralWidget();
    const auto controls = client->findChildren<QWidget *>();
    std::map<QWidget *, std::tuple<QRect, TwipsRect, qreal>> design;
    for (QWidget *control : controls)
        design[control]
            = {control->geometry(), twipsGeometry(control), control->font().pointSizeF()};
    LabelControl *face = window().Etichetta(0);
    setWindowScale(client, {2.5, 40, 30});
    QCOMPARE(face->geometry(), QRect(40 + 60, 30 + 80, 823, 263));
    QCOMPARE(face->font().pointSizeF(), 72 * 2.5);
    QCOMPARE(window().Pulsante()->font().pointSizeF(), 8.25 * 2.5);
    // The move-number heading has no font of its own: it grows with the window's.
    QCOMPARE(window().Etichetta(MainWindowLabel::MoveNumberHeading)->font().pointSizeF(),
             8.25 * 2.5);
    setTwipsLeft(window().Etichetta(1), 360);
    QCOMPARE(window().Etichetta(1)->geometry().left(), 40 + 60);
    setTwipsLeft(window().Etichetta(1), 6720);
    setWindowScale(client, {});
    for (QWidget *control : controls) {
        const auto &[pixels, twips, points] = design[control];
        QCOMPARE(control->geometry(), pixels);
        QCOMPARE(twipsGeometry(control).left, twips.left);
        QCOMPARE(twipsGeometry(control).width, twips.width);
        QCOMPARE(control->font().pointSizeF(), points);
    }
}

void TestOrologio::statusBarShowsCreditLineFirst()
{
    QCOMPARE(window().statusText(), QStringLiteral("Velanto 3.0 Beta Version 4"));
    QTest::keyClick(&window(), Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(window().statusText(), QStringLiteral("Orologio: in moto"));
    // A screen reader reads the bar's message as its name.
    QCOMPARE(window().BarraStato()->accessibleName(), QStringLiteral("Orologio: in moto"));
}

void TestOrologio::fontsResolveToStandIns_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::newRow("Arial face") << "Etichetta(0)"
                                << "Liberation Sans";
    QTest::newRow("Courier New move number") << "Etichetta(4)"
                                             << "Liberation Mono";
    QTest::newRow("Bookman slogan") << "Etichetta(2)"
                                    << "URW Bookman";
    QTest::newRow("MS Sans Serif button") << "Pulsante"
                                          << "Liberation Sans";
}

void TestOrologio::fontsResolveToStandIns()
{
    QFETCH(QString, control);
    QFETCH(QString, family);
    auto *label = window().findChild<LabelControl *>(control);
    QVERIFY(label);
    // fontconfig may add the foundry, as in "URW Bookman [urw]".
    const QString resolved = QFontInfo(label->font()).family();
    QVERIFY2(resolved.startsWith(family), qPrintable(resolved));
    // Every fixed text fits its label.
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(label->caption()) <= label->width());
}

void TestOrologio::faceTextNeverClipped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("five minutes") << "0.05.00";
    QTest::newRow("nine hours") << "9.59.59";
    QTest::newRow("ten hours") << "10.00.00";
    QTest::newRow("a day and more") << "25.00.00";
    QTest::newRow("the most a field gives") << "32767.00.00";
}

void TestOrologio::faceTextNeverClipped()
{
    QFETCH(QString, text);
    LabelControl *face = window().Etichetta(0);
    face->setCaption(text);
    const QFont fitted = face->fittedFont();
    QVERIFY(QFontMetrics(fitted).horizontalAdvance(text) <= face->contentsRect().width());
    // The size a text is drawn at stays wherever it fits.
    if (text.size() <= 7)
        QCOMPARE(fitted.pointSizeF(), face->font().pointSizeF());
}

void TestOrologio::keyCodes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code"); // -1: no key press
    const int none = Qt::NoModifier;
    QTest::newRow("a") << int(Qt::Key_A) << none << "a" << 97;
    QTest::newRow("Shift+a") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << 65;
    QTest::newRow("Caps Lock a") << int(Qt::Key_A) << none << "A" << 65;
    QTest::newRow("Ctrl+a") << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01" << 1;
    QTest::newRow("à") << int(Qt::Key_Agrave) << none << "à" << 224;
    QTest::newRow("ì") << int(Qt::Key_Igrave) << none << "ì" << 236;
    QTest::newRow("Shift+ò gives ç")
        << int(Qt::Key_Ccedilla) << int(Qt::ShiftModifier) << "ç" << 231;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << 9;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << 9;
    QTest::newRow("Alt+a is a command") << int(Qt::Key_A) << int(Qt::AltModifier) << "a" << -1;
    QTest::newRow("Super+m is a command") << int(Qt::Key_M) << int(Qt::MetaModifier) << "m" << -1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << 8;
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << 55;
    QTest::newRow("euro is 128, not Latin-1") << int(Qt::Key_unknown) << none << "€" << 128;
    QTest::newRow("right single quote") << int(Qt::Key_unknown) << none << "\u2019" << 146;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "" << -1;
    QTest::newRow("arrow") << int(Qt::Key_Left) << none << "" << -1;
    QTest::newRow("a character outside the code page") << int(Qt::Key_unknown) << none << "ā" << -1;
}

void TestOrologio::keyCodes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    const auto found = keyCode(event);
    QCOMPARE(found ? int(*found) : -1, code);
}

void TestOrologio::sendKey(int key, const QString &text, Qt::KeyboardModifiers mods)
{
    QTest::sendKeyEvent(QTest::Press, &window(), Qt::Key(key), text, mods);
    QTest::sendKeyEvent(QTest::Release, &window(), Qt::Key(key), text, mods);
}

void TestOrologio::tabReachesTheDispatch()
{
    // Tab moves no focus in the main window: it is White's key and ends White's move.
    sendKey(Qt::Key_Space, QStringLiteral(" "));
    m_app.clock().advanceSeconds(3);
    sendKey(Qt::Key_Tab, QStringLiteral("\t"));
    QCOMPARE(window().statusText(), QStringLiteral("Mossa al Nero"));
    QCOMPARE(window().Etichetta(0)->caption(), QStringLiteral("0.04.57"));
    sendKey(Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(window().statusText(), QStringLiteral("Mossa al Bianco"));
    QCOMPARE(window().Etichetta(4)->caption(), QStringLiteral("2"));
}

QString TestOrologio::announced()
{
    // The notification a screen reader was last shown; the earlier ones are hidden.
    for (QLabel *notification : window().findChildren<QLabel *>(QStringLiteral("Annuncio"))) {
        if (!notification->isHidden())
            return notification->accessibleName();
    }
    return {};
}

// Announcements are made only while an assistive technology listens, as when a screen reader
// runs; the offscreen platform has no accessibility bridge, so these tests ask for them.
void TestOrologio::listen()
{
    m_app.restartListening();
    QApplication::setActiveWindow(&window());
}

void TestOrologio::noNotificationWithoutAssistiveTechnology()
{
    QVERIFY(!QAccessible::isActive());
    sendKey(Qt::Key_Space, QStringLiteral(" "));
    sendKey(Qt::Key_F12, QString());
    QCOMPARE(window().statusText(), QStringLiteral("Orologio: in moto"));
    QVERIFY(window().findChildren<QLabel *>(QStringLiteral("Annuncio")).isEmpty());
}

void TestOrologio::timesKeySaysTheFacesAndChangesNothing()
{
    listen();
    sendKey(Qt::Key_Space, QStringLiteral(" "));
    m_app.clock().advanceSeconds(3);
    sendKey(Qt::Key_Tab, QStringLiteral("\t"));
    QCOMPARE(announced(), QStringLiteral("Mossa al Nero"));
    QCOMPARE(window().Etichetta(0)->accessibleName(),
             QStringLiteral("Bianco 4 minuti e 57 secondi"));
    QCOMPARE(window().Etichetta(0)->accessibleDescription(), QStringLiteral("0.04.57"));

    const ClockState before = window().state();
    sendKey(Qt::Key_F12, QString());
    QCOMPARE(announced(),
             QStringLiteral("Bianco 4 minuti e 57 secondi, Nero 5 minuti, mossa 1, tocca al Nero"));
    QCOMPARE(window().statusText(), QStringLiteral("Mossa al Nero"));
    QCOMPARE(window().state().TurnoBianco, before.TurnoBianco);
    QCOMPARE(window().state().InPausa, before.InPausa);
    QCOMPARE(window().state().TempoResiduo, before.TempoResiduo);
    QCOMPARE(window().state().NumeroMossa, before.NumeroMossa);

    // Stopped, the key says the same; with Ctrl it is no times key.
    sendKey(Qt::Key_Space, QStringLiteral(" "));
    sendKey(Qt::Key_F12, QString());
    QCOMPARE(announced(),
             QStringLiteral("Bianco 4 minuti e 57 secondi, Nero 5 minuti, mossa 1, "
                            "tocca al Nero"));
    window().session().setStatusText("Orologio: in moto");
    sendKey(Qt::Key_F12, QString(), Qt::ControlModifier);
    QCOMPARE(announced(), QStringLiteral("Orologio: in moto"));
}

QStringList TestOrologio::allAnnounced()
{
    // The notifications still kept, oldest first: the last few messages.
    QStringList said;
    for (QLabel *notification : window().findChildren<QLabel *>(QStringLiteral("Annuncio")))
        said << notification->accessibleName();
    return said;
}

void TestOrologio::focusTellsTheState()
{
    listen();
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&window());
    QTRY_COMPARE_WITH_TIMEOUT(
        announced(),
        QStringLiteral("Bianco 5 minuti, Nero 5 minuti, tocca al Bianco, orologio "
                       "fermo. Spazio avvia e ferma, F12 ripete i tempi."),
        SpeechTimeout);
}

void TestOrologio::focusBackTellsTheStateFromElsewhereOnly_data()
{
    QTest::addColumn<bool>("fromOwnWindow");
    QTest::addColumn<bool>("told");
    QTest::newRow("back from one of the clock's dialogs") << true << false;
    QTest::newRow("back from another program") << false << true;
}

void TestOrologio::focusBackTellsTheStateFromElsewhereOnly()
{
    QFETCH(bool, fromOwnWindow);
    QFETCH(bool, told);
    listen();
    QApplication::setActiveWindow(&window());
    QSignalSpy coming(&m_app.app(), &VelantoApp::orientationComing);
    QWidget dialog;
    dialog.show();
    QApplication::setActiveWindow(fromOwnWindow ? &dialog : nullptr);
    QApplication::setActiveWindow(&window());
    QCOMPARE(coming.count(), told ? 1 : 0);
}

void TestOrologio::correctionWhileRunningSaysToStop()
{
    listen();
    const QString stop = QStringLiteral("Ferma l'orologio per correggere i tempi");
    sendKey(Qt::Key_Space, QStringLiteral(" "));
    QVERIFY(!window().mnuClockCorrect()->isEnabled());
    sendKey(Qt::Key_T, QStringLiteral("\x14"), Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(announced(), stop, SpeechTimeout);
    QVERIFY(!m_app->correzione().isLoaded());
    QCOMPARE(window().statusText(), QStringLiteral("Orologio: in moto"));
    QVERIFY(!window().state().InPausa);

    // In the menu the arrows reach the greyed item, and Enter on it says the same; the
    // menu stays open.
    auto *menu = window().findChild<QMenu *>(QStringLiteral("mnuClock"));
    QVERIFY(menu);
    menu->popup(window().mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), window().mnuClockCorrect());
    if (const QString dir = qEnvironmentVariable("VELANTO_GRAB_DIR"); !dir.isEmpty())
        menu->grab().save(QDir(dir).filePath(QStringLiteral("menu-greyed-item.png")));
    const qsizetype told = allAnnounced().count(stop);
    QTest::keyClick(menu, Qt::Key_Return);
    QVERIFY(menu->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(allAnnounced().count(stop), told + 1, SpeechTimeout);
    QVERIFY(!m_app->correzione().isLoaded());
    menu->hide();
    // The clock's messages sit in the status bar: a screen reader says them as status,
    // not as notifications with their role word.
    QAccessibleInterface *said
        = QAccessible::queryAccessibleInterface(window().announcer().lastNotification());
    QVERIFY(said && said->parent());
    QCOMPARE(said->parent()->role(), QAccessible::StatusBar);
}

void TestOrologio::readerStartTellsTheStateInTheActiveWindow()
{
    listen();
    QSignalSpy coming(&m_app.app(), &VelantoApp::orientationComing);
    // In another program's window, a reader that starts hears nothing of the clock.
    QApplication::setActiveWindow(nullptr);
    m_app.app().screenReaderStarted();
    QCOMPARE(coming.count(), 0);

    // Back in the clock, the focus tells the state; a reader started mid-game then hears
    // it again as the game stands then.
    QApplication::setActiveWindow(&window());
    QCOMPARE(coming.count(), 1);
    sendKey(Qt::Key_Space, QStringLiteral(" "));
    m_app.clock().advanceSeconds(2);
    sendKey(Qt::Key_Tab, QStringLiteral("\t"));
    sendKey(Qt::Key_Space, QStringLiteral(" "));
    m_app.app().screenReaderStarted();
    QCOMPARE(coming.count(), 2);
    const QString state = QStringLiteral("Bianco 4 minuti e 58 secondi, Nero 5 minuti, tocca al "
                                         "Nero, orologio fermo. Spazio avvia e ferma, F12 ripete "
                                         "i tempi.");
    QTRY_COMPARE_WITH_TIMEOUT(announced(), state, SpeechTimeout);
    // Said after the stop it must not cut, once.
    QCOMPARE(allAnnounced().filter(QStringLiteral("Spazio avvia")), QStringList {state});
    QCOMPARE(allAnnounced().indexOf(QStringLiteral("Orologio: fermato")),
             allAnnounced().indexOf(state) - 1);
}

void TestOrologio::menuShortcuts()
{
    QTest::keyClick(&window(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(window().Pulsante()->caption(), QStringLiteral("STOP"));
    QCOMPARE(window().mnuClockPause()->text(), QStringLiteral("Stop"));
    QTest::keyClick(&window(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window().statusText(), QStringLiteral("Nuova partita rapid / blitz"));
    QCOMPARE(window().Pulsante()->caption(), QStringLiteral("GIOCA"));
    QTest::keyClick(&window(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(m_app->impostazioni().isVisible());
}

void TestOrologio::timerFollowsTheSteadyClock()
{
    // The scenario player drives the ticks itself: the window's timer stays off.
    auto *timer = window().findChild<QTimer *>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive());

    m_app.end();
    m_app.start(VelantoApp::TickSource::Timer, 12345);
    timer = window().findChild<QTimer *>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    // 12.345 s: the next tick is at 12.401, a millisecond after the fifth at 12.400.
    QCOMPARE(timer->interval(), 56);

    // The clock runs from 12 s; the event loop then stalls for 3.7 s. The next tick shows
    // the time at once and arms the one after on the clock's phase again (16.201).
    window().CambiaPausa();
    m_app.clock().setMilliseconds(16045);
    QTRY_COMPARE(window().Etichetta(0)->caption(), QStringLiteral("0.04.56"));
    QTRY_COMPARE(timer->interval(), 156);
    QVERIFY(timer->isActive());
}

namespace {

// Counts the paint events of every control of the main window between two flushes.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *client)
        : m_sentinel(client->findChild<QWidget *>("Etichetta(2)"))
    {
        for (QWidget *control : client->findChildren<QWidget *>())
            control->installEventFilter(this);
    }

    // Waits for every repaint asked for so far. The slogan overlaps no other control: once
    // its own repaint has come, all that were pending have come with it, in the same pass.
    bool flush()
    {
        m_counts.clear();
        m_sentinel->update();
        return QTest::qWaitFor([this] { return m_counts[m_sentinel->objectName()] > 0; });
    }

    // The controls that repainted in the last flush, the slogan aside.
    QStringList painted() const
    {
        QStringList names;
        for (const auto &[name, n] : m_counts) {
            if (n > 0 && name != m_sentinel->objectName())
                names << name;
        }
        return names;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_counts[watched->objectName()];
        return false;
    }

private:
    QWidget *m_sentinel;
    std::map<QString, int> m_counts;
};

} // namespace

void TestOrologio::tickRepaintsOnlyWhatChanged_data()
{
    QTest::addColumn<bool>("hourglass");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("beforeMs"); // from the start to the first tick
    QTest::addColumn<int>("stepMs"); // from the first tick to the second
    QTest::addColumn<QStringList>("repainted");

    const QStringList none;
    QTest::newRow("stopped, a second later") << false << false << 1000 << 1000 << none;
    QTest::newRow("running, same second") << false << true << 0 << 200 << none;
    QTest::newRow("running, a new second")
        << false << true << 0 << 1000 << QStringList {"Etichetta(0)"};
    QTest::newRow("time-out already marked") << false << true << 300000 << 200 << none;
    QTest::newRow("hourglass, same second") << true << true << 1000 << 400 << none;
    QTest::newRow("hourglass, a new second")
        << true << true << 1800 << 400 << QStringList {"Etichetta(0)", "Etichetta(1)"};
}

// A write that leaves a control as it was reaches no repaint; a real change still does.
void TestOrologio::tickRepaintsOnlyWhatChanged()
{
    QFETCH(bool, hourglass);
    QFETCH(bool, running);
    QFETCH(int, beforeMs);
    QFETCH(int, stepMs);
    QFETCH(QStringList, repainted);

    if (hourglass)
        m_app->impostazioni().get().selectOption(2);
    Orologio &w = window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (running)
        w.CambiaPausa();
    m_app.clock().advanceMilliseconds(beforeMs);
    w.timerTick();

    PaintCounter counter(w.centralWidget());
    QVERIFY(counter.flush());
    m_app.clock().advanceMilliseconds(stepMs);
    w.timerTick();
    QVERIFY(counter.flush());
    QCOMPARE(counter.painted(), repainted);
}

// What the Options dialog's OK and the engine write again, unchanged, repaints nothing.
void TestOrologio::unchangedWritesRepaintNothing()
{
    Orologio &w = window();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PaintCounter counter(w.centralWidget());
    QVERIFY(counter.flush());
    for (int face = 0; face < 2; ++face) {
        LabelControl *label = w.Etichetta(face);
        w.setFaceLeft(face, face == 0 ? Orologio::FaceLeftTwips : Orologio::FaceRightTwips);
        w.setFaceText(sideAt(face), label->caption().toStdString());
        w.setFaceBackColor(sideAt(face), label->backColor());
        w.setFaceForeColor(sideAt(face), label->foreColor());
        label->setFill(label->fill());
        label->setBorderStyle(label->borderStyle());
    }
    w.setMoveNumberText("1");
    w.setRunStopCaption("GIOCA");
    w.setStatusText(w.statusText().toStdString());
    QVERIFY(counter.flush());
    QCOMPARE(counter.painted(), QStringList());
}

QTEST_MAIN(TestOrologio)
void TestOrologio::singleBorderKeepsSystemColours_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("face 0, white") << "Etichetta(0)";
    QTest::newRow("face 1, button face") << "Etichetta(1)";
    // Button-face text on a button-face box: the edge is all that frames it.
    QTest::newRow("button box") << "Etichetta(7)";
}

void TestOrologio::singleBorderKeepsSystemColours()
{
    QFETCH(QString, control);
    auto *label = window().findChild<LabelControl *>(control);
    QVERIFY(label);
    const QImage before = label->grab().toImage();
    // What a time-out does to a face: only the text turns red.
    label->setForeColor(Colors::Red);
    const QImage after = label->grab().toImage();
    const int w = before.width(), h = before.height();

    // A sunken edge two pixels wide: shadow and dark shadow above and left, highlight and
    // light below and right, read half-way along each side.
    struct Edge
    {
        QPoint at;
        OleColor color;
    };
    const Edge edges[] = {
        {{w / 2, 0}, Colors::ButtonShadow},        {{w / 2, 1}, Colors::DarkShadow3D},
        {{0, h / 2}, Colors::ButtonShadow},        {{1, h / 2}, Colors::DarkShadow3D},
        {{w / 2, h - 1}, Colors::ButtonHighlight}, {{w / 2, h - 2}, Colors::Light3D},
        {{w - 1, h / 2}, Colors::ButtonHighlight}, {{w - 2, h / 2}, Colors::Light3D},
    };
    for (const Edge &edge : edges) {
        QCOMPARE(after.pixel(edge.at), resolveColor(edge.color).rgb());
        QCOMPARE(after.pixel(edge.at), before.pixel(edge.at));
    }
    // The shadow side stands out of the label's own background.
    QVERIFY(after.pixel(w / 2, 1) != resolveColor(label->backColor()).rgb());
}

#include "test_orologio.moc"
