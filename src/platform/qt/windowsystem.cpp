// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsystem.h"

#include <QGuiApplication>

namespace WindowSystem {

Kind current()
{
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb"))
        return Kind::X11;
    // wayland, wayland-egl, wayland-brcm, ...
    if (name.startsWith(QLatin1String("wayland")))
        return Kind::Wayland;
    return Kind::Other;
}

// The connection still belongs to Qt, so a caller may use it but must not close it.
xcb_connection_t *x11Connection()
{
    if (current() != Kind::X11)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt gives a null interface when the running platform plugin does not offer it, and that null
    // is passed on.
    return x11 ? x11->connection() : nullptr;
}

} // namespace WindowSystem
