// SPDX-License-Identifier: GPL-3.0-or-later
#include "enterpress.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The button is pressed as Enter is let go, as Space presses it: the press and the release
// both reach the button, before a window the click closes goes away. (A screen reader's
// bridge holds each key event until the reader has seen it; one for a control that went
// away in the meantime would be lost.)
class EnterPress : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isEnter(key))
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        if (event->type() == QEvent::KeyPress) {
            if (!button->isEnabled())
                return false;
            if (!key->isAutoRepeat())
                m_pressed = button;
            return true;
        }
        // An auto-repeated Enter held down presses once, when it is let go.
        if (key->isAutoRepeat() || m_pressed != button)
            return m_pressed == button;
        m_pressed = nullptr;
        if (button->isEnabled())
            button->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_pressed;
};

} // namespace

void pressOnEnter(QAbstractButton *button)
{
    static auto *const filter = new EnterPress(QCoreApplication::instance());
    button->installEventFilter(filter);
}
