// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/optionsform.h"

#include <QWidget>

#include <array>

// Presents a Qt widget through the OptionsForm interface, so callers read and set the time-control
// fields by index without touching widget types.
class QCheckBox;
class QLineEdit;
class QRadioButton;
class VelantoApp;

// The Options dialog: the time control, its fields and the side flag.
class Impostazioni : public QWidget, public OptionsForm
{
    Q_OBJECT

public:
    explicit Impostazioni(VelantoApp &app);

    std::string fieldText(int index) const override;
    void setFieldText(int index, const std::string &text) override;
    bool isOptionSelected(int index) const override;
    void selectOption(int index) override;
    int checkValue() const override;
    void setCheckValue(int value) override;

    void showForm() override;
    bool isFormVisible() const override;
    void dispose() override;

private:
    VelantoApp &m_app;
    // Indexed by field number. FieldCount is TimeControl::Delay + 1, so the delay takes the last
    // slot; each pointer is null until a control is assigned.
    std::array<QLineEdit *, FieldCount> m_fields {};
    std::array<QRadioButton *, OptionCount> m_options {};
    QCheckBox *m_check = nullptr;
};
