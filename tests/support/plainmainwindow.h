// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/clockdisplay.h"
#include "engine/clockengine.h"
#include "keyboard/codicitasti.h"
#include "keyboard/keydispatch.h"
#include "platform/form.h"

#include <array>
#include <string>
#include <vector>

class KeySides;
class SettingsModel;
class SignalSlots;
class SteadyClock;

// The main window without widgets. Like the real one it owns the clock, the key table and
// the dispatch, and keeps the two signal slots as captions; it holds every display item
// the clock writes, starting from the design values, and notes each write in order so a
// test can tell a rewrite from a value that was left alone.
class PlainMainWindow final : public Form, public ClockDisplay
{
public:
    PlainMainWindow(const SteadyClock &clock, SettingsModel &settings, KeySides &sides,
                    SignalSlots &slots, LocaleConventions locale,
                    std::vector<std::string> *events = nullptr);

    ClockEngine &engine() { return m_engine; }
    CodiciTasti &codiciTasti() { return m_CodiciTasti; }
    KeyDispatch &dispatch() { return m_dispatch; }

    const std::string &faceText(int face) const { return m_faceText.at(index(face)); }
    // The words a screen reader is given; not noted among the writes.
    const std::string &faceWords(int face) const { return m_faceWords.at(index(face)); }
    OleColor faceBackColor(int face) const { return m_faceBack.at(index(face)); }
    OleColor faceForeColor(int face) const { return m_faceFore.at(index(face)); }
    const std::string &moveNumberText() const { return m_moveNumberText; }
    const std::string &runStopCaption() const { return m_runStopCaption; }
    const std::string &pauseMenuCaption() const { return m_pauseMenuCaption; }
    const std::string &statusText() const { return m_statusText; }

    // "text 0 0.04.59", "back 1 &H00FFFFFF&", "fore 0 &H000000FF&", "move 2",
    // "button STOP", "menu Stop", "status Tempo!"
    const std::vector<std::string> &writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

    std::string slotCaption(int label) const;
    void setSlotCaption(int label, const std::string &text);

    // Form
    void showForm() override { m_visible = true; }
    bool isFormVisible() const override { return m_visible; }
    void dispose() override;

    // ClockDisplay
    void setFaceText(int face, const std::string &text) override;
    void setFaceWords(int face, const std::string &words) override;
    void setFaceBackColor(int face, OleColor color) override;
    void setFaceForeColor(int face, OleColor color) override;
    void setMoveNumberText(const std::string &text) override;
    void setRunStopCaption(const std::string &text) override;
    void setPauseMenuCaption(const std::string &text) override;
    void setStatusText(const std::string &text) override;

private:
    static std::size_t index(int face) { return static_cast<std::size_t>(face); }

    ClockEngine m_engine;
    CodiciTasti m_CodiciTasti;
    KeyDispatch m_dispatch;
    std::vector<std::string> *m_events;

    std::array<std::string, 2> m_faceText {"0.05.00", "0.05.00"};
    std::array<std::string, 2> m_faceWords {"Bianco 5 minuti", "Nero 5 minuti"};
    std::array<OleColor, 2> m_faceBack {Colors::White, Colors::ButtonFace};
    std::array<OleColor, 2> m_faceFore {Colors::Black, Colors::Black};
    std::string m_moveNumberText = "1";
    std::string m_runStopCaption = "GIOCA";
    std::string m_pauseMenuCaption = "Gioca";
    std::string m_statusText;
    std::string m_optionsSlot;
    std::string m_shortcutsSlot;
    std::vector<std::string> m_writes;
    bool m_visible = false;
};
