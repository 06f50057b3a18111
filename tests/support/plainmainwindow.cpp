// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainmainwindow.h"

#include "keyboard/keysides.h"
#include "settings/settingsmodel.h"

#include <stdexcept>

PlainMainWindow::PlainMainWindow(const SteadyClock &clock, SettingsModel &settings, KeySides &sides,
                                 SignalSlots &slots, LocaleConventions locale,
                                 std::vector<std::string> *events)
    : m_engine(clock, settings, *this, slots, std::move(locale)),
      m_dispatch(m_CodiciTasti, sides, settings, m_engine), m_events(events)
{
}

std::string PlainMainWindow::slotCaption(int label) const
{
    if (label == 8)
        return m_optionsSlot;
    if (label == 9)
        return m_shortcutsSlot;
    throw std::out_of_range("no slot label");
}

void PlainMainWindow::setSlotCaption(int label, const std::string &text)
{
    if (label == 8)
        m_optionsSlot = text;
    else if (label == 9)
        m_shortcutsSlot = text;
    else
        throw std::out_of_range("no slot label");
}

void PlainMainWindow::dispose()
{
    if (m_events)
        m_events->push_back("dispose Orologio");
    delete this;
}

void PlainMainWindow::setFaceText(int face, const std::string &text)
{
    m_faceText.at(index(face)) = text;
    m_writes.push_back("text " + std::to_string(face) + ' ' + text);
}

void PlainMainWindow::setFaceWords(int face, const std::string &words)
{
    m_faceWords.at(index(face)) = words;
}

void PlainMainWindow::setFaceBackColor(int face, OleColor color)
{
    m_faceBack.at(index(face)) = color;
    m_writes.push_back("back " + std::to_string(face) + ' ' + color.text());
}

void PlainMainWindow::setFaceForeColor(int face, OleColor color)
{
    m_faceFore.at(index(face)) = color;
    m_writes.push_back("fore " + std::to_string(face) + ' ' + color.text());
}

void PlainMainWindow::setMoveNumberText(const std::string &text)
{
    m_moveNumberText = text;
    m_writes.push_back("move " + text);
}

void PlainMainWindow::setRunStopCaption(const std::string &text)
{
    m_runStopCaption = text;
    m_writes.push_back("button " + text);
}

void PlainMainWindow::setPauseMenuCaption(const std::string &text)
{
    m_pauseMenuCaption = text;
    m_writes.push_back("menu " + text);
}

void PlainMainWindow::setStatusText(const std::string &text)
{
    m_statusText = text;
    m_writes.push_back("status " + text);
}
