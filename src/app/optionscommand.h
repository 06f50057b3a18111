// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindowControls;
class OptionsForm;
class SettingsModel;
class ShortcutsForm;
class SignalSlots;

// What the Options dialog reaches outside itself: the settings it stores into, the main
// window's faces and status text, the Shortcuts dialog's colour selectors and the options
// slot through which it asks for a new game. The program answers each from the window that
// holds it, loading the window hidden as every reader does.
class OptionsDialogHost
{
public:
    virtual SettingsModel &settings() = 0;
    virtual MainWindowControls &mainWindowControls() = 0;
    virtual ShortcutsForm &shortcutsForm() = 0;
    virtual SignalSlots &signalSlots() = 0;

protected:
    ~OptionsDialogHost() = default;
};

// What only the dialog itself can do: tell the user which field holds no number (and put
// the cursor there), and ask whether the clock starts a new game.
class OptionsDialogPrompts
{
public:
    virtual void refuseField(int field) = 0;
    virtual bool confirmNewGame() = 0;

protected:
    ~OptionsDialogPrompts() = default;
};

// The Click event of the dialog's button array `Comando`.
enum class OptionsCommand { Ok = 0, Annulla = 1 };

// OK refuses a field that is no number and stops there; otherwise it stores the controls,
// places the faces and names the colour selectors by the side flag, and offers a new game.
// OK and Annulla then unload the dialog (`controls` may be gone from there on) and write
// the status text.
void runOptionsCommand(OptionsCommand command, OptionsForm &controls, OptionsDialogHost &host,
                       OptionsDialogPrompts &prompts);
