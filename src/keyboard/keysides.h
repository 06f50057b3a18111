// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/codicitasti.h"
#include "keyboard/shortcutsform.h"
#include "platform/formslot.h"
#include "platform/olecolor.h"

#include <array>
#include <cstdint>

class SignalSlots;

// The side of each table key, yellow or red, as the Shortcuts dialog paints it, and the
// stored copy `ColoriTasti` that fills the dialog at each load. The side is read from the
// live dialog, loading it hidden when needed, so a repainted key acts at the next press.
class KeySides
{
public:
    // Only the table keys have a side.
    static constexpr int Count = CodiciTasti::Count;
    using StoredCopy = std::array<std::int16_t, Count>; // True -1 yellow, False 0 red

    KeySides(FormSlot<ShortcutsForm> &dialog, SignalSlots &slots);

    OleColor sideOfKey(int index);

    const StoredCopy &ColoriTasti() const { return m_ColoriTasti; }

    void Load(ShortcutsForm &keys) const;
    void Store(ShortcutsForm &keys);
    void captureOnFirstClose(ShortcutsForm &keys);

    // The sides start-up paints: the left half of each row yellow, the right half red.
    static OleColor defaultSide(int index);

private:
    FormSlot<ShortcutsForm> &m_dialog;
    SignalSlots &m_slots;
    StoredCopy m_ColoriTasti {};
};
