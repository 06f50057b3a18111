// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/announcements.h"
#include "app/speechqueue.h"
#include "engine/clockevents.h"
#include "engine/side.h"

#include <optional>
#include <string>

// Whoever hands the clock's sentences to the screen reader.
class SpeechListener
{
public:
    // Whether anyone hears: while nobody does, the low-time warnings are not followed.
    virtual bool listening() const = 0;
    virtual void say(const SpeechMessage &message) = 0;

protected:
    ~SpeechListener() = default;
};

// The clock's words for a player who listens: it turns what the session shows and tells
// into sentences of a kind. Every status is said as it is shown, again when shown again,
// but the flag's "Tempo!", which is said once, with the player's name, when it first shows;
// the low-time warnings follow the running face as the tick shows it; and where the game
// stands and the times on request are built from the faces' words as they were last shown.
class Narrator final : public ClockEvents
{
public:
    void setListener(SpeechListener *listener) { m_listener = listener; }

    // What the main window shows, as the session writes it.
    void faceWordsShown(Side side, const std::string &words) { m_faceWords[side] = words; }
    void moveNumberShown(const std::string &text) { m_moveNumber = text; }
    void statusShown(const std::string &text);
    // A message of a dialog's, said like a status.
    void dialogMessage(const std::string &text) { say(SpeechKind::Status, text); }
    // The tick's one reading: the running face's time as it shows, or a clock that stands.
    void ticked(bool running, Side side, TimeValue remaining);

    // Where the game stands, said unasked when the window gets the focus, and the times key's
    // sentence, F12: both faces' words, the move number, whose turn it is.
    std::string orientation(Side toMove, bool running) const;
    std::string times(Side toMove) const;

    // ClockEvents
    void flagFell(Side side) override { m_flagged = side; }
    void corrected(const CorrectionMade &correction) override;
    void newGame(const GameSetup &) override { m_flagged.reset(); }

private:
    void say(SpeechKind kind, const std::string &text);

    SpeechListener *m_listener = nullptr;
    PerSide<std::string> m_faceWords {"Bianco 5 minuti", "Nero 5 minuti"};
    std::string m_moveNumber = "1";
    std::optional<std::string> m_status;
    // The last flag to fall since the last new game or correction.
    std::optional<Side> m_flagged;
    // Set by a correction, with the player it set to move, taken by the status that says it.
    std::optional<Side> m_corrected;
    Announcements::LowTimeWarnings m_warnings;
};
