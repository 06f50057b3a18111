// SPDX-License-Identifier: GPL-3.0-or-later
#include "clockprogram.h"

#include "app/clocksession.h"
#include "platform/mainwindowlabels.h"

#include <initializer_list>

// Members are built in the order the header declares them, not in the order written here.
// m_settings reads m_locale because the parameter has been moved from by then, so m_locale,
// m_forms and the slots must stay declared above m_settings and m_keySides.
ClockProgram::ClockProgram(const SteadyClock &clock, LocaleConventions locale,
                           DialogLoading dialogs, ProgramWindows &windows)
    : m_clock(clock), m_locale(std::move(locale)), m_dialogLoading(dialogs), m_windows(windows),
      m_orologio(m_forms, "Orologio"), m_impostazioni(m_forms, "Impostazioni"),
      m_scorciatoie(m_forms, "Scorciatoie"), m_informazioni(m_forms, "Informazioni"),
      m_correzione(m_forms, "Correzione"), m_registro(m_forms, "Registro"),
      m_settings(m_impostazioni, *this, m_locale), m_keySides(m_scorciatoie, *this)
{
    m_orologio.setFactory([this] {
        // A local bundle of references: ClockSession's constructor takes out what it needs, and
        // what they refer to outlives the window.
        const ClockSessionContext context {m_clock, m_settings, m_keySides, *this, m_locale};
        auto window = m_windows.makeMainWindow(context, *this);
        // Added before the slot gets the window, hence before its load handler can run, so events
        // raised during Load already reach the record. The session keeps a bare pointer; m_record
        // is declared above the slots and so is destroyed after them.
        window->session().addListener(m_record);
        return window;
    });
    m_orologio.setLoadHandler([](MainWindowForm &window) { window.Load(); });
    m_orologio.setUnloadHandler([](MainWindowForm &window) { window.Unload(); });
    m_impostazioni.setFactory([this] { return m_windows.makeOptions(*this); });
    m_scorciatoie.setFactory([this] { return m_windows.makeShortcuts(*this); });
    m_informazioni.setFactory([this] { return m_windows.makeAbout(); });
    // Asking for m_orologio.get() here loads the main window first if it is not loaded, so these
    // two windows have a main window to work on.
    m_correzione.setFactory([this] { return m_windows.makeCorrection(m_orologio.get()); });
    m_registro.setFactory([this] { return m_windows.makeRecord(m_orologio.get(), m_record); });
}

// Windows still loaded at the end are destroyed without their handlers, dialogs first.
ClockProgram::~ClockProgram() = default;

void ClockProgram::closeMainWindow()
{
    m_orologio.unload();
    // Counts what is left after the unload: programEnded is held back while another form is still
    // in the list, the same count isRunning reads.
    if (m_forms.count() == 0)
        m_windows.programEnded();
}

ClockSession &ClockProgram::session()
{
    // May load the main window as a side effect; the reference is good only until that window is
    // unloaded.
    return m_orologio.get().session();
}

MainWindowControls &ClockProgram::mainWindowControls()
{
    return session();
}

void ClockProgram::announce(const std::string &message)
{
    session().announce(message);
}

void ClockProgram::showWindow(Window which)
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

void ClockProgram::startUp(ClockSession &session)
{
    // Passes the slots, not their forms: a get() here would load both dialogs at once and defeat
    // DialogLoading::Deferred.
    session.startUp(m_impostazioni, m_scorciatoie, m_dialogLoading);
}

void ClockProgram::shutDown()
{
    runShutDown(m_forms);
}

FormSlotBase *ClockProgram::window(const std::string &name)
{
    // The element type is spelt out because the slots are different FormSlot types, from which no
    // common pointer type can be deduced.
    for (FormSlotBase *slot :
         std::initializer_list<FormSlotBase *> {&m_orologio, &m_impostazioni, &m_scorciatoie,
                                                &m_informazioni, &m_correzione, &m_registro}) {
        // An exact, case-sensitive match with the names given in the constructor; any other name
        // yields null.
        if (slot->name() == name)
            return slot;
    }
    return nullptr;
}

std::string ClockProgram::slotCaption(int label) const
{
    // ifLoaded, unlike get, never loads the window, so reading a caption has no side effect. An
    // empty result means either no window or an empty caption.
    const MainWindowForm *window = m_orologio.ifLoaded();
    return window ? window->slotCaption(label) : std::string();
}

void ClockProgram::setSlotCaption(int label, const std::string &text)
{
    // With no window the text is dropped, not kept for later, since the label itself is the only
    // storage.
    if (MainWindowForm *window = m_orologio.ifLoaded())
        window->setSlotCaption(label, text);
}

std::string ClockProgram::optionsSlot() const
{
    return slotCaption(MainWindowLabel::OptionsSlot);
}

void ClockProgram::setOptionsSlot(const std::string &text)
{
    setSlotCaption(MainWindowLabel::OptionsSlot, text);
}

std::string ClockProgram::shortcutsSlot() const
{
    return slotCaption(MainWindowLabel::ShortcutsSlot);
}

void ClockProgram::setShortcutsSlot(const std::string &text)
{
    setSlotCaption(MainWindowLabel::ShortcutsSlot, text);
}
