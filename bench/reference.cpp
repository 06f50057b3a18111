// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's yardstick: what any Qt clock of this shape costs. A main window of the
// clock's size with a menu bar, a status bar and two faces in 72-point digits; a 200 ms
// timer writes the steady clock's whole seconds into one face as a time, so it repaints
// once a second as a running face does.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <ctime>

namespace {

// The clock's window, frame aside, and the room its menu bar leaves for the faces.
constexpr int WindowWidth = 802;
constexpr int WindowHeight = 253;

QString bootTime()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto seconds = static_cast<long long>(now.tv_sec) % 36000;
    return QStringLiteral("%1.%2.%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QLabel *face(QWidget *parent, int left, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFont(QFont(QStringLiteral("Liberation Sans"), 72));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    label->setGeometry(left, 32, 329, 105);
    return label;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Reference"));
    for (const char *title : {"&Orologio", "&Impostazioni", "&?"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("Nuovo"));
        menu->addAction(QStringLiteral("Gioca"));
    }
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    QLabel *running = face(client, 24, bootTime());
    face(client, 448, QStringLiteral("0.05.00"));
    window.statusBar()->showMessage(QStringLiteral("Reference"));
    window.setFixedSize(WindowWidth, WindowHeight);

    QTimer timer;
    timer.setInterval(200);
    QObject::connect(&timer, &QTimer::timeout, running, [running] {
        running->setText(bootTime()); // an unchanged text repaints nothing
    });
    timer.start();
    window.show();
    return QApplication::exec();
}
