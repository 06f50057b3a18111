// SPDX-License-Identifier: GPL-3.0-or-later
#include "velantoapp.h"

#include "app/qt/correzione.h"
#include "app/qt/informazioni.h"
#include "app/qt/orologio.h"
#include "desktop/screenawake.h"
#include "keyboard/qt/scorciatoie.h"
#include "platform/qt/announcer.h"
#include "platform/qt/formwindow.h"
#include "record/qt/registro.h"
#include "settings/qt/impostazioni.h"

#include <QEvent>

namespace {

// How long the main window waits for its frame before it shows all the same: a window
// manager answers within a few milliseconds.
constexpr int FramePatienceMs = 100;

// A window is readied for its first show as soon as it is built: its load handler runs
// before it is shown, time enough for a window manager to announce its frame.
template<class Window>
std::unique_ptr<Window> prepared(std::unique_ptr<Window> window)
{
    FormWindow::prepare(window.get());
    return window;
}

} // namespace

VelantoApp::VelantoApp(const SteadyClock &clock, TickSource ticks, LocaleConventions locale,
                       DialogLoading dialogs, Announcer::Announcing announcing)
    : m_tickSource(ticks), m_announcing(announcing),
      m_program(clock, std::move(locale), dialogs, *this)
{
}

std::unique_ptr<MainWindowForm> VelantoApp::makeMainWindow(const ClockSessionContext &context,
                                                           MainWindowHost &host)
{
    auto window = std::make_unique<Orologio>(context, host, m_announcing);
    window->session().addListener(*this);
    connect(&window->announcer(), &Announcer::orientationComing, this,
            &VelantoApp::orientationComing);
    return prepared(std::move(window));
}

std::unique_ptr<OptionsForm> VelantoApp::makeOptions(OptionsDialogHost &host)
{
    return prepared(std::make_unique<Impostazioni>(host));
}

std::unique_ptr<ShortcutsForm> VelantoApp::makeShortcuts(ShortcutsDialogHost &host)
{
    return prepared(std::make_unique<Scorciatoie>(host));
}

std::unique_ptr<Form> VelantoApp::makeAbout()
{
    return prepared(std::make_unique<Informazioni>());
}

std::unique_ptr<Form> VelantoApp::makeCorrection(MainWindowForm &mainWindow)
{
    auto &window = dynamic_cast<Orologio &>(mainWindow);
    return prepared(std::make_unique<Correzione>(window.session(), window.announcer()));
}

std::unique_ptr<Form> VelantoApp::makeRecord(MainWindowForm &mainWindow, MoveRecord &record)
{
    auto &window = dynamic_cast<Orologio &>(mainWindow);
    return prepared(
        std::make_unique<Registro>(record, m_program.locale(), window, window.announcer()));
}

// Windows still loaded at the end are destroyed without their handlers, dialogs first.
VelantoApp::~VelantoApp() = default;

void VelantoApp::start()
{
    // Shown once the window manager has told the frame it gives the window, so that the
    // first show centres it for good. What the first frame does not need comes as soon as
    // it is drawn: the dialogs put off by start-up, and the desktop's session bus.
    m_program.orologio().load();
    FormWindow::whenFrameKnown(m_program.orologio().ifLoadedAs<Orologio>(), FramePatienceMs,
                               [this] {
                                   Orologio *window = m_program.orologio().ifLoadedAs<Orologio>();
                                   if (!window || window->isVisible())
                                       return;
                                   m_program.orologio().show();
                                   if (m_tickSource == TickSource::Timer)
                                       window->startTimer();
                                   window->installEventFilter(this);
                               });
}

ScreenAwake *VelantoApp::screenAwake()
{
    if (m_tickSource == TickSource::Timer && !m_screenAwake) {
        m_screenAwake = std::make_unique<ScreenAwake>();
        connect(m_screenAwake.get(), &ScreenAwake::released, this, &VelantoApp::ended);
        // The idle inhibitor of a Wayland session is tied to the main window's surface.
        if (Orologio *window = m_program.orologio().ifLoadedAs<Orologio>())
            m_screenAwake->setWindow(window->windowHandle());
    }
    return m_screenAwake.get();
}

bool VelantoApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued: the frame is painted and handed to the window system first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_program.forms().settle();
                screenAwake();
            },
            Qt::QueuedConnection);
    }
    return false;
}

Orologio &VelantoApp::mainWindow()
{
    return m_program.orologio().getAs<Orologio>();
}

void VelantoApp::programEnded()
{
    // The end waits, on the event loop, until the desktop has been told. Before the first
    // frame nothing has been asked of it.
    if (m_screenAwake)
        m_screenAwake->shutDown();
    else
        Q_EMIT ended();
}

void VelantoApp::runStateChanged(RunState state)
{
    if (ScreenAwake *awake = screenAwake())
        awake->setClockRunning(state == RunState::Running);
}

void VelantoApp::screenReaderStarted()
{
    if (Orologio *window = m_program.orologio().ifLoadedAs<Orologio>())
        window->screenReaderStarted();
}
