// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/formwindow.h"

#include <QCloseEvent>
#include <QWidget>

// A dialog of the clock: a parentless top-level widget that is also the Form its lifecycle
// knows, with the controls interface `Controls` on top. Its close box unloads it, which runs
// its Unload handler and nothing else.
template<class Controls>
class FormWidget : public QWidget, public Controls
{
public:
    void showForm() override { FormWindow::show(this); }
    bool isFormVisible() const override { return isVisible(); }
    void dispose() override { FormWindow::dispose(this); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        this->requestUnload();
    }
};
