// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/form.h"

#include <QWidget>

class VelantoApp;

// The About dialog: the program's name and version, its credits, terms and history.
class Informazioni : public QWidget, public Form
{
    Q_OBJECT

public:
    explicit Informazioni(VelantoApp &app);

    void showForm() override;
    bool isFormVisible() const override;
    void dispose() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};
