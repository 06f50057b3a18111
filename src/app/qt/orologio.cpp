// SPDX-License-Identifier: GPL-3.0-or-later
#include "orologio.h"

#include "app/announcements.h"
#include "desktop/eventsounds.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/announcer.h"
#include "platform/qt/fonts.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/frameextents.h"
#include "platform/qt/geometry.h"
#include "platform/qt/keyevents.h"
#include "platform/qt/labelcontrol.h"
#include "platform/qt/systemcolors.h"
#include "platform/qt/windowsystem.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOption>
#include <QTimer>

#include <utility>

namespace {

using namespace MainWindowLabel;

// Presents a two-faced game clock and carries messages between the user, the session that runs the
// game and the program around the window. Clicks, menu items and keys go to the session; the
// setters near the end bring its results back to the labels, the status bar and the screen reader.
// A single-shot timer rearms itself, refreshes the session and then looks for low time. Load
// passes the session to the host for start-up, and Unload stops the timer before the host shuts
// the program down.
constexpr int ClientWidth = 12030;
constexpr int ClientHeight = 3525;

const ControlGeometry Layout[] = {
    {"Etichetta", WhiteFace, {360, 480, 4935, 1575}},
    {"Etichetta", BlackFace, {6720, 480, 4935, 1575}},
    {"Etichetta", FixedZero, {5400, 360, 1215, 495}},
    {"Etichetta", MoveNumberHeading, {5400, 960, 1215, 255}},
    {"Etichetta", MoveNumber, {5400, 1200, 1215, 735}},
    {"Etichetta", OptionsSlot, {5400, 1920, 1215, 255}},
    {"Etichetta", ShortcutsSlot, {5400, 2160, 1215, 255}},
    {"Etichetta", RunStopFrame, {5280, 2520, 1455, 375}},
    {"Pulsante", -1, {5400, 2610, 1215, 255}},
    {"Etichetta", LeftSlogan, {720, 2400, 4215, 615}},
    {"Etichetta", RightSlogan, {7080, 2400, 4215, 615}},
    {"BarraStato", -1, {0, 3270, 12030, 255}},
};
// Everything above the status bar, which full screen centres.
constexpr int LayoutHeight = 3270;

// A lone Alt tap must not take the keyboard away from the faces into the menu bar; the
// access keys Alt+O, Alt+I, Alt+? keep working. In the menus the greyed items can be
// reached.
class NoAltNavigationStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 0;
        // The arrows reach a greyed item too, which a screen reader says as unavailable,
        // so that a blind player learns that it is there.
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // The style draws a greyed item the arrows have reached as if nothing were: a frame
        // in the highlight colour shows a sighted player where the keyboard stands.
        if (element == CE_MenuItem && (option->state & State_Selected)
            && !(option->state & State_Enabled)) {
            painter->save();
            painter->setPen(option->palette.color(QPalette::Active, QPalette::Highlight));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
            painter->restore();
        }
    }
};

} // namespace

Orologio::Orologio(const ClockSessionContext &context, MainWindowHost &host,
                   Announcer::Announcing announcing)
    : m_host(host), m_announcing(announcing), m_session(context, *this, *this)
{
    m_session.addListener(*this);
    Accessibility::install();
    setObjectName(QStringLiteral("Orologio"));
    setWindowTitle(QStringLiteral("Velanto 3.0"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Every key typed while the window is active reaches the key dispatch.
    setFocusPolicy(Qt::StrongFocus);

    createControls();
    createMenus();
    createStatusBar();
    applyGeometry(centralWidget(), Layout);
    m_pulsante->raise();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // One shot at a time, each armed from a fresh reading of the steady clock, so the
    // ticks stay on the clock's fifths of a second whatever delayed the last one: a
    // suspend, a stalled event loop, or a timer that counts time its own way.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer"));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] {
        armTimer();
        timerTick();
    });
}

Orologio::~Orologio() = default;

void Orologio::createControls()
{
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight));
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    for (int i = 0; i < LabelCount; ++i) {
        auto *label = new LabelControl(client, QStringLiteral("Etichetta"), i);
        label->setAlignment(Qt::AlignCenter);
        m_labels[static_cast<std::size_t>(i)] = label;
        connect(label, &LabelControl::clicked, this, [this](int index) { PremiEtichetta(index); });
    }

    createFaces();
    createMoveNumber();
    for (int slot : {OptionsSlotLabel, ShortcutsSlotLabel})
        Etichetta(slot)->setForeColor(Colors::Black);
    createRunStopButton(client);
    createSlogans();
    describeControls();
}

void Orologio::createFaces()
{
    const QFont faceFont = windowFont({"Arial", 72});
    for (Side side : BothSides) {
        LabelControl *label = face(side);
        label->setCaption(QStringLiteral("0.05.00"));
        label->setFill(LabelControl::Fill::Opaque);
        label->setBackColor(side == Side::White ? Colors::White : Colors::ButtonFace);
        label->setForeColor(Colors::Black);
        label->setBorderStyle(LabelControl::Border::Single);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(faceFont);
        label->setShrinkToFit(true);
    }
    // A screen reader names a face by its time in words; the digits it shows are its
    // description.
    Etichetta(WhiteFace)->setAccessibleName(QStringLiteral("Bianco 5 minuti"));
    Etichetta(BlackFace)->setAccessibleName(QStringLiteral("Nero 5 minuti"));
    for (Side side : BothSides)
        face(side)->setAccessibleDescription(face(side)->caption());
}

void Orologio::createMoveNumber()
{
    Etichetta(FixedZero)->setCaption(QStringLiteral("0"));
    Etichetta(FixedZero)->setForeColor(Colors::ButtonFace);
    Etichetta(FixedZero)->setFont(windowFont({"Courier New", 24, 700}));

    Etichetta(MoveNumberHeading)->setCaption(QStringLiteral("CONTATORE"));
    Etichetta(MoveNumberHeading)->setForeColor(Colors::HighlightText);

    Etichetta(MoveNumber)->setCaption(QStringLiteral("1"));
    Etichetta(MoveNumber)->setForeColor(Colors::White);
    Etichetta(MoveNumber)->setFont(windowFont({"Courier New", 36, 700}));
}

void Orologio::createRunStopButton(QWidget *client)
{
    Etichetta(RunStopFrame)->setFill(LabelControl::Fill::Opaque);
    Etichetta(RunStopFrame)->setBackColor(Colors::ButtonFace);
    Etichetta(RunStopFrame)->setForeColor(Colors::ButtonFace);
    Etichetta(RunStopFrame)->setBorderStyle(LabelControl::Border::Single);

    m_pulsante = new LabelControl(client, QStringLiteral("Pulsante"));
    m_pulsante->setCaption(QStringLiteral("GIOCA"));
    m_pulsante->setAlignment(Qt::AlignCenter);
    m_pulsante->setForeColor(Colors::Black);
    m_pulsante->setFont(windowFont({"MS Sans Serif", 8.25, 400, false, true}));
    // The button, the pause item in the menu and its shortcut all end in CambiaPausa, so they
    // cannot drift apart.
    connect(m_pulsante, &LabelControl::clicked, this, [this] { CambiaPausa(); });
    // This is a label that acts as a button. The role makes a screen reader call it one, and the
    // next line lets the reader press it.
    Accessibility::setRole(m_pulsante, QAccessible::Button);
    Accessibility::setPressable(m_pulsante);
}

void Orologio::createSlogans()
{
    const QFont sloganFont = windowFont({"Bookman Old Style", 24, 600, true});
    Etichetta(LeftSlogan)->setCaption(QStringLiteral("Velanto ?"));
    Etichetta(RightSlogan)->setCaption(QStringLiteral("esattamente !"));
    for (int i : {LeftSlogan, RightSlogan}) {
        Etichetta(i)->setForeColor(Colors::Orange);
        Etichetta(i)->setFont(sloganFont);
    }
}

void Orologio::describeControls()
{
    // The move number is read with its heading; the slogans, the fixed "0", the slots
    // and the button's grey frame say nothing a player needs.
    Etichetta(MoveNumberHeading)->setBuddy(Etichetta(MoveNumber));
    for (int i : {LeftSlogan, RightSlogan, FixedZero, RunStopFrame, OptionsSlot, ShortcutsSlot})
        Accessibility::hideFromTree(Etichetta(i));
}

void Orologio::createMenus()
{
    QMenuBar *bar = menuBar();
    auto *style = new NoAltNavigationStyle;
    style->setParent(bar);
    bar->setStyle(style);
    bar->setFocusPolicy(Qt::NoFocus);

    auto addItem = [this](QMenu *menu, const char *name, const QString &caption,
                          const QKeySequence &shortcut = {}) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        menu->addAction(action);
        return action;
    };

    QMenu *clock = bar->addMenu(QStringLiteral("&Orologio"));
    clock->setObjectName(QStringLiteral("mnuClock"));
    clock->setStyle(style);
    clock->installEventFilter(this);
    m_mnuClock = clock;
    clock->menuAction()->setObjectName(QStringLiteral("mnuClock"));
    connect(addItem(clock, "mnuClockNew", QStringLiteral("Nuovo"),
                    QKeySequence(QStringLiteral("Ctrl+N"))),
            &QAction::triggered, this, [this] { NuovaPartita(); });
    m_mnuClockPause = addItem(clock, "mnuClockPause", QStringLiteral("Gioca"),
                              QKeySequence(QStringLiteral("Ctrl+P")));
    connect(m_mnuClockPause, &QAction::triggered, this, [this] { CambiaPausa(); });
    // Reached only while the clock is stopped: greyed, and its shortcut dead, while it runs.
    m_mnuClockCorrect = addItem(clock, "mnuClockCorrect", QStringLiteral("Correggi tempi..."),
                                QKeySequence(QStringLiteral("Ctrl+T")));
    connect(m_mnuClockCorrect, &QAction::triggered, this, [this] {
        if (!m_session.isClockRunning())
            m_host.showWindow(MainWindowHost::Window::Correction);
    });
    // Always at hand, running or stopped: it only shows what the clock has told.
    connect(addItem(clock, "mnuClockRecord", QStringLiteral("Tempi delle mosse..."),
                    QKeySequence(QStringLiteral("Ctrl+R"))),
            &QAction::triggered, this,
            [this] { m_host.showWindow(MainWindowHost::Window::Record); });
    // F11 and Escape are no keys of the clock's table: the faces never see them.
    m_mnuClockFullScreen = addItem(clock, "mnuClockFullScreen", QStringLiteral("Schermo intero"),
                                   QKeySequence(Qt::Key_F11));
    m_mnuClockFullScreen->setCheckable(true);
    connect(m_mnuClockFullScreen, &QAction::triggered, this, &Orologio::setFullScreen);
    QAction *bar1 = clock->addSeparator();
    bar1->setObjectName(QStringLiteral("mnuClockBar"));
    connect(addItem(clock, "mnuClockExit", QStringLiteral("Esci")), &QAction::triggered, this,
            [this] { m_host.closeMainWindow(); });

    QMenu *settings = bar->addMenu(QStringLiteral("&Impostazioni"));
    settings->setObjectName(QStringLiteral("mnuSettings"));
    settings->menuAction()->setObjectName(QStringLiteral("mnuSettings"));
    connect(addItem(settings, "mnuSettingsOptions", QStringLiteral("Opzioni..."),
                    QKeySequence(QStringLiteral("Ctrl+O"))),
            &QAction::triggered, this,
            [this] { m_host.showWindow(MainWindowHost::Window::Options); });
    // Off at every start: a tournament hall is silent unless the player asks.
    m_mnuSettingsSounds = addItem(settings, "mnuSettingsSounds", QStringLiteral("Suoni"));
    m_mnuSettingsSounds->setCheckable(true);
    connect(m_mnuSettingsSounds, &QAction::triggered, this, [this](bool on) {
        m_announcer->announce(on ? QStringLiteral("Suoni attivati")
                                 : QStringLiteral("Suoni disattivati"));
    });

    QMenu *help = bar->addMenu(QStringLiteral("&?"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    connect(addItem(help, "mnuHelpShortcuts", QStringLiteral("Scorciatoie...")),
            &QAction::triggered, this,
            [this] { m_host.showWindow(MainWindowHost::Window::Shortcuts); });
    connect(addItem(help, "mnuHelpAbout", QStringLiteral("Informazioni su Velanto")),
            &QAction::triggered, this,
            [this] { m_host.showWindow(MainWindowHost::Window::About); });
}

void Orologio::createStatusBar()
{
    // Placed by the layout table like every other control, inside the client area.
    m_statusBar = new QStatusBar(centralWidget());
    m_statusBar->setObjectName(QStringLiteral("BarraStato"));
    m_statusBar->setSizeGripEnabled(false);
    // The bar keeps the platform's colours, not the black of the window around it.
    QPalette barPalette = m_statusBar->palette();
    barPalette.setColor(QPalette::Window, resolveColor(Colors::ButtonFace));
    barPalette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    m_statusBar->setPalette(barPalette);
    m_statusBar->setAutoFillBackground(true);
    m_statusText = new QLabel(m_statusBar);
    m_statusText->setObjectName(QStringLiteral("SimpleText"));
    m_statusBar->addWidget(m_statusText, 1);
    // Until the first status message the bar shows the program's credit line.
    m_statusText->setText(QStringLiteral("Velanto " VELANTO_VERSION_TEXT));
    m_statusBar->setAccessibleName(m_statusText->text());
    // A message shown inside the status bar is read as the status it is, without the word
    // "notifica" before each one.
    m_announcer = new Announcer(m_statusBar, m_announcing);
    m_session.setSpeechListener(this);
}

void Orologio::PremiEtichetta(int indice)
{
    m_session.PremiEtichetta(indice);
}

void Orologio::CambiaPausa()
{
    m_session.CambiaPausa();
}

void Orologio::NuovaPartita()
{
    m_session.NuovaPartita();
}

void Orologio::AggiornaOrologio()
{
    m_session.AggiornaOrologio();
}

void Orologio::timerTick()
{
    AggiornaOrologio();
    // The sounds follow the tick's own reading, as the clock's words do.
    const ClockState state = m_session.state();
    soundCue(state.sideToMove(), m_session.shownRemaining(state.sideToMove()));
}

void Orologio::soundCue(Side side, TimeValue remaining)
{
    // Followed whether the sounds are on or not, so that switching them on mid-move gives no
    // sound for a point already passed.
    const auto cue = m_soundCues.update(m_session.state().isRunning(), side, remaining);
    if (!cue || !m_mnuSettingsSounds->isChecked())
        return;
    if (!m_sounds)
        m_sounds = new EventSounds(this);
    m_sounds->play(*cue == SoundCues::Cue::LowTime ? EventSounds::Sound::LowTime
                                                   : EventSounds::Sound::Flag);
}

void Orologio::setFullScreen(bool on)
{
    m_mnuClockFullScreen->setChecked(on);
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    QWidget *client = centralWidget();
    if (on) {
        m_windowedGeometry = geometry();
        // Some window managers refuse full screen to a window whose smallest and largest
        // sizes are equal.
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        client->setMinimumSize(0, 0);
        client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
        // An X display without a window manager (a kiosk, a projector's own display) has
        // nobody to honour the request: the window takes the screen itself.
        if (!WindowSystem::isWayland() && !FrameExtents::windowManagerRunning() && screen())
            setGeometry(screen()->geometry());
        fitToScreen();
    } else {
        showNormal();
        setWindowScale(client, {});
        client->setFixedSize(twipsToPixels(ClientWidth), twipsToPixels(ClientHeight));
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        // A Wayland compositor places the window itself.
        if (WindowSystem::isWayland())
            resize(m_windowedGeometry.size());
        else
            setGeometry(m_windowedGeometry);
    }
    m_announcer->announce(on ? QStringLiteral("Schermo intero attivato")
                             : QStringLiteral("Schermo intero disattivato"));
}

void Orologio::fitToScreen()
{
    // The largest factor at which the whole layout, status bar included, fits under the
    // menu bar; the layout centred above the status bar, which takes the full width.
    QWidget *client = centralWidget();
    const QSize room = client->size();
    const double factor = std::max(1.0,
                                   std::min(room.width() * double(kTwipsPerPixel) / ClientWidth,
                                            room.height() * double(kTwipsPerPixel) / ClientHeight));
    const PixelRect status = toPixels(twipsGeometry(m_statusBar), PixelScale {factor});
    const PixelRect layout
        = toPixels(TwipsRect {0, 0, ClientWidth, LayoutHeight}, PixelScale {factor});
    const int above = room.height() - status.height;
    setWindowScale(client,
                   {factor, (room.width() - layout.width) / 2, (above - layout.height) / 2});
    m_statusBar->setGeometry(0, above, room.width(), status.height);
}

void Orologio::tellOrientation()
{
    m_announcer->tellOrientation(
        [this] { return QString::fromStdString(m_session.orientation()); });
}

bool Orologio::listening() const
{
    return m_announcer->listening();
}

void Orologio::say(const SpeechMessage &message)
{
    m_announcer->announce(QString::fromStdString(message.text), message.kind);
}

// A call while a shot is pending changes nothing, so repeated starts neither delay the next tick
// nor add a second one.
void Orologio::startTimer()
{
    if (!m_timer->isActive())
        armTimer();
}

void Orologio::armTimer()
{
    static_assert(1000 % TickMilliseconds == 0, "the ticks keep their place in every second");
    m_timer->start(m_session.millisecondsToNextTick(TickMilliseconds));
}

void Orologio::Load()
{
    m_host.startUp(m_session);
}

void Orologio::Unload()
{
    // Stopped first, so that no tick reaches the session while the host is shutting things down.
    m_timer->stop();
    m_host.shutDown();
}

void Orologio::keyPress(std::int16_t code)
{
    m_session.keyPress(code);
}

QString Orologio::spokenTimes() const
{
    return QString::fromStdString(m_session.spokenTimes());
}

void Orologio::announceTimes()
{
    m_announcer->announce(spokenTimes(), SpeechKind::Times);
}

void Orologio::screenReaderStarted()
{
    // A reader that starts while the player is in a dialog or another program stays silent
    // here: the main window tells the state when it gets the focus back.
    if (isActiveWindow())
        tellOrientation();
}

// A slot has no field of its own. The caption is where its value lives, so setSlotCaption
// overwrites what this returns.
std::string Orologio::slotCaption(int label) const
{
    return Etichetta(label)->caption().toStdString();
}

void Orologio::setSlotCaption(int label, const std::string &text)
{
    Etichetta(label)->setCaption(QString::fromStdString(text));
}

// Only the place on the window moves. The face keeps its index, so times, colours and clicks still
// belong to the same player after the sides are swapped.
void Orologio::setFaceLeft(int face, int leftTwips)
{
    setTwipsLeft(Etichetta(face), leftTwips);
}

QString Orologio::statusText() const
{
    return m_statusText->text();
}

void Orologio::showForm()
{
    FormWindow::show(this);
    // Puts the focus on the window itself, where keyPressEvent handles the clock keys.
    setFocus(Qt::ActiveWindowFocusReason);
}

bool Orologio::isFormVisible() const
{
    return isVisible();
}

void Orologio::dispose()
{
    FormWindow::dispose(this);
}

void Orologio::setFaceText(Side side, const std::string &text)
{
    // Written five times a second: only a new second reaches the face and the screen reader.
    if (std::exchange(m_faceText[side], text) == text)
        return;
    const QString caption = QString::fromStdString(text);
    face(side)->setCaption(caption);
    face(side)->setAccessibleDescription(caption);
}

void Orologio::setFaceWords(Side side, const std::string &words)
{
    if (std::exchange(m_faceWords[side], words) != words)
        face(side)->setAccessibleName(QString::fromStdString(words));
}

void Orologio::setFaceBackColor(Side side, OleColor color)
{
    face(side)->setBackColor(color);
}

void Orologio::setFaceForeColor(Side side, OleColor color)
{
    face(side)->setForeColor(color);
}

void Orologio::setMoveNumberText(const std::string &text)
{
    Etichetta(MoveNumber)->setCaption(QString::fromStdString(text));
}

void Orologio::setRunStopCaption(const std::string &text)
{
    m_pulsante->setCaption(QString::fromStdString(text));
}

void Orologio::setPauseMenuCaption(const std::string &text)
{
    m_mnuClockPause->setText(QString::fromStdString(text));
}

void Orologio::setStatusText(const std::string &text)
{
    // "Tempo!" is written on every tick of the second that reads zero: a screen reader is
    // told of a new status only.
    if (m_status == text)
        return;
    m_status = text;
    const QString message = QString::fromStdString(text);
    m_statusText->setText(message);
    m_statusBar->setAccessibleName(message);
}

void Orologio::runStateChanged(RunState state)
{
    // Correction is open in the Stopped state alone; any other run state greys the item and
    // disables its shortcut.
    m_mnuClockCorrect->setEnabled(state == RunState::Stopped);
}

void Orologio::correctionRefused()
{
    m_announcer->announce(QString::fromStdString(Announcements::correctionWhileRunningSentence()));
}

bool Orologio::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the greyed "Correggi tempi..." says why it does not open; the menu stays.
    if (watched == m_mnuClock && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && m_mnuClock->activeAction() == m_mnuClockCorrect && !m_mnuClockCorrect->isEnabled()) {
            correctionRefused();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Orologio::keyPressEvent(QKeyEvent *event)
{
    m_announcer->keyPressed();
    // The item's shortcut is dead while it is greyed, and the key comes here.
    if (!m_mnuClockCorrect->isEnabled()
        && QKeySequence(event->keyCombination()) == m_mnuClockCorrect->shortcut())
        correctionRefused();
    if (m_fullScreen && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        setFullScreen(false);
        event->accept();
        return;
    }
    if (event->key() == TimesKey
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        announceTimes();
        event->accept();
        return;
    }
    if (const auto code = keyCode(*event)) {
        keyPress(*code);
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void Orologio::changeEvent(QEvent *event)
{
    // Given the focus at start-up or back from another program, the window tells where the
    // game stands. Back from one of its own dialogs it says nothing of its own: the player
    // was there a moment ago, and the dialog has said what it did.
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow())
            m_lostToOwnWindow = QApplication::activeWindow() != nullptr;
        else if (!std::exchange(m_lostToOwnWindow, false))
            tellOrientation();
    }
    // The window manager's own key or button may take the window out of full screen.
    if (event->type() == QEvent::WindowStateChange && m_fullScreen
        && !(windowState() & Qt::WindowFullScreen))
        setFullScreen(false);
    QMainWindow::changeEvent(event);
}

void Orologio::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_fullScreen)
        fitToScreen();
}

// Takes the same path as Esci in the menu, so both ways of leaving end the program through the
// host.
void Orologio::closeEvent(QCloseEvent *event)
{
    event->accept();
    m_host.closeMainWindow();
}

// Qt asks this before it delivers Tab as a key press, and a false answer lets the press go on to
// keyPressEvent. The direction is ignored, so Shift+Tab is treated in the same way.
bool Orologio::focusNextPrevChild(bool)
{
    // Tab is a table key: it must reach the KeyPress event, not move the focus.
    return false;
}
