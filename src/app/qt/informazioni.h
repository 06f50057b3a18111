// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/form.h"
#include "platform/qt/formwidget.h"

#include <array>

class LabelControl;
class QPushButton;

// The About dialog: the program's name and version, who made it and for whom, the terms
// of use and the version history. It holds no state; each showing builds it anew.
class Informazioni : public FormWidget<Form>
{
    Q_OBJECT

public:
    static constexpr int LabelCount = 3;

    Informazioni();

    // The Click event of the OK button.
    void Command1Click();

    LabelControl *Etichetta(int index) const { return m_labels[static_cast<std::size_t>(index)]; }
    QPushButton *Command1() const { return m_command1; }

    QSize sizeHint() const override;

private:
    void createControls();

    std::array<LabelControl *, LabelCount> m_labels {};
    QPushButton *m_command1 = nullptr;
};
