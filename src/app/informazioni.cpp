// SPDX-License-Identifier: GPL-3.0-or-later
#include "informazioni.h"

#include "app/velantoapp.h"
#include "platform/qt/formwindow.h"

#include <QCloseEvent>

// Passes show and dispose on to FormWindow for a plain titled window. A close event is accepted
// first and then turned into an unload request, so closing the window also unloads the form.
Informazioni::Informazioni(VelantoApp &)
{
    setObjectName(QStringLiteral("Informazioni"));
    setWindowTitle(QStringLiteral("Informazioni su Velanto 3.0"));
}

void Informazioni::showForm()
{
    FormWindow::show(this);
}

bool Informazioni::isFormVisible() const
{
    return isVisible();
}

void Informazioni::dispose()
{
    FormWindow::dispose(this);
}

void Informazioni::closeEvent(QCloseEvent *event)
{
    event->accept();
    requestUnload();
}
