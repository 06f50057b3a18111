// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainshortcutsform.h"

// Holds key colours and captions in fixed arrays behind bounds-checked access, and logs its
// disposal to a list it doesn't own; key 57 is set after the fill, which would otherwise overwrite
// it.
PlainShortcutsForm::PlainShortcutsForm(std::vector<std::string> *events) : m_events(events)
{
    m_colors.fill(BuiltInColor);
    m_colors[57] = Colors::Green;
}

OleColor PlainShortcutsForm::keyBackColor(int index) const
{
    // A negative index becomes a huge size_t, so at() throws std::out_of_range.
    return m_colors.at(static_cast<std::size_t>(index));
}

void PlainShortcutsForm::setKeyBackColor(int index, OleColor color)
{
    m_colors.at(static_cast<std::size_t>(index)) = color;
}

std::string PlainShortcutsForm::selectorCaption(int index) const
{
    return m_captions.at(static_cast<std::size_t>(index));
}

void PlainShortcutsForm::setSelectorCaption(int index, const std::string &caption)
{
    m_captions.at(static_cast<std::size_t>(index)) = caption;
}

void PlainShortcutsForm::dispose()
{
    if (m_events)
        m_events->push_back("dispose Scorciatoie");
    // Needs an object made with new; m_events is used first because no member may be touched
    // afterwards.
    delete this;
}
