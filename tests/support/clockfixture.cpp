// SPDX-License-Identifier: GPL-3.0-or-later
#include "clockfixture.h"

#include "app/startup.h"
#include "platform/mainwindowlabels.h"

ClockFixture::ClockFixture(LocaleConventions locale)
    : m_locale(std::move(locale)), m_orologio(m_forms, "Orologio"),
      m_impostazioni(m_forms, "Impostazioni"), m_scorciatoie(m_forms, "Scorciatoie"),
      m_informazioni(m_forms, "Informazioni"), m_settings(m_impostazioni, *this, m_locale),
      m_keySides(m_scorciatoie, *this)
{
    m_orologio.setFactory([this] {
        m_events.push_back("load Orologio");
        const ClockSessionContext context {m_clock, m_settings, m_keySides, signalSlots(),
                                           m_locale};
        return std::make_unique<PlainMainWindow>(context, &m_events);
    });
    m_orologio.setLoadHandler([this](PlainMainWindow &window) {
        window.session().startUp(m_impostazioni, m_scorciatoie, DialogLoading::AtOnce);
    });
    m_orologio.setUnloadHandler([this](PlainMainWindow &) { runShutDown(m_forms); });
    m_impostazioni.setFactory([this] {
        ++m_optionsLoads;
        m_events.push_back("load Impostazioni");
        return std::make_unique<PlainOptionsForm>(&m_events);
    });
    m_scorciatoie.setFactory([this] {
        ++m_shortcutsLoads;
        m_events.push_back("load Scorciatoie");
        return std::make_unique<PlainShortcutsForm>(&m_events);
    });
    m_informazioni.setFactory([this] {
        m_events.push_back("load Informazioni");
        return std::make_unique<PlainForm>("Informazioni", &m_events);
    });
}

// Windows still loaded at the end go without their Unload handlers, as at process end.
ClockFixture::~ClockFixture() = default;

void ClockFixture::start()
{
    m_orologio.show();
}

void ClockFixture::closeMainWindow()
{
    m_orologio.unload();
}

PlainOptionsForm &ClockFixture::options()
{
    return static_cast<PlainOptionsForm &>(m_impostazioni.get());
}

PlainShortcutsForm &ClockFixture::shortcuts()
{
    return static_cast<PlainShortcutsForm &>(m_scorciatoie.get());
}

void ClockFixture::startRunningAt(int face, int numeroMossa, double remainingSeconds)
{
    ClockEngine &clock = engine();
    clock.TurnoBianco = face == 0;
    clock.NumeroMossa = static_cast<std::int16_t>(numeroMossa);
    clock.TempoResiduo[sideAt(face)] = fromSeconds(remainingSeconds);
    if (clock.InPausa)
        clock.CambiaPausa();
    window().clearWrites();
}

std::string ClockFixture::optionsSlot() const
{
    const PlainMainWindow *window = m_orologio.ifLoaded();
    return window ? window->slotCaption(MainWindowLabel::OptionsSlot) : std::string();
}

void ClockFixture::setOptionsSlot(const std::string &text)
{
    if (PlainMainWindow *window = m_orologio.ifLoaded())
        window->setSlotCaption(MainWindowLabel::OptionsSlot, text);
}

std::string ClockFixture::shortcutsSlot() const
{
    const PlainMainWindow *window = m_orologio.ifLoaded();
    return window ? window->slotCaption(MainWindowLabel::ShortcutsSlot) : std::string();
}

void ClockFixture::setShortcutsSlot(const std::string &text)
{
    if (PlainMainWindow *window = m_orologio.ifLoaded())
        window->setSlotCaption(MainWindowLabel::ShortcutsSlot, text);
}
