// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's yardstick: a bare main window whose one label shows the steady clock's
// whole seconds, written by a 200 ms timer, so it repaints once a second as a running
// face does.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <ctime>

namespace {

QString bootSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return QString::number(static_cast<qint64>(now.tv_sec));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    auto *label = new QLabel(bootSeconds(), &window);
    window.setCentralWidget(label);
    QTimer timer;
    timer.setInterval(200);
    QObject::connect(&timer, &QTimer::timeout, label, [label] { label->setText(bootSeconds()); });
    timer.start();
    window.show();
    return QApplication::exec();
}
