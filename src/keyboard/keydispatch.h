// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class ClockEngine;
class CodiciTasti;
class KeySides;
class SettingsModel;

// Turns a key press in the main window into the run/stop toggle (the space bar) or into
// the press of the face that the key's side and the side flag name. It keeps no state.
class KeyDispatch
{
public:
    KeyDispatch(const CodiciTasti &table, KeySides &sides, SettingsModel &settings,
                ClockEngine &engine);

    void keyPress(std::int16_t code);

private:
    const CodiciTasti &m_table;
    KeySides &m_sides;
    SettingsModel &m_settings;
    ClockEngine &m_engine;
};
