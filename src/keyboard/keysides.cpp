// SPDX-License-Identifier: GPL-3.0-or-later
#include "keysides.h"

#include "platform/signalslots.h"

namespace {
// A zeroed copy reads as all red, so a load before the first Store paints each table key red.
constexpr std::int16_t True = -1;
constexpr std::int16_t False = 0;
} // namespace

KeySides::KeySides(FormSlot<ShortcutsForm> &dialog, SignalSlots &slots)
    : m_dialog(dialog), m_slots(slots)
{
    // Both handlers hold this object's address, so it must stay in place while the slot can call
    // them.
    m_dialog.setLoadHandler([this](ShortcutsForm &keys) { Load(keys); });
    m_dialog.setUnloadHandler([this](ShortcutsForm &keys) { captureOnFirstClose(keys); });
}

OleColor KeySides::sideOfKey(int index)
{
    return m_dialog.get().keyBackColor(index);
}

void KeySides::Load(ShortcutsForm &keys) const
{
    for (int i = 0; i < Count; ++i) {
        const std::int16_t stored = m_ColoriTasti[static_cast<std::size_t>(i)];
        if (stored == True)
            keys.setKeyBackColor(i, Colors::Yellow);
        else if (stored == False)
            keys.setKeyBackColor(i, Colors::Red);
    }
}

void KeySides::Store(ShortcutsForm &keys)
{
    for (int i = 0; i < Count; ++i) {
        const OleColor color = keys.keyBackColor(i);
        // A key in a third colour keeps its earlier stored value.
        if (color == Colors::Yellow)
            m_ColoriTasti[static_cast<std::size_t>(i)] = True;
        else if (color == Colors::Red)
            m_ColoriTasti[static_cast<std::size_t>(i)] = False;
    }
}

void KeySides::captureOnFirstClose(ShortcutsForm &keys)
{
    // The first close captures the colours whichever way the dialog closes; later closes leave the
    // copy as the last Store made it.
    if (m_slots.shortcutsSlot() != SlotValue::NotYetClosed)
        return;
    m_slots.setShortcutsSlot(SlotValue::Closed);
    Store(keys);
}

OleColor KeySides::defaultSide(int index)
{
    // Where a row has an odd number of keys, yellow takes the extra one: 40 to 50 is eleven keys,
    // so 40 to 45 are yellow and 46 to 50 red.
    const bool yellow = (index >= 0 && index <= 6) || (index >= 14 && index <= 20)
        || (index >= 28 && index <= 33) || (index >= 40 && index <= 45);
    return yellow ? Colors::Yellow : Colors::Red;
}
