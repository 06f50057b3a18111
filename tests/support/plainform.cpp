// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainform.h"

// Notes its disposal in the caller's event list, then deletes itself, so it must be
// heap-allocated.
PlainForm::PlainForm(std::string name, std::vector<std::string> *events)
    : m_name(std::move(name)), m_events(events)
{
}

void PlainForm::dispose()
{
    if (m_events)
        m_events->push_back("dispose " + m_name);
    delete this;
}
