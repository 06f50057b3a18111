// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionscommand.h"

#include "keyboard/shortcutsform.h"
#include "platform/mainwindowcontrols.h"
#include "platform/signalslots.h"
#include "settings/optionsform.h"
#include "settings/settingsmodel.h"

// Runs the OK or cancel button of a settings dialog through the host and prompt interfaces. A
// refusal returns before anything is stored, which leaves the dialog open with its contents for
// the user to mend.
void runOptionsCommand(OptionsCommand command, OptionsForm &controls, OptionsDialogHost &host,
                       OptionsDialogPrompts &prompts)
{
    if (command == OptionsCommand::Ok) {
        SettingsModel &settings = host.settings();
        if (const auto field = settings.firstInvalidField()) {
            prompts.refuseField(*field);
            return;
        }
        settings.Store(controls);
        // Read after Store, so this is the side just chosen. It must be 0 or 1 for 1 - f to name
        // the other face: with f = 1, face 1 goes left as BIANCO and face 0 goes right as NERO.
        const int f = settings.ValoriOpzioni()[SettingsModel::SideSlot];
        const int g = 1 - f;
        MainWindowControls &orologio = host.mainWindowControls();
        orologio.setFaceLeft(f, MainWindowControls::FaceLeftTwips);
        orologio.setFaceLeft(g, MainWindowControls::FaceRightTwips);
        ShortcutsForm &scorciatoie = host.shortcutsForm();
        scorciatoie.setSelectorCaption(f, "BIANCO");
        scorciatoie.setSelectorCaption(g, "NERO");
        // Declining skips just the request; the settings stored above stay.
        if (prompts.confirmNewGame())
            host.signalSlots().setOptionsSlot(SlotValue::NewGameRequested);
    }
    // The unload disposes of the dialog; from here on only the program is touched.
    controls.requestUnload();
    host.mainWindowControls().setStatusText("È stata selezionata una nuova cadenza");
}
