// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainoptionsform.h"

// Holds the dialog's texts and choices in memory; a field index outside the array throws, and
// disposal is noted before the object deletes itself.
PlainOptionsForm::PlainOptionsForm(std::vector<std::string> *events) : m_events(events) { }

std::string PlainOptionsForm::fieldText(int index) const
{
    return m_fields.at(static_cast<std::size_t>(index));
}

void PlainOptionsForm::setFieldText(int index, const std::string &text)
{
    m_fields.at(static_cast<std::size_t>(index)) = text;
}

void PlainOptionsForm::dispose()
{
    if (m_events)
        m_events->push_back("dispose Impostazioni");
    delete this;
}
