// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "platform/qt/frameextents.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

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

// The frame of a window of the same kind already on the screen: the window manager gives
// windows alike the same frame.
std::optional<QMargins> frameOfWindowAlike(const QWidget *window)
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *other : windows) {
        if (other != window && other->isVisible() && fixedSize(other) == fixedSize(window)
            && !frameOf(other).isNull())
            return frameOf(other);
    }
    return std::nullopt;
}

// A window shown before its frame was known: once the window manager has framed it, its
// frame is centred if the guess was wrong. It gives up soon, so that a window the user
// moves later is never pulled back.
class LateCentring : public QObject
{
public:
    explicit LateCentring(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(GiveUpMilliseconds, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Move) {
            const QMargins frame = frameOf(m_window);
            if (!frame.isNull()) {
                FormWindow::centre(m_window, frame);
                deleteLater();
            }
        }
        return false;
    }

private:
    static constexpr int GiveUpMilliseconds = 3000;
    QWidget *m_window;
};

void placeFirstTime(QWidget *window)
{
    // A Wayland compositor places every window itself.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    if (!FrameExtents::windowManagerRunning()) {
        FormWindow::centre(window, QMargins());
        return;
    }
    if (const std::optional<QMargins> frame = FrameExtents::announced(window)) {
        FormWindow::centre(window, *frame);
        return;
    }
    FormWindow::centre(window, frameOfWindowAlike(window).value_or(QMargins()));
    new LateCentring(window);
}

} // namespace

namespace FormWindow {

void prepare(QWidget *window)
{
    window->adjustSize();
    if (FrameExtents::windowManagerRunning())
        FrameExtents::request(window);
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
    if (!window->property("velantoPlaced").toBool()) {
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
