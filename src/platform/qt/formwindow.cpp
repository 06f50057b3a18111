// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "platform/qt/frameextents.h"
#include "platform/qt/windowsystem.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>

namespace {

bool fixedSize(const QWidget *window)
{
    return window->minimumSize() == window->maximumSize();
}

QMargins frameOf(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The best guess at a frame not announced yet: that of a window of the same kind already on
// the screen, since a window manager gives windows alike the same frame, or else that of
// any window it has framed.
QMargins guessedFrame(const QWidget *window)
{
    std::optional<QMargins> guess;
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other == window || !other->isVisible() || frameOf(other).isNull())
            continue;
        if (fixedSize(other) == fixedSize(window))
            return frameOf(other);
        guess = frameOf(other);
    }
    return guess.value_or(QMargins());
}

// Another window of the program in full screen, if one is.
QWidget *fullScreenWindow(const QWidget *window)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *other : windows) {
        if (other != window && other->isVisible() && other->isFullScreen())
            return other;
    }
    return nullptr;
}

void placeFirstTime(QWidget *window)
{
    // A Wayland compositor places every window itself.
    if (WindowSystem::isWayland())
        return;
    if (!FrameExtents::windowManagerRunning()) {
        FormWindow::centre(window, QMargins());
        return;
    }
    if (const std::optional<QMargins> frame = FrameExtents::announced(window)) {
        FormWindow::centre(window, *frame);
        return;
    }
    // Shown before the window manager has answered: the frame is guessed, and the window
    // is moved once, as soon as the real frame is announced. The watch gives up soon, so
    // that a window the user has moved is never pulled back.
    FormWindow::centre(window, guessedFrame(window));
    FrameExtents::onAnnounced(
        window, 3000, [window](const QMargins &frame) { FormWindow::centre(window, frame); });
}

// A window opened over the clock in full screen belongs to it, so that the window manager
// keeps it above, and is centred on that screen, where the player looks.
void placeAbove(QWidget *window, QWidget *fullScreen)
{
    window->setProperty("velantoPlaced", true);
    window->adjustSize();
    window->winId();
    if (QWindow *handle = window->windowHandle())
        handle->setTransientParent(fullScreen->windowHandle());
    window->setScreen(fullScreen->screen());
    placeFirstTime(window);
}

} // namespace

namespace FormWindow {

void prepare(QWidget *window)
{
    window->adjustSize();
    if (FrameExtents::windowManagerRunning())
        FrameExtents::request(window);
}

void whenFrameKnown(QWidget *window, int patienceMs, std::function<void()> ready)
{
    if (WindowSystem::isWayland() || !FrameExtents::windowManagerRunning()
        || FrameExtents::announced(window)) {
        ready();
        return;
    }
    // Whichever comes first, the announcement or the end of patience, calls back; the
    // other finds nothing left to call.
    auto pending = std::make_shared<std::function<void()>>(std::move(ready));
    auto callOnce = [pending] {
        if (*pending) {
            const std::function<void()> call = std::move(*pending);
            *pending = nullptr;
            call();
        }
    };
    FrameExtents::onAnnounced(window, patienceMs, [callOnce](const QMargins &) { callOnce(); });
    QTimer::singleShot(patienceMs, window, callOnce);
}

void centre(QWidget *window, const QMargins &frame)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect outer = QRect(QPoint(), window->size()).marginsAdded(frame);
    outer.moveCenter(screen->availableGeometry().center());
    // Placed by its client area, which the window manager frames where it stands: Qt's own
    // idea of the frame, unknown until the window manager has framed the window, stays out.
    const QRect client = outer.marginsRemoved(frame);
    if (client != window->geometry())
        window->setGeometry(client);
}

void show(QWidget *window)
{
    if (QWidget *fullScreen = fullScreenWindow(window)) {
        placeAbove(window, fullScreen);
    } else if (!window->property("velantoPlaced").toBool()) {
        window->setProperty("velantoPlaced", true);
        window->adjustSize();
        placeFirstTime(window);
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
