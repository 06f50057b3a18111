// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/clocksession.h"
#include "app/mainwindowform.h"
#include "app/mainwindowhost.h"
#include "app/narrator.h"
#include "app/soundcues.h"
#include "engine/clockdisplay.h"
#include "engine/clockevents.h"
#include "platform/mainwindowcontrols.h"
#include "platform/mainwindowlabels.h"
#include "platform/qt/announcer.h"

#include <QMainWindow>

#include <array>
#include <optional>
#include <string>

class EventSounds;
class LabelControl;
class QAction;
class QMenu;
class QStatusBar;
class QTimer;

// The main window: the two faces, the move number, the run/stop button, the menus and
// the status bar. It holds the clock session and the two signal slots, turns its clicks,
// keys, menu commands and timer into the session's operations, paints what the session
// writes and hands what the clock says to the announcer.
class Orologio : public QMainWindow,
                 public MainWindowForm,
                 public ClockDisplay,
                 public MainWindowControls,
                 private ClockEvents,
                 private SpeechListener
{
    Q_OBJECT

public:
    static constexpr int LabelCount = MainWindowLabel::Count;
    static constexpr int OptionsSlotLabel = MainWindowLabel::OptionsSlot;
    static constexpr int ShortcutsSlotLabel = MainWindowLabel::ShortcutsSlot;
    // The interval of the window's Timer, whoever drives it.
    static constexpr int TickMilliseconds = 200;

    Orologio(const ClockSessionContext &context, MainWindowHost &host,
             Announcer::Announcing announcing = Announcer::Announcing::WhenListening);
    ~Orologio() override;

    // The clock's operations, as the window's events run them.
    void PremiEtichetta(int indice);
    void CambiaPausa();
    void NuovaPartita();
    void AggiornaOrologio();

    // The Load and Unload events: start-up and shut-down.
    void Load() override;
    void Unload() override;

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

    std::string slotCaption(int label) const override;
    void setSlotCaption(int label, const std::string &text) override;

    // MainWindowControls: the Options dialog's OK places a face at the left (360) or the
    // right (6720).
    void setFaceLeft(int face, int leftTwips) override;

    QString statusText() const;

    ClockSession &session() override { return m_session; }
    ClockState state() const { return m_session.state(); }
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
    void tellOrientation();
    void soundCue(Side side, TimeValue remaining);
    void fitToScreen();

    // ClockEvents: the correction is reached only while the clock is stopped.
    void runStateChanged(RunState state) override;

    // SpeechListener: what the clock says goes to the announcer.
    bool listening() const override;
    void say(const SpeechMessage &message) override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Ctrl+T or the greyed item while the clock runs: the player is told why nothing opens.
    void correctionRefused();

    MainWindowHost &m_host;
    Announcer::Announcing m_announcing;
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
    // What the faces and the status show, as last written: the built-in values, and no
    // status until the first, while the bar shows the credit line.
    PerSide<std::string> m_faceText {"0.05.00", "0.05.00"};
    PerSide<std::string> m_faceWords {"Bianco 5 minuti", "Nero 5 minuti"};
    std::optional<std::string> m_status;
    // The window lost the focus to another of the clock's windows (a dialog), not to
    // another program: given it back, it says nothing of its own.
    bool m_lostToOwnWindow = false;
    QMenu *m_mnuClock = nullptr;
    SoundCues m_soundCues;
    // Made at the first sound: a clock whose sounds stay off starts no thread for them.
    EventSounds *m_sounds = nullptr;
    bool m_fullScreen = false;
    // The window's place and size before full screen.
    QRect m_windowedGeometry;
};
