// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "engine/clockengine.h"
#include "engine/timecontrol.h"
#include "keyboard/codicitasti.h"
#include "keyboard/keysides.h"
#include "platform/signalslots.h"

namespace {

// The dialogs' part of start-up, which neither reads nor writes the main window.
void loadDialogs(FormSlot<OptionsForm> &options, FormSlot<ShortcutsForm> &shortcuts)
{
    // The first touch loads the dialog hidden and fills it from the all-zero stored copy;
    // the start-up choice lives in its controls only until the first close captures it.
    options.get().selectOption(TimeControl::RapidBlitz);
    options.get().setFieldText(TimeControl::RapidMinutes, "5");

    ShortcutsForm &keys = shortcuts.get();
    for (int i = 0; i < KeySides::Count; ++i)
        keys.setKeyBackColor(i, KeySides::defaultSide(i));
    static_assert(ShortcutsForm::CapsLockKey == KeySides::Count, "the blanks follow the table");
    keys.setKeyBackColor(ShortcutsForm::CapsLockKey, Colors::ButtonFace);
    keys.setKeyBackColor(ShortcutsForm::ShiftKey, Colors::ButtonFace);
}

} // namespace

void runStartUp(ClockEngine &engine, FormSlot<OptionsForm> &options,
                FormSlot<ShortcutsForm> &shortcuts, SignalSlots &slots, CodiciTasti &table,
                DialogLoading loading)
{
    engine.resetState();
    if (loading == DialogLoading::AtOnce)
        loadDialogs(options, shortcuts);
    slots.setOptionsSlot(SlotValue::NotYetClosed);
    slots.setShortcutsSlot(SlotValue::NotYetClosed);
    table.fill();
    // Nothing the dialogs' loads read has changed since the steps before, and nothing
    // above reads the dialogs: putting them off changes no value anyone can see.
    if (loading == DialogLoading::Deferred)
        options.forms().defer([&options, &shortcuts] { loadDialogs(options, shortcuts); },
                              {&options, &shortcuts});
}

void runShutDown(FormList &forms)
{
    // The count is taken once; position 0 is the main window, which goes last.
    for (int n = forms.count() - 1; n >= 1; --n) {
        if (FormSlotBase *slot = forms.at(n))
            slot->unload();
    }
}
