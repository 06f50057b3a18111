// SPDX-License-Identifier: GPL-3.0-or-later
#include "clockfixture.h"

// Builds the program object on a fake clock and acts as its window factory, so the windows the
// program asks for are plain ones held in memory. Each factory notes the load in m_events and
// hands the window a pointer to that same list, so loads and disposals share one order. m_program
// is declared last in the class: the clock, the list and the counters exist before it and outlive
// it.
ClockFixture::ClockFixture(LocaleConventions locale)
    : m_program(m_clock, std::move(locale), DialogLoading::AtOnce, *this)
{
}

// Windows still loaded at the end go without their Unload handlers, as at process end.
ClockFixture::~ClockFixture() = default;

std::unique_ptr<MainWindowForm> ClockFixture::makeMainWindow(const ClockSessionContext &context,
                                                             MainWindowHost &host)
{
    m_events.push_back("load Orologio");
    return std::make_unique<PlainMainWindow>(context, host, &m_events);
}

std::unique_ptr<OptionsForm> ClockFixture::makeOptions(OptionsDialogHost &)
{
    ++m_optionsLoads;
    m_events.push_back("load Impostazioni");
    return std::make_unique<PlainOptionsForm>(&m_events);
}

std::unique_ptr<ShortcutsForm> ClockFixture::makeShortcuts(ShortcutsDialogHost &)
{
    ++m_shortcutsLoads;
    m_events.push_back("load Scorciatoie");
    return std::make_unique<PlainShortcutsForm>(&m_events);
}

std::unique_ptr<Form> ClockFixture::plainForm(const std::string &name)
{
    m_events.push_back("load " + name);
    return std::make_unique<PlainForm>(name, &m_events);
}

void ClockFixture::start()
{
    m_program.orologio().show();
}

void ClockFixture::closeMainWindow()
{
    m_program.closeMainWindow();
}

PlainOptionsForm &ClockFixture::options()
{
    return m_program.impostazioni().getAs<PlainOptionsForm>();
}

PlainShortcutsForm &ClockFixture::shortcuts()
{
    return m_program.scorciatoie().getAs<PlainShortcutsForm>();
}

void ClockFixture::startRunningAt(int face, int numeroMossa, double remainingSeconds)
{
    // As an arbiter sets it, on the stopped clock, and started.
    ClockSession &clock = session();
    // CambiaPausa toggles, so calling it on a clock already stopped would start it before the
    // correction.
    if (clock.isClockRunning())
        clock.CambiaPausa();
    // Starting from the present state leaves the other side's remaining time as it was.
    ClockCorrection state = clock.presentState();
    state.playerToMove = sideAt(face);
    state.moveNumber = static_cast<std::int16_t>(numeroMossa);
    state.remaining[sideAt(face)] = fromSeconds(remainingSeconds);
    clock.applyCorrection(state);
    clock.CambiaPausa();
    // Drops the display writes made by this set-up, so a test sees just those that follow.
    window().clearWrites();
}
