// SPDX-License-Identifier: GPL-3.0-or-later
// The check that a graphical display answers before the toolkit is started.

#include "platform/displaycheck.h"

#include <QTemporaryDir>
#include <QTest>

#include <set>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Answers for the displays a row names as alive; records what was asked.
class ScriptedProbe final : public DisplayProbe
{
public:
    std::set<std::string> alive;
    mutable std::set<std::string> asked;

    bool x11Reachable(const std::string &display) const override
    {
        asked.insert(display);
        return alive.count(display) > 0;
    }
    // What arrives is the finished socket path, so a row that wants a live session lists
    // "/run/user/1000/wayland-0" and not the bare "wayland-0"; joining directory and name is left
    // to missingDisplayMessage.
    bool waylandReachable(const std::string &socketPath) const override
    {
        asked.insert(socketPath);
        return alive.count(socketPath) > 0;
    }
};

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data": the latter fills a table first,
// then the test runs once for each row. systemProbe has no table and runs once.
class TestDisplayCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void message_data();
    void message();
    void namedPlatform_data();
    void namedPlatform();
    void platformArgument_data();
    void platformArgument();
    void systemProbe();
};

void TestDisplayCheck::message_data()
{
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("runtimeDirectory");
    QTest::addColumn<QStringList>("alive");
    QTest::addColumn<QString>("expected"); // empty: the program starts

    const QString none = QStringLiteral(
        "Velanto non trova uno schermo grafico: non è indicato né un display X11 (DISPLAY) né "
        "una sessione Wayland (WAYLAND_DISPLAY).");
    const QString lost = QStringLiteral("Velanto non riesce a raggiungere lo schermo grafico: ");

    // A runtime directory by itself names no session. With no platform chosen, "wayland-0" is not
    // assumed either, unlike in the rows of namedPlatform_data that ask for Wayland.
    QTest::newRow("nothing named") << ""
                                   << ""
                                   << "/run/user/1000" << QStringList() << none;
    QTest::newRow("X11 answers") << ":0"
                                 << ""
                                 << "" << QStringList {":0"} << "";
    QTest::newRow("X11 named, no server")
        << ":99"
        << ""
        << "" << QStringList() << lost + "il display X11 \":99\" non risponde.";
    // The socket path is the runtime directory, a slash and the name: "/run/user/1000" and
    // "wayland-0" give "/run/user/1000/wayland-0", the one string the probe answers for.
    QTest::newRow("Wayland answers in the runtime directory")
        << ""
        << "wayland-0"
        << "/run/user/1000" << QStringList {"/run/user/1000/wayland-0"} << "";
    // A name that is already a full path is taken as it stands; joined to the runtime directory it
    // would miss the entry in alive and the row would fail.
    QTest::newRow("Wayland socket by its full path")
        << ""
        << "/tmp/w/wayland-1"
        << "/run/user/1000" << QStringList {"/tmp/w/wayland-1"} << "";
    // With no directory to join the name to, the session counts as one that does not answer, not
    // as one that was not named, and the message quotes the bare name.
    QTest::newRow("Wayland name without a runtime directory")
        << ""
        << "wayland-0"
        << "" << QStringList() << lost + "la sessione Wayland \"wayland-0\" non risponde.";
    QTest::newRow("X11 gone, Wayland answers")
        << ":99"
        << "wayland-0"
        << "/run/user/1000" << QStringList {"/run/user/1000/wayland-0"} << "";
    // Two failures make one sentence, joined by " e ", with X11 before Wayland. The "wayland;xcb"
    // row in namedPlatform_data expects the reverse, following the order of its list.
    QTest::newRow("both named, neither answers") << ":99"
                                                 << "wayland-0"
                                                 << "/run/user/1000" << QStringList()
                                                 << lost
            + "il display X11 \":99\" non risponde e la sessione Wayland \"wayland-0\" "
              "non risponde.";
}

void TestDisplayCheck::message()
{
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(QString, runtimeDirectory);
    QFETCH(QStringList, alive);
    QFETCH(QString, expected);

    DisplayEnvironment environment;
    environment.x11Display = x11.toStdString();
    environment.waylandDisplay = wayland.toStdString();
    environment.runtimeDirectory = runtimeDirectory.toStdString();
    ScriptedProbe probe;
    for (const QString &name : alive)
        probe.alive.insert(name.toStdString());

    // When a display answers there is no message; value_or turns that into an empty string, which
    // is how the rows write a normal start.
    const auto message = missingDisplayMessage(environment, probe);
    QCOMPARE(QString::fromStdString(message.value_or(std::string())), expected);
}

void TestDisplayCheck::namedPlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("x11");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QStringList>("alive");
    QTest::addColumn<QString>("expected"); // empty: the program starts

    // The bracket stays open for the rows to finish. A platform from the environment is quoted as
    // "QT_QPA_PLATFORM=xcb", with an equals sign, and one from the command line as "-platform
    // xcb:nograb", with a space, so the user sees where the choice came from.
    const QString missing = QStringLiteral("Velanto non trova lo schermo grafico chiesto (");
    const QString lost
        = QStringLiteral("Velanto non riesce a raggiungere lo schermo grafico chiesto (");
    const QStringList none;

    // Platforms that need no display of ours are the toolkit's business, even with nothing
    // named or alive.
    for (const char *platform : {"offscreen", "minimal", "vnc", "xcb;offscreen"})
        QTest::addRow("%s is left to the toolkit", platform) << platform << "QT_QPA_PLATFORM"
                                                             << ""
                                                             << "" << none << "";

    QTest::newRow("xcb, nothing named")
        << "xcb"
        << "QT_QPA_PLATFORM"
        << ""
        << "" << none << missing + "QT_QPA_PLATFORM=xcb): non è indicato un display X11 (DISPLAY).";
    QTest::newRow("xcb, no server")
        << "xcb"
        << "QT_QPA_PLATFORM"
        << ":99"
        << "" << none << lost + "QT_QPA_PLATFORM=xcb): il display X11 \":99\" non risponde.";
    QTest::newRow("xcb answers") << "xcb"
                                 << "QT_QPA_PLATFORM"
                                 << ":0"
                                 << "" << QStringList {":0"} << "";
    // The part after the colon is plugin options: the platform is still recognised as xcb, while
    // the message quotes the whole value.
    QTest::newRow("xcb with plugin options, by argument")
        << "xcb:nograb"
        << "-platform"
        << ":99"
        << "" << none << lost + "-platform xcb:nograb): il display X11 \":99\" non risponde.";
    // Asked for X11, a live Wayland session does not help, nor the other way round.
    QTest::newRow("xcb on a Wayland-only session")
        << "xcb"
        << "QT_QPA_PLATFORM"
        << ""
        << "wayland-0" << QStringList {"/run/user/1000/wayland-0"}
        << missing + "QT_QPA_PLATFORM=xcb): non è indicato un display X11 (DISPLAY).";
    // Nothing names a session, yet the message is the one for a display that does not answer:
    // choosing Wayland makes "wayland-0" the name to try, so there is no "not named" case as with
    // xcb.
    QTest::newRow("wayland on an X11-only session")
        << "wayland"
        << "QT_QPA_PLATFORM"
        << ":0"
        << "" << QStringList {":0"}
        << lost + "QT_QPA_PLATFORM=wayland): la sessione Wayland \"wayland-0\" non risponde.";
    QTest::newRow("wayland takes wayland-0 when nothing is named")
        << "wayland"
        << "QT_QPA_PLATFORM"
        << ""
        << "" << QStringList {"/run/user/1000/wayland-0"} << "";
    QTest::newRow("wayland-egl, named socket gone")
        << "wayland-egl"
        << "-platform"
        << ""
        << "wayland-1" << none
        << lost + "-platform wayland-egl): la sessione Wayland \"wayland-1\" non risponde.";
    // A semicolon separates alternatives, and one that works is enough. "xcb;offscreen" above
    // passes in the same way, through an alternative that needs no display.
    QTest::newRow("wayland;xcb falls back to a live X11") << "wayland;xcb"
                                                          << "QT_QPA_PLATFORM"
                                                          << ":0"
                                                          << "" << QStringList {":0"} << "";
    QTest::newRow("wayland;xcb, neither there") << "wayland;xcb"
                                                << "QT_QPA_PLATFORM"
                                                << ":99"
                                                << "" << none
                                                << lost
            + "QT_QPA_PLATFORM=wayland;xcb): la sessione Wayland \"wayland-0\" non risponde e "
              "il display X11 \":99\" non risponde.";
}

void TestDisplayCheck::namedPlatform()
{
    QFETCH(QString, platform);
    QFETCH(QString, source);
    QFETCH(QString, x11);
    QFETCH(QString, wayland);
    QFETCH(QStringList, alive);
    QFETCH(QString, expected);

    DisplayEnvironment environment;
    environment.platform = platform.toStdString();
    environment.platformSource = source.toStdString();
    environment.x11Display = x11.toStdString();
    environment.waylandDisplay = wayland.toStdString();
    // The live paths in the rows are written out against this directory, so changing it here means
    // changing them too.
    environment.runtimeDirectory = "/run/user/1000";
    ScriptedProbe probe;
    for (const QString &name : alive)
        probe.alive.insert(name.toStdString());

    const auto message = missingDisplayMessage(environment, probe);
    QCOMPARE(QString::fromStdString(message.value_or(std::string())), expected);
}

void TestDisplayCheck::platformArgument_data()
{
    QTest::addColumn<QString>("variable"); // QT_QPA_PLATFORM, unset when empty
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("x11");

    QTest::newRow("nothing chosen") << "" << QStringList() << ""
                                    << ""
                                    << ":5";
    QTest::newRow("the variable") << "wayland" << QStringList() << "wayland"
                                  << "QT_QPA_PLATFORM"
                                  << ":5";
    QTest::newRow("-platform offscreen")
        << "" << QStringList {"-platform", "offscreen"} << "offscreen"
        << "-platform"
        << ":5";
    // The command line beats the variable, and the two-dash spelling is reported as "-platform",
    // so the source has one form for both.
    QTest::newRow("--platform wins over the variable")
        << "xcb" << QStringList {"--platform", "wayland"} << "wayland"
        << "-platform"
        << ":5";
    // The option is last in argv, so there is no value to take, and platform and source both stay
    // empty.
    QTest::newRow("-platform without a value is ignored") << "" << QStringList {"-platform"} << ""
                                                          << ""
                                                          << ":5";
    QTest::newRow("-display names the X11 display") << "" << QStringList {"-display", ":7"} << ""
                                                    << ""
                                                    << ":7";
    QTest::newRow("the program's name is not an argument") << "" << QStringList {"x"} << ""
                                                           << ""
                                                           << ":5";
}

void TestDisplayCheck::platformArgument()
{
    QFETCH(QString, variable);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, source);
    QFETCH(QString, x11);

    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":5");
    if (variable.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", variable.toUtf8());
    std::vector<QByteArray> storage {"velanto"};
    for (const QString &argument : arguments)
        storage.push_back(argument.toUtf8());
    // The pointers are taken after storage has its final size, and through a reference: data() on
    // a copy would point into a buffer gone at the end of the loop step.
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // argv ends in a null that is not counted: "--platform wayland" gives a count of 3 and four
    // entries in argv.
    argv.push_back(nullptr);
    const auto environment
        = DisplayEnvironment::fromProcess(static_cast<int>(storage.size()), argv.data());
    // Tidied up before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would carry the row's settings into what runs next.
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("DISPLAY", oldDisplay);
    QCOMPARE(QString::fromStdString(environment.platform), platform);
    QCOMPARE(QString::fromStdString(environment.platformSource), source);
    QCOMPARE(QString::fromStdString(environment.x11Display), x11);
}

void TestDisplayCheck::systemProbe()
{
    const SystemDisplayProbe probe;
    // A fresh directory keeps the path clear of a live session's socket, and its destructor
    // removes the socket file, which close() leaves behind.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const std::string path = directory.filePath(QStringLiteral("wayland-test")).toStdString();
    QVERIFY(!probe.waylandReachable(path));

    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path has to fit sun_path, since snprintf cuts what does not, and the socket would then
    // have another name than the one probed.
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    QCOMPARE(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    // The kernel completes a connection to a listening Unix socket by itself, up to the backlog,
    // so a client can connect without an accept() or a second thread here.
    QCOMPARE(listen(listener, 1), 0);
    QVERIFY(probe.waylandReachable(path));
    close(listener);

    // No X server listens on so high a display number.
    QVERIFY(!probe.x11Reachable(":65500"));
}

// Starts a QCoreApplication, so the test runs on a machine with no display. The moc file is
// included below because the Q_OBJECT class is declared in this .cpp and its generated code needs
// to see it.
QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "test_displaycheck.moc"
