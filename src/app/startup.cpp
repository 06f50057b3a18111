// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "engine/clockengine.h"
#include "engine/timecontrol.h"
#include "keyboard/codicitasti.h"
#include "keyboard/keysides.h"
#include "platform/signalslots.h"

void runStartUp(ClockEngine &engine, FormSlot<OptionsForm> &options,
                FormSlot<ShortcutsForm> &shortcuts, SignalSlots &slots, CodiciTasti &table)
{
    engine.resetState();

    // The first touch loads the dialog hidden and fills it from the all-zero stored copy;
    // the start-up choice lives in its controls only until the first close captures it.
    options.get().selectOption(TimeControl::RapidBlitz);
    options.get().setFieldText(11, "5");

    ShortcutsForm &keys = shortcuts.get();
    for (int i = 0; i < KeySides::Count; ++i)
        keys.setKeyBackColor(i, KeySides::defaultSide(i));
    keys.setKeyBackColor(51, Colors::ButtonFace);
    keys.setKeyBackColor(52, Colors::ButtonFace);

    slots.setOptionsSlot(SlotValue::NotYetClosed);
    slots.setShortcutsSlot(SlotValue::NotYetClosed);
    table.fill();
}

void runShutDown(FormList &forms)
{
    // The count is taken once; position 0 is the main window, which goes last.
    for (int n = forms.count() - 1; n >= 1; --n) {
        if (FormSlotBase *slot = forms.at(n))
            slot->unload();
    }
}
