// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainmainwindow.h"

#include "platform/mainwindowlabels.h"

#include <stdexcept>

// Keeps the main window's state in memory: the session it owns writes through the display and
// controls interfaces, and the getters read the values back. Most setters store the value and then
// append a line to m_writes. Load and Unload pass to the host, which is held by reference and must
// outlive the window.
PlainMainWindow::PlainMainWindow(const ClockSessionContext &context, MainWindowHost &host,
                                 std::vector<std::string> *events)
    : m_host(host), m_session(context, *this, *this), m_events(events)
{
    // The display fields are declared after m_session, so they do not exist yet while it is
    // constructed; its constructor may keep the references but must not write through them.
    m_session.setSpeechListener(this);
}

std::string PlainMainWindow::slotCaption(int label) const
{
    if (label == MainWindowLabel::OptionsSlot)
        return m_optionsSlot;
    if (label == MainWindowLabel::ShortcutsSlot)
        return m_shortcutsSlot;
    throw std::out_of_range("no slot label");
}

void PlainMainWindow::setSlotCaption(int label, const std::string &text)
{
    if (label == MainWindowLabel::OptionsSlot)
        m_optionsSlot = text;
    else if (label == MainWindowLabel::ShortcutsSlot)
        m_shortcutsSlot = text;
    else
        throw std::out_of_range("no slot label");
}

void PlainMainWindow::dispose()
{
    if (m_events)
        m_events->push_back("dispose Orologio");
    // Must come last, since no member may be touched afterwards; the window has to be on the heap
    // with no other owner left to delete it.
    delete this;
}

void PlainMainWindow::setFaceLeft(int face, int leftTwips)
{
    // A negative face turns into a huge index, so at() throws for it as it does for 2, before a
    // write is noted.
    m_faceLeft.at(index(face)) = leftTwips;
    m_writes.push_back("left " + std::to_string(face) + ' ' + std::to_string(leftTwips));
}

void PlainMainWindow::setFaceText(Side side, const std::string &text)
{
    m_faceText.at(sideIndex(side)) = text;
    m_writes.push_back("text " + std::to_string(sideIndex(side)) + ' ' + text);
}

void PlainMainWindow::setFaceWords(Side side, const std::string &words)
{
    m_faceWords.at(sideIndex(side)) = words;
}

void PlainMainWindow::setFaceBackColor(Side side, OleColor color)
{
    m_faceBack.at(sideIndex(side)) = color;
    m_writes.push_back("back " + std::to_string(sideIndex(side)) + ' ' + color.text());
}

void PlainMainWindow::setFaceForeColor(Side side, OleColor color)
{
    m_faceFore.at(sideIndex(side)) = color;
    m_writes.push_back("fore " + std::to_string(sideIndex(side)) + ' ' + color.text());
}

void PlainMainWindow::setMoveNumberText(const std::string &text)
{
    m_moveNumberText = text;
    // Noted even when the text is unchanged: setting "2" twice leaves two "move 2" entries.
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
