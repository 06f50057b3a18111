// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/clocksession.h"
#include "app/mainwindowform.h"
#include "app/mainwindowhost.h"
#include "engine/clockdisplay.h"
#include "platform/form.h"
#include "platform/mainwindowcontrols.h"

#include <array>
#include <string>
#include <vector>

// The main window without widgets. Like the real one it holds the clock session (the
// clock, the key table and the dispatch) and keeps the two signal slots as captions; it
// holds every display item the clock writes, starting from the built-in values, and notes
// each write in order so a test can tell a rewrite from a value that was left alone.
class PlainMainWindow final : public MainWindowForm,
                              public ClockDisplay,
                              public MainWindowControls,
                              public SpeechListener
{
public:
    PlainMainWindow(const ClockSessionContext &context, MainWindowHost &host,
                    std::vector<std::string> *events = nullptr);

    ClockSession &session() override { return m_session; }
    // Start-up and shut-down, run by the program around it.
    void Load() override { m_host.startUp(m_session); }
    void Unload() override { m_host.shutDown(); }
    ClockState state() const { return m_session.state(); }
    const CodiciTasti &codiciTasti() const { return m_session.codiciTasti(); }

    const std::string &faceText(int face) const { return m_faceText.at(index(face)); }
    // The words a screen reader is given; not noted among the writes.
    const std::string &faceWords(int face) const { return m_faceWords.at(index(face)); }
    OleColor faceBackColor(int face) const { return m_faceBack.at(index(face)); }
    OleColor faceForeColor(int face) const { return m_faceFore.at(index(face)); }
    const std::string &moveNumberText() const { return m_moveNumberText; }
    const std::string &runStopCaption() const { return m_runStopCaption; }
    const std::string &pauseMenuCaption() const { return m_pauseMenuCaption; }
    const std::string &statusText() const { return m_statusText; }
    // Where the Options dialog's OK put each face, in twips; the built-in places to begin.
    int faceLeft(int face) const { return m_faceLeft.at(index(face)); }

    // "text 0 0.04.59", "back 1 &H00FFFFFF&", "fore 0 &H000000FF&", "move 2",
    // "button STOP", "menu Stop", "status Tempo!", "left 0 6720"
    const std::vector<std::string> &writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

    // What the clock said, in order, as to a screen reader that always listens.
    const std::vector<SpeechMessage> &said() const { return m_said; }
    void clearSaid() { m_said.clear(); }
    bool listening() const override { return true; }
    void say(const SpeechMessage &message) override { m_said.push_back(message); }

    std::string slotCaption(int label) const override;
    void setSlotCaption(int label, const std::string &text) override;

    // Form
    void showForm() override { m_visible = true; }
    bool isFormVisible() const override { return m_visible; }
    void dispose() override;

    // MainWindowControls; setStatusText is ClockDisplay's as well
    void setFaceLeft(int face, int leftTwips) override;

    // ClockDisplay
    void setFaceText(Side side, const std::string &text) override;
    void setFaceWords(Side side, const std::string &words) override;
    void setFaceBackColor(Side side, OleColor color) override;
    void setFaceForeColor(Side side, OleColor color) override;
    void setMoveNumberText(const std::string &text) override;
    void setRunStopCaption(const std::string &text) override;
    void setPauseMenuCaption(const std::string &text) override;
    void setStatusText(const std::string &text) override;

private:
    static std::size_t index(int face) { return static_cast<std::size_t>(face); }

    MainWindowHost &m_host;
    ClockSession m_session;
    std::vector<std::string> *m_events;

    std::array<std::string, 2> m_faceText {"0.05.00", "0.05.00"};
    std::array<std::string, 2> m_faceWords {"Bianco 5 minuti", "Nero 5 minuti"};
    std::array<OleColor, 2> m_faceBack {Colors::White, Colors::ButtonFace};
    std::array<OleColor, 2> m_faceFore {Colors::Black, Colors::Black};
    std::array<int, 2> m_faceLeft {MainWindowControls::FaceLeftTwips,
                                   MainWindowControls::FaceRightTwips};
    std::string m_moveNumberText = "1";
    std::string m_runStopCaption = "GIOCA";
    std::string m_pauseMenuCaption = "Gioca";
    std::string m_statusText;
    std::string m_optionsSlot;
    std::string m_shortcutsSlot;
    std::vector<std::string> m_writes;
    std::vector<SpeechMessage> m_said;
    bool m_visible = false;
};
