// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/velantoapp.h"
#include "desktop/accessibilitystatus.h"
#include "desktop/screenreaderwatch.h"
#include "platform/displaycheck.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/systemlocale.h"
#include "platform/steadyclock.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cstdio>

namespace {

// The window icon at each size a desktop shows a window's own icon at, from the raw pixels
// built into the program: nothing is decoded, and no image plugin is loaded to tell what
// the data is.
QIcon windowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        const QResource pixels(QStringLiteral(":/resources/velanto-%1.rgba").arg(size));
        const QByteArray data = pixels.uncompressedData();
        if (data.size() != qsizetype {size} * size * 4)
            continue;
        const QImage image(reinterpret_cast<const uchar *>(data.constData()), size, size, size * 4,
                           QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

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
    QApplication::setWindowIcon(windowIcon());
    setUpApplication();
    // The screen reader hears the clock whenever it starts, before the clock or after it.
    AccessibilityStatus accessibilityStatus;
    // A screen reader started again mid-game (it crashed, or was restarted) hears where the
    // game stands without a key.
    ScreenReaderWatch screenReaders(accessibilityStatus);

    BootTimeClock clock;
    VelantoApp velanto(clock, VelantoApp::TickSource::Timer, systemLocaleConventions());
    QObject::connect(&velanto, &VelantoApp::ended, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&screenReaders, &ScreenReaderWatch::readerStarted, &velanto,
                     &VelantoApp::screenReaderStarted);
    QObject::connect(&velanto, &VelantoApp::orientationComing, &screenReaders,
                     &ScreenReaderWatch::told);
    velanto.start();
    const int status = QApplication::exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
