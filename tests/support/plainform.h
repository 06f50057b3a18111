// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/form.h"

#include <string>
#include <vector>

// A window with no controls, such as the About dialog, for lifecycle tests: it only knows
// whether it is shown and notes its disposal in a shared event list.
class PlainForm final : public Form
{
public:
    explicit PlainForm(std::string name = "Form", std::vector<std::string> *events = nullptr);

    void showForm() override { m_visible = true; }
    bool isFormVisible() const override { return m_visible; }
    void dispose() override;

private:
    std::string m_name;
    std::vector<std::string> *m_events;
    bool m_visible = false;
};
