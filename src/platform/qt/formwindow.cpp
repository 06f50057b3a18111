// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace FormWindow {

void centre(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(available.center());
    window->move(frame.topLeft());
}

void show(QWidget *window)
{
    if (!window->property("velantoPlaced").toBool()) {
        window->setProperty("velantoPlaced", true);
        window->adjustSize();
        centre(window);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void dispose(QWidget *window)
{
    window->hide();
    window->deleteLater();
}

} // namespace FormWindow
