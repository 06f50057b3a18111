// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/velantoapp.h"
#include "platform/displaycheck.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/systemlocale.h"
#include "platform/steadyclock.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Checked before the toolkit starts: without a display it would abort with a core dump.
    if (const auto message = missingDisplayMessage(DisplayEnvironment::fromProcess(argc, argv),
                                                   SystemDisplayProbe())) {
        std::fprintf(stderr, "%s\n", message->c_str());
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velanto"));
    QApplication::setApplicationVersion(QStringLiteral(VELANTO_VERSION_TEXT));
    // The application id: the installed desktop entry, icon and metainfo carry the same name,
    // so docks and Wayland compositors match the window to its launcher.
    QApplication::setDesktopFileName(QStringLiteral("org.velanto.Velanto"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/resources/velanto-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    setUpApplication();

    BootTimeClock clock;
    VelantoApp velanto(clock, VelantoApp::TickSource::Timer, systemLocaleConventions());
    QObject::connect(&velanto, &VelantoApp::ended, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    velanto.start();
    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
