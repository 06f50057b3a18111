// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/announcements.h"
#include "app/clocksession.h"
#include "app/mainwindowhost.h"
#include "app/soundcues.h"
#include "engine/clockdisplay.h"
#include "engine/clockevents.h"
#include "platform/form.h"
#include "platform/mainwindowcontrols.h"
#include "platform/mainwindowlabels.h"

#include <QMainWindow>

#include <array>
#include <optional>

class Announcer;
class EventSounds;
class LabelControl;
class QAction;
class QMenu;
class QStatusBar;
class QTimer;

// The main window: the two faces, the move number, the run/stop button, the menus and
// the status bar. It holds the clock session and the two signal slots, maps its clicks,
// keys, menu commands and timer onto the clock's operations, and shows what the clock
// writes.
class Orologio : public QMainWindow,
                 public Form,
                 public ClockDisplay,
                 public MainWindowControls,
                 private ClockEvents
{
    Q_OBJECT

public:
    static constexpr int LabelCount = MainWindowLabel::Count;
    static constexpr int OptionsSlotLabel = MainWindowLabel::OptionsSlot;
    static constexpr int ShortcutsSlotLabel = MainWindowLabel::ShortcutsSlot;
    // The interval of the window's Timer, whoever drives it.
    static constexpr int TickMilliseconds = 200;

    Orologio(const ClockSessionContext &context, MainWindowHost &host);
    ~Orologio() override;

    // The clock's operations, as the window's events run them.
    void PremiEtichetta(int indice);
    void CambiaPausa();
    void NuovaPartita();
    void AggiornaOrologio();

    // The Load and Unload events: start-up and shut-down.
    void Load();
    void Unload();

    // The Timer event. The program's timer calls it five times a second, just after each
    // fifth of the steady clock's second; the scenario player calls it on virtual time
    // instead.
    void timerTick();
    // Starts the window's own timer; the scenario player never does.
    void startTimer();

    // A key press as the KeyPress event delivers it, by its Windows-1252 code.
    void keyPress(std::int16_t code);

    // The times key, F12, outside the key table: the screen reader says both times, the
    // move number and whose turn it is, as the faces show them. Nothing else changes.
    static constexpr Qt::Key TimesKey = Qt::Key_F12;
    void announceTimes();
    // A message of another window's, heard through the same announcements.
    void announce(const QString &message);
    // A screen reader has just started, or started again: if the main window has the
    // focus, it tells where the game stands, as when it gets the focus.
    void screenReaderStarted();
    QString spokenTimes() const;

    LabelControl *Etichetta(int index) const { return m_labels[static_cast<std::size_t>(index)]; }
    // A player's face: `Etichetta(0)` is White's, `Etichetta(1)` Black's.
    LabelControl *face(Side side) const { return m_labels[sideIndex(side)]; }
    LabelControl *Pulsante() const { return m_pulsante; }
    QAction *mnuClockPause() const { return m_mnuClockPause; }
    QAction *mnuClockCorrect() const { return m_mnuClockCorrect; }
    QAction *mnuClockFullScreen() const { return m_mnuClockFullScreen; }
    QAction *mnuSettingsSounds() const { return m_mnuSettingsSounds; }

    // Full screen: the window fills its screen and draws its whole layout larger by one
    // factor; leaving it gives back the window's earlier size and place.
    void setFullScreen(bool on);
    bool isClockFullScreen() const { return m_fullScreen; }
    QStatusBar *BarraStato() const { return m_statusBar; }

    std::string slotCaption(int label) const;
    void setSlotCaption(int label, const std::string &text);

    // MainWindowControls: the Options dialog's OK places a face at the left (360) or the
    // right (6720).
    void setFaceLeft(int face, int leftTwips) override;

    QString statusText() const;

    ClockSession &session() { return m_session; }
    ClockEngine &engine() { return m_session.engine(); }
    const CodiciTasti &codiciTasti() const { return m_session.codiciTasti(); }
    // The voice the correction window opens with.
    Announcer &announcer() { return *m_announcer; }

    // Form
    void showForm() override;
    bool isFormVisible() const override;
    void dispose() override;

    // ClockDisplay; setStatusText is MainWindowControls' as well
    void setFaceText(Side side, const std::string &text) override;
    void setFaceWords(Side side, const std::string &words) override;
    void setFaceBackColor(Side side, OleColor color) override;
    void setFaceForeColor(Side side, OleColor color) override;
    void setMoveNumberText(const std::string &text) override;
    void setRunStopCaption(const std::string &text) override;
    void setPauseMenuCaption(const std::string &text) override;
    void setStatusText(const std::string &text) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void createControls();
    void createFaces();
    void createMoveNumber();
    void createRunStopButton(QWidget *client);
    void createSlogans();
    void describeControls();
    void createMenus();
    void createStatusBar();
    void armTimer();
    void warnOfLowTime(Side side, TimeValue remaining);
    void soundCue(Side side, TimeValue remaining);
    void fitToScreen();
    QString orientation() const;

    // ClockEvents: the correction is reached only while the clock is stopped; a flag is said
    // as a flag, ahead of what follows it, until the running period it fell in ends; a
    // correction's status says what it set.
    void runStateChanged(RunState state) override;
    void moveEnded(const MoveEnded &) override { m_flaggedSide.reset(); }
    void flagFell(Side side) override;
    void corrected(const CorrectionMade &correction) override;
    void newGame(const GameSetup &) override { m_flaggedSide.reset(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Ctrl+T or the greyed item while the clock runs: the player is told why nothing opens.
    void correctionRefused();

    MainWindowHost &m_host;
    const SteadyClock &m_clock;
    ClockSession m_session;
    std::array<LabelControl *, LabelCount> m_labels {};
    LabelControl *m_pulsante = nullptr;
    QStatusBar *m_statusBar = nullptr;
    class QLabel *m_statusText = nullptr;
    QAction *m_mnuClockPause = nullptr;
    QAction *m_mnuClockCorrect = nullptr;
    QAction *m_mnuClockFullScreen = nullptr;
    QAction *m_mnuSettingsSounds = nullptr;
    QTimer *m_timer = nullptr;
    Announcer *m_announcer = nullptr;
    // The running face whose flag fell in this running period.
    std::optional<Side> m_flaggedSide;
    // Set by a correction, taken by the status text that says it.
    bool m_corrected = false;
    // The window lost the focus to another of the clock's windows (a dialog), not to
    // another program: given it back, it says nothing of its own.
    bool m_lostToOwnWindow = false;
    QMenu *m_mnuClock = nullptr;
    Announcements::LowTimeWarnings m_warnings;
    SoundCues m_soundCues;
    // Made at the first sound: a clock whose sounds stay off starts no thread for them.
    EventSounds *m_sounds = nullptr;
    bool m_fullScreen = false;
    // The window's place and size before full screen.
    QRect m_windowedGeometry;
};
