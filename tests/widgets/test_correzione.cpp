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
    void names_data();
    void names();
    void announcements();

private:
    Orologio &mainWindow() { return m_app->program().orologio().getAs<Orologio>(); }
    Correzione &opened();
    QString lastAnnouncement()
    {
        return mainWindow().announcer().lastNotification()->accessibleName();
    }

    FakeClock m_clock;
    std::unique_ptr<VelantoApp> m_app;
};

void TestCorrezione::initTestCase()
{
    setUpApplication();
}

void TestCorrezione::init()
{
    m_app = startApp(m_clock, VelantoApp::TickSource::Manual, 0, Announcer::Announcing::Always);
}

void TestCorrezione::cleanup()
{
    endApp(m_app);
}

Correzione &TestCorrezione::opened()
{
    mainWindow().mnuClockCorrect()->trigger();
    auto *window = m_app->program().correzione().ifLoadedAs<Correzione>();
    Q_ASSERT(window);
    QApplication::setActiveWindow(window);
    return *window;
}

void TestCorrezione::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("White's hours") << "Ore(0)" << QRect(1200, 585, 495, 285);
    QTest::newRow("White's minutes") << "Minuti(0)" << QRect(1800, 585, 495, 285);
    QTest::newRow("White's seconds") << "Secondi(0)" << QRect(2400, 585, 495, 285);
    QTest::newRow("White's +2 min") << "Aggiungi(0)" << QRect(3000, 570, 855, 315);
    QTest::newRow("White's time ran out") << "Scaduto(0)" << QRect(3960, 600, 1335, 255);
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
    const TwipsRect stored = twipsGeometry(widget);
    QCOMPARE(QRect(stored.left, stored.top, stored.width, stored.height), twips);
    QCOMPARE(widget->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QVERIFY(window.rect().contains(widget->geometry()));
    // No control overlaps another, and each caption shows whole.
    for (QWidget *other : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != widget && other->isVisible() && other->geometry().isValid()
            && other->objectName() != QLatin1String("Annuncio"))
            QVERIFY2(!other->geometry().intersects(widget->geometry()),
                     qPrintable(other->objectName()));
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QVERIFY(button->sizeHint().width() <= button->width() + 24);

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
    QCOMPARE(QString::fromStdString(m_app->program().forms().names()),
             QStringLiteral("Orologio Impostazioni Scorciatoie"));
    Correzione &first = opened();
    QVERIFY(first.isVisible());
    first.Comando(1)->click();
    QVERIFY(!m_app->program().correzione().isLoaded());
}

void TestCorrezione::shownModalAndCentred()
{
    Correzione &window = opened();
    QCOMPARE(window.windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), &window);
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(window.windowTitle(), QStringLiteral("Correzione"));
    const QRect screen = window.screen()->availableGeometry();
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
    window.Comando(0)->setFocus();
    QString title;
    QTimer::singleShot(0, this, [&title] {
        auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(message);
        title = message->windowTitle();
        QCOMPARE(message->buttons().size(), 1);
        message->button(QMessageBox::Ok)->click();
    });
    window.Comando(0)->click();
    QCOMPARE(title, QStringLiteral("Correzione"));
    QVERIFY(window.isVisible());
    QCOMPARE(window.focusWidget(), box);
    QCOMPARE(mainWindow().statusText(), QStringLiteral("Velanto 3.0 Beta Version 4"));
}

void TestCorrezione::windowKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("applied");
    QTest::newRow("Enter in a field") << "Minuti(1)" << int(Qt::Key_Return) << true;
    QTest::newRow("the keypad's Enter") << "Mossa" << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter on Annulla is still OK") << "Comando(1)" << int(Qt::Key_Return) << true;
    QTest::newRow("Escape in a field") << "Minuti(1)" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape on OK") << "Comando(0)" << int(Qt::Key_Escape) << false;
}

void TestCorrezione::windowKeys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, applied);
    Correzione &window = opened();
    window.Minuti(1)->setText(QStringLiteral("7"));
    auto *target = window.findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    QVERIFY(!m_app->program().correzione().isVisible());
    QCOMPARE(mainWindow().Etichetta(1)->caption(),
             applied ? QStringLiteral("0.07.00") : QStringLiteral("0.05.00"));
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
                                   << "Bianco";
}

void TestCorrezione::names()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    Correzione &window = opened();
    auto *widget = window.findChild<QWidget *>(control);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Dialog);
}

void TestCorrezione::announcements()
{
    // White's time is past the flag; the window says so when it opens.
    ClockCorrection overrun = mainWindow().session().presentState();
    overrun.remaining = {fromSeconds(-1), fromSeconds(75)};
    mainWindow().session().applyCorrection(overrun);
    // A key ends the wait behind "Tempi corretti": the window's opening is said at once.
    mainWindow().announcer().keyPressed();
    Correzione &window = opened();
    QCOMPARE(lastAnnouncement(),
             QStringLiteral("Correzione dei tempi: Bianco: tempo scaduto da "
                            "1 secondo, Nero 1 minuto e 15 secondi, mossa 1, "
                            "tocca al Bianco"));
    QCOMPARE(window.Ore(0)->accessibleDescription(), QStringLiteral("tempo scaduto"));
    QCOMPARE(window.Ore(1)->accessibleDescription(), QString());
    QCOMPARE(window.Scaduto(0)->caption(), QStringLiteral("tempo scaduto"));
    QCOMPARE(window.Scaduto(1)->caption(), QString());
    if (const QString dir = qEnvironmentVariable("VELANTO_GRAB_DIR"); !dir.isEmpty()) {
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab().save(QDir(dir).filePath(QStringLiteral("correzione-scaduto.png")));
    }

    window.Minuti(0)->setText(QStringLiteral("3"));
    window.Comando(0)->click();
    // Said once the opening sentence has been heard whole (some eight seconds of speech).
    QTRY_COMPARE_WITH_TIMEOUT(lastAnnouncement(), QStringLiteral("Tempi corretti"), 30000);
    // F12 then speaks the corrected times.
    QTest::keyClick(&mainWindow(), Orologio::TimesKey);
    QTRY_COMPARE_WITH_TIMEOUT(lastAnnouncement(),
                              QStringLiteral("Bianco 3 minuti, Nero 1 minuto e 15 secondi, "
                                             "mossa 1, tocca al Bianco"),
                              SpeechTimeout);
}

QTEST_MAIN(TestCorrezione)
#include "test_correzione.moc"
