// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/shortcutsform.h"
#include "platform/formslot.h"
#include "settings/optionsform.h"

class ClockEngine;
class CodiciTasti;
class SignalSlots;

// When start-up loads the two dialogs: at once, inside the main window's Load, or put off
// in the list of loaded windows (FormList::defer), so that the main window reaches the
// screen first. Either way every reader finds the same windows, controls and order.
enum class DialogLoading { AtOnce, Deferred };

// The main window's Load: the clock stopped at move 1, rapid / blitz with five minutes
// selected in the Options dialog, the default key sides painted in the Shortcuts dialog,
// both signal slots set and the key table filled. Both dialogs end up loaded hidden.
void runStartUp(ClockEngine &engine, FormSlot<OptionsForm> &options,
                FormSlot<ShortcutsForm> &shortcuts, SignalSlots &slots, CodiciTasti &table,
                DialogLoading loading = DialogLoading::AtOnce);

// The main window's Unload: unloads every other loaded window, most recent first.
void runShutDown(FormList &forms);
