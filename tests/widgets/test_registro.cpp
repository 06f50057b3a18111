// SPDX-License-Identifier: GPL-3.0-or-later
// The record's window as a player and a screen reader meet it: built only when chosen and
// brought to the front when chosen again, every key the clock takes reaching the clock from
// it, buttons that never take the focus, the table following the game, the names and what
// is said; and the whole-or-nothing save beneath its two files.

#include "app/qt/orologio.h"
#include "app/qt/velantoapp.h"
#include "platform/qt/announcer.h"
#include "platform/qt/applicationsetup.h"
#include "record/qt/recordchart.h"
#include "record/qt/registro.h"
#include "record/qt/wholefile.h"
#include "startedapp.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

// A message waits until the one before has been said whole, some seconds of speech.
constexpr int SpeechTimeout = 30000;

class TestRegistro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void builtOnlyWhenChosen();
    void keysReachTheClock_data();
    void keysReachTheClock();
    void buttonsTakeNoFocus();
    void shortcuts_data();
    void shortcuts();
    void followsTheGame();
    void reopenedBeforeTheOldIsDeleted();
    void closeBoxWaitsForItsDialog();
    void namesAndAnnouncement();
    void wholeFileKeepsTheEarlierFile_data();
    void wholeFileKeepsTheEarlierFile();

private:
    Registro &opened();
    QString status() { return m_app.mainWindow().statusText(); }
    QString lastAnnouncement()
    {
        return m_app.mainWindow().announcer().lastNotification()->accessibleName();
    }
    void press(Registro &window, Qt::Key key, const QString &text,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    StartedApp m_app;
};

void TestRegistro::initTestCase()
{
    setUpApplication();
}

void TestRegistro::init()
{
    m_app.start(VelantoApp::TickSource::Manual, 0, Announcer::Announcing::Always);
}

void TestRegistro::cleanup()
{
    m_app.end();
}

Registro &TestRegistro::opened()
{
    m_app.mainWindow().findChild<QAction *>(QStringLiteral("mnuClockRecord"))->trigger();
    auto *window = m_app->registro().ifLoadedAs<Registro>();
    Q_ASSERT(window);
    QApplication::setActiveWindow(window);
    return *window;
}

void TestRegistro::press(Registro &window, Qt::Key key, const QString &text,
                         Qt::KeyboardModifiers modifiers)
{
    // Into whatever has the focus in the window, as the keyboard delivers it.
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != &window)
        target = &window;
    QTest::sendKeyEvent(QTest::Press, target, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, target, key, text, modifiers);
}

void TestRegistro::builtOnlyWhenChosen()
{
    QVERIFY(!m_app->registro().isLoaded());
    auto *item = m_app.mainWindow().findChild<QAction *>(QStringLiteral("mnuClockRecord"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Tempi delle mosse..."));
    QCOMPARE(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));

    Registro &window = opened();
    QCOMPARE(window.windowTitle(), QStringLiteral("Tempi delle mosse"));
    QVERIFY(window.isVisible());
    QVERIFY(!window.isModal());
    // Chosen again, the same window comes to the front; chosen while the clock runs too.
    m_app.mainWindow().CambiaPausa();
    QVERIFY(item->isEnabled());
    item->trigger();
    QCOMPARE(m_app->registro().ifLoadedAs<Registro>(), &window);
    QCOMPARE(QString::fromStdString(m_app->forms().names()),
             QStringLiteral("Orologio Impostazioni Scorciatoie Registro"));
    // Closing it unloads it; the record stays.
    window.close();
    flushDeletes();
    QVERIFY(!m_app->registro().isLoaded());
}

void TestRegistro::keysReachTheClock_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    // The clock runs with White to move; each key is what the main window would do.
    QTest::newRow("a: White's key ends White's move") << int(Qt::Key_A) << "a"
                                                      << "Mossa al Nero";
    QTest::newRow("Tab is a key of White's half") << int(Qt::Key_Tab) << "\t"
                                                  << "Mossa al Nero";
    QTest::newRow("Backspace is a key of Black's half") << int(Qt::Key_Backspace) << "\b"
                                                        << "Orologio: in moto";
    QTest::newRow("space stops the clock") << int(Qt::Key_Space) << " "
                                           << "Orologio: fermato";
    QTest::newRow("an arrow moves in the table only") << int(Qt::Key_Down) << ""
                                                      << "Orologio: in moto";
}

void TestRegistro::keysReachTheClock()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, status);
    Registro &window = opened();
    QCOMPARE(QApplication::focusWidget(), window.Tabella());
    press(window, Qt::Key_Space, QStringLiteral(" "));
    QCOMPARE(this->status(), QStringLiteral("Orologio: in moto"));
    press(window, static_cast<Qt::Key>(key), text);
    QCOMPARE(this->status(), status);
    // The focus stays in the table, whatever the key.
    QCOMPARE(QApplication::focusWidget(), window.Tabella());
}

void TestRegistro::buttonsTakeNoFocus()
{
    Registro &window = opened();
    const QString captions[] = {QStringLiteral("Salva CSV..."), QStringLiteral("Tempi nel PGN..."),
                                QStringLiteral("Chiudi")};
    for (int i = 0; i < Registro::CommandCount; ++i) {
        QPushButton *button = window.Comando(i);
        QCOMPARE(button->objectName(), QStringLiteral("Comando(%1)").arg(i));
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->autoDefault());
    }
    QCOMPARE(window.Grafico()->focusPolicy(), Qt::NoFocus);
    // A click leaves the keyboard where it was: the next key is still the clock's.
    QTimer::singleShot(0, this, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QTest::mouseClick(window.Comando(0), Qt::LeftButton);
    QCOMPARE(window.focusWidget(), window.Tabella());
}

void TestRegistro::shortcuts_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("dialog"); // the file dialog it opens; empty: the window closes
    QTest::newRow("Ctrl+S saves the CSV") << "Ctrl+S"
                                          << "SalvaCSV";
    QTest::newRow("Ctrl+E opens a PGN file") << "Ctrl+E"
                                             << "ApriPGN";
    QTest::newRow("Escape closes") << "Esc"
                                   << "";
}

void TestRegistro::shortcuts()
{
    QFETCH(QString, keys);
    QFETCH(QString, dialog);
    Registro &window = opened();
    // A shortcut presses its button as a click would, the button seen pressed for a moment.
    QString shown;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&shown] {
        if (auto *modal = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            shown = modal->objectName();
            modal->reject();
        }
    });
    watch.start(10);
    QTest::keySequence(&window, QKeySequence(keys));
    if (dialog.isEmpty())
        QTRY_VERIFY(!m_app->registro().isLoaded());
    else
        QTRY_COMPARE(shown, dialog);
    // None of them reached the clock.
    QCOMPARE(m_app->session().isClockRunning(), false);
    QCOMPARE(status(), QStringLiteral("Velanto 3.0 Beta Version 4"));
}

void TestRegistro::closeBoxWaitsForItsDialog()
{
    Registro &window = opened();
    // The close box while its save dialog runs: closing then would free the dialog from
    // inside its own loop. The window stays until the dialog is done.
    bool stayedLoaded = false;
    QTimer::singleShot(0, this, [this, &window, &stayedLoaded] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        window.close();
        QCoreApplication::sendPostedEvents(&window, QEvent::DeferredDelete);
        stayedLoaded = m_app->registro().isLoaded();
        dialog->reject();
    });
    QTest::mouseClick(window.Comando(0), Qt::LeftButton);
    QVERIFY(stayedLoaded);
    QVERIFY(m_app->registro().isLoaded());
}

void TestRegistro::followsTheGame()
{
    Registro &window = opened();
    const QAbstractItemModel *table = window.Tabella()->model();
    QCOMPARE(table->rowCount(), 0);
    press(window, Qt::Key_Space, QStringLiteral(" "));
    // A long game: the newest row stays in view.
    for (int move = 0; move < 60; ++move) {
        m_app.clock().advanceSeconds(1);
        press(window, move % 2 == 0 ? Qt::Key_A : Qt::Key_M,
              move % 2 == 0 ? QStringLiteral("a") : QStringLiteral("m"));
    }
    QCOMPARE(table->rowCount(), 60);
    QCOMPARE(table->index(59, 1).data().toString(), QStringLiteral("Nero"));
    QScrollBar *scroll = window.Tabella()->verticalScrollBar();
    QCOMPARE(scroll->value(), scroll->maximum());
    // A new game clears it.
    m_app.mainWindow().NuovaPartita();
    QCOMPARE(table->rowCount(), 0);
}

void TestRegistro::reopenedBeforeTheOldIsDeleted()
{
    // Closed and chosen again in one go: the closed window is deleted only afterwards, and
    // the new one still follows the game.
    opened().close();
    Registro &window = opened();
    flushDeletes();
    press(window, Qt::Key_Space, QStringLiteral(" "));
    m_app.clock().advanceSeconds(3);
    press(window, Qt::Key_A, QStringLiteral("a"));
    QCOMPARE(window.Tabella()->model()->rowCount(), 1);
}

void TestRegistro::namesAndAnnouncement()
{
    Registro &window = opened();
    QTRY_COMPARE_WITH_TIMEOUT(lastAnnouncement(),
                              QStringLiteral("Tempi delle mosse, nessuna mossa registrata"),
                              SpeechTimeout);
    const QString names[]
        = {QStringLiteral("Salva CSV, Ctrl+S"), QStringLiteral("Tempi nel PGN, Ctrl+E"),
           QStringLiteral("Chiudi, Esc")};
    for (int i = 0; i < Registro::CommandCount; ++i)
        QCOMPARE(window.Comando(i)->accessibleName(), names[i]);
    QCOMPARE(window.Grafico()->accessibleName(), QStringLiteral("Grafico dei tempi"));

    press(window, Qt::Key_Space, QStringLiteral(" "));
    m_app.clock().advanceSeconds(7);
    press(window, Qt::Key_A, QStringLiteral("a"));
    m_app.clock().advanceSeconds(2);
    press(window, Qt::Key_M, QStringLiteral("m"));
    QCOMPARE(window.Grafico()->accessibleDescription(),
             QStringLiteral("Mosse più lunghe. Bianco: mossa 1, 7 secondi. Nero: mossa 1, 2 "
                            "secondi."));
    // Each cell is read with its column's name.
    const QAbstractItemModel *table = window.Tabella()->model();
    QCOMPARE(table->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Tempo usato"));
    QCOMPARE(table->index(0, 2).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Tempo usato"));
    QCOMPARE(table->index(0, 2).data().toString(), QStringLiteral("0.00.07"));

    // Opened again, it says how many moves it holds.
    window.close();
    flushDeletes();
    opened();
    QTRY_COMPARE_WITH_TIMEOUT(
        lastAnnouncement(), QStringLiteral("Tempi delle mosse, 2 mosse registrate"), SpeechTimeout);
}

void TestRegistro::wholeFileKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("name"); // relative to a fresh folder
    QTest::addColumn<int>("sizeLimit"); // the largest file the process may write; 0: none
    QTest::addColumn<bool>("written");
    QTest::newRow("a new file") << "tempi.csv" << 0 << true;
    QTest::newRow("over an earlier file") << "vecchio.csv" << 0 << true;
    QTest::newRow("a full disk keeps the earlier file") << "vecchio.csv" << 4096 << false;
    QTest::newRow("a folder that is not there") << "manca/tempi.csv" << 0 << false;
}

void TestRegistro::wholeFileKeepsTheEarlierFile()
{
    QFETCH(QString, name);
    QFETCH(int, sizeLimit);
    QFETCH(bool, written);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray earlier("Mossa;Giocatore\n1;Bianco\n");
    {
        QFile old(folder.filePath(QStringLiteral("vecchio.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
    }
    const QString path = folder.filePath(name);
    const QByteArray before = QFile::exists(path) ? earlier : QByteArray();
    const QByteArray bytes(64 * 1024, 'x');

    // A write past the size limit fails as on a full disk (EFBIG instead of a signal).
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit > 0) {
        rlimit limited = saved;
        limited.rlim_cur = static_cast<rlim_t>(sizeLimit);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    }
    const QString why = writeWholeFile(path, bytes);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(why.isEmpty(), written);
    QFile result(path);
    if (written || !before.isEmpty()) {
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), written ? bytes : before);
    } else {
        QVERIFY(!result.exists());
    }
    // Nothing is left beside it.
    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    left.removeAll(QStringLiteral("vecchio.csv"));
    left.removeAll(QFileInfo(path).fileName());
    QCOMPARE(left, QStringList());
}

QTEST_MAIN(TestRegistro)
#include "test_registro.moc"
