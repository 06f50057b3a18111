// SPDX-License-Identifier: GPL-3.0-or-later
#include "keydispatch.h"

#include "engine/clockengine.h"
#include "keyboard/codicitasti.h"
#include "keyboard/keysides.h"
#include "settings/settingsmodel.h"

namespace {
constexpr std::int16_t SpaceBar = 32;
}

KeyDispatch::KeyDispatch(const CodiciTasti &table, KeySides &sides, SettingsModel &settings,
                         ClockEngine &engine)
    : m_table(table), m_sides(sides), m_settings(settings), m_engine(engine)
{
}

void KeyDispatch::keyPress(std::int16_t code)
{
    if (code == SpaceBar) {
        m_engine.CambiaPausa();
        return;
    }
    const auto index = m_table.find(code);
    if (!index)
        return;
    // The side is read before the side flag, so a press that finds both dialogs unloaded
    // loads the Shortcuts dialog first.
    if (m_sides.sideOfKey(*index) == Colors::Yellow) {
        m_engine.PremiEtichetta(ClockEngine::faceLabel(m_settings.leftSide()));
        return;
    }
    if (m_sides.sideOfKey(*index) == Colors::Red)
        m_engine.PremiEtichetta(ClockEngine::faceLabel(opponent(m_settings.leftSide())));
}
