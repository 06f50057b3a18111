// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/timecontrol.h"
#include "platform/form.h"

#include <string>

// The controls of the Options dialog `Impostazioni` as the rest of the clock reads them:
// the fifteen fields `Testo(0)` to `Testo(14)` (named by TimeControl::Field), the option buttons
// `Opzione(0)` to `Opzione(2)` and the check box `Controllo`. The real dialog answers from its
// widgets.
class OptionsForm : public Form
{
public:
    static constexpr int FieldCount = TimeControl::Delay + 1;
    static constexpr int OptionCount = 3;

    virtual std::string fieldText(int index) const = 0;
    virtual void setFieldText(int index, const std::string &text) = 0;

    virtual bool isOptionSelected(int index) const = 0;
    virtual void selectOption(int index) = 0; // clears the other two

    virtual int checkValue() const = 0; // 0 or 1
    virtual void setCheckValue(int value) = 0;
};
