// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/optionsform.h"

#include <array>
#include <string>
#include <vector>

// The Options dialog's controls without a window: fifteen texts, one group of three option
// buttons, the check box and whether the dialog is shown.
class PlainOptionsForm final : public OptionsForm
{
public:
    explicit PlainOptionsForm(std::vector<std::string> *events = nullptr);

    std::string fieldText(int index) const override;
    void setFieldText(int index, const std::string &text) override;

    bool isOptionSelected(int index) const override { return m_selected == index; }
    void selectOption(int index) override { m_selected = index; }
    // No button selected, a state the real dialog never shows but the readers still test.
    void clearOptions() { m_selected = -1; }

    int checkValue() const override { return m_check; }
    void setCheckValue(int value) override { m_check = value; }

    void showForm() override { m_visible = true; }
    bool isFormVisible() const override { return m_visible; }
    void dispose() override;

private:
    std::array<std::string, FieldCount> m_fields {};
    int m_selected = -1;
    int m_check = 0;
    bool m_visible = false;
    std::vector<std::string> *m_events;
};
