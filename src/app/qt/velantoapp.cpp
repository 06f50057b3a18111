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
                       DialogLoading dialogs)
    : m_clock(clock), m_tickSource(ticks), m_locale(std::move(locale)), m_dialogLoading(dialogs),
      m_orologio(m_forms, "Orologio"), m_impostazioni(m_forms, "Impostazioni"),
      m_scorciatoie(m_forms, "Scorciatoie"), m_informazioni(m_forms, "Informazioni"),
      m_correzione(m_forms, "Correzione"), m_registro(m_forms, "Registro"),
      m_settings(m_impostazioni, *this, m_locale), m_keySides(m_scorciatoie, *this)
{
    m_orologio.setFactory([this] {
        const ClockSessionContext context {m_clock, m_settings, m_keySides, *this, m_locale};
        auto window = std::make_unique<Orologio>(context, static_cast<MainWindowHost &>(*this));
        window->session().addListener(static_cast<ClockEvents &>(*this));
        window->session().addListener(m_record);
        connect(&window->announcer(), &Announcer::orientationComing, this,
                &VelantoApp::orientationComing);
        return prepared(std::move(window));
    });
    m_orologio.setLoadHandler([](Orologio &window) { window.Load(); });
    m_orologio.setUnloadHandler([](Orologio &window) { window.Unload(); });
    m_impostazioni.setFactory([this] {
        return prepared(std::make_unique<Impostazioni>(static_cast<OptionsDialogHost &>(*this)));
    });
    m_scorciatoie.setFactory([this] {
        return prepared(std::make_unique<Scorciatoie>(static_cast<ShortcutsDialogHost &>(*this)));
    });
    m_informazioni.setFactory([] { return prepared(std::make_unique<Informazioni>()); });
    m_correzione.setFactory([this] {
        Orologio &window = m_orologio.get();
        return prepared(std::make_unique<Correzione>(window.session(), window.announcer()));
    });
    m_registro.setFactory([this] {
        Orologio &window = m_orologio.get();
        return prepared(std::make_unique<Registro>(m_record, m_locale, window, window.announcer()));
    });
}

// Windows still loaded at the end are destroyed without their handlers, dialogs first.
VelantoApp::~VelantoApp() = default;

void VelantoApp::start()
{
    // Shown once the window manager has told the frame it gives the window, so that the
    // first show centres it for good. What the first frame does not need comes as soon as
    // it is drawn: the dialogs put off by start-up, and the desktop's session bus.
    m_orologio.load();
    FormWindow::whenFrameKnown(m_orologio.ifLoaded(), FramePatienceMs, [this] {
        Orologio *window = m_orologio.ifLoaded();
        if (!window || window->isVisible())
            return;
        m_orologio.show();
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
        if (Orologio *window = m_orologio.ifLoaded())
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
                m_forms.settle();
                screenAwake();
            },
            Qt::QueuedConnection);
    }
    return false;
}

void VelantoApp::closeMainWindow()
{
    m_orologio.unload();
    if (m_forms.count() != 0)
        return;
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

void VelantoApp::announce(const std::string &message)
{
    m_orologio.get().announce(QString::fromStdString(message));
}

void VelantoApp::screenReaderStarted()
{
    if (Orologio *window = m_orologio.ifLoaded())
        window->screenReaderStarted();
}

void VelantoApp::showWindow(Window which)
{
    switch (which) {
    case Window::Options:
        m_impostazioni.show();
        break;
    case Window::Shortcuts:
        m_scorciatoie.show();
        break;
    case Window::About:
        m_informazioni.show();
        break;
    case Window::Correction:
        m_correzione.show();
        break;
    case Window::Record:
        m_registro.show();
        break;
    }
}

void VelantoApp::startUp(ClockSession &session)
{
    session.startUp(m_impostazioni, m_scorciatoie, m_dialogLoading);
}

void VelantoApp::shutDown()
{
    runShutDown(m_forms);
}

MainWindowControls &VelantoApp::mainWindowControls()
{
    return m_orologio.get();
}

FormSlotBase *VelantoApp::window(const std::string &name)
{
    for (FormSlotBase *slot :
         std::initializer_list<FormSlotBase *> {&m_orologio, &m_impostazioni, &m_scorciatoie,
                                                &m_informazioni, &m_correzione, &m_registro}) {
        if (slot->name() == name)
            return slot;
    }
    return nullptr;
}

std::string VelantoApp::optionsSlot() const
{
    const Orologio *window = m_orologio.ifLoaded();
    return window ? window->slotCaption(Orologio::OptionsSlotLabel) : std::string();
}

void VelantoApp::setOptionsSlot(const std::string &text)
{
    if (Orologio *window = m_orologio.ifLoaded())
        window->setSlotCaption(Orologio::OptionsSlotLabel, text);
}

std::string VelantoApp::shortcutsSlot() const
{
    const Orologio *window = m_orologio.ifLoaded();
    return window ? window->slotCaption(Orologio::ShortcutsSlotLabel) : std::string();
}

void VelantoApp::setShortcutsSlot(const std::string &text)
{
    if (Orologio *window = m_orologio.ifLoaded())
        window->setSlotCaption(Orologio::ShortcutsSlotLabel, text);
}
