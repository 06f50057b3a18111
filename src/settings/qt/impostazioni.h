// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/optionscommand.h"
#include "platform/qt/formwidget.h"
#include "settings/optionsform.h"

#include <array>

class LabelControl;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Options dialog: the time control, its fields and the side flag. Its controls are the
// live settings every reader of the clock consults; OK stores them, places the faces by the
// side flag, names the Shortcuts dialog's colour selectors and offers a new game.
class Impostazioni : public FormWidget<OptionsForm>, private OptionsDialogPrompts
{
    Q_OBJECT

public:
    static constexpr int LabelCount = 21;
    static constexpr int LineCount = 3;

    explicit Impostazioni(OptionsDialogHost &host);

    std::string fieldText(int index) const override;
    void setFieldText(int index, const std::string &text) override;
    bool isOptionSelected(int index) const override;
    void selectOption(int index) override;
    int checkValue() const override;
    void setCheckValue(int value) override;

private:
    void createControls();
    void fitFont();
    void createTabOrder();
    void describeControls();

    // The Click event of the button array: 0 is OK, 1 is Annulla.
    void comandoClick(int index);

    // OptionsDialogPrompts
    void refuseField(int field) override;
    bool confirmNewGame() override;

    OptionsDialogHost &m_host;
    std::array<LabelControl *, LabelCount> m_labels {};
    std::array<QLineEdit *, FieldCount> m_fields {};
    std::array<QRadioButton *, OptionCount> m_options {};
    QCheckBox *m_check = nullptr;
    std::array<QWidget *, LineCount> m_lines {};
    std::array<QPushButton *, 2> m_buttons {};
};
