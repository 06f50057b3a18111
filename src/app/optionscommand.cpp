// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionscommand.h"

#include "keyboard/shortcutsform.h"
#include "platform/mainwindowcontrols.h"
#include "platform/signalslots.h"
#include "settings/optionsform.h"
#include "settings/settingsmodel.h"

// Carries out a press of OK or Annulla in the options dialog. OK validates, stores, then brings
// the clock faces and the selector captions into line with the stored side, and last asks about a
// new game; both commands end in the unload and the status text.
void runOptionsCommand(OptionsCommand command, OptionsForm &controls, OptionsDialogHost &host,
                       OptionsDialogPrompts &prompts)
{
    if (command == OptionsCommand::Ok) {
        SettingsModel &settings = host.settings();
        // A refused field returns before Store and the unload, so the settings stay as they were
        // and the dialog stays open.
        if (const auto field = settings.firstInvalidField()) {
            prompts.refuseField(*field);
            return;
        }
        settings.Store(controls);
        // Read after Store, so the faces and captions follow the side just chosen.
        const Side left = settings.storedLeftSide();
        MainWindowControls &orologio = host.mainWindowControls();
        orologio.setFaceLeft(static_cast<int>(sideIndex(left)), MainWindowControls::FaceLeftTwips);
        orologio.setFaceLeft(static_cast<int>(sideIndex(opponent(left))),
                             MainWindowControls::FaceRightTwips);
        // The yellow keys' selector names the player on the left, the red one the other.
        ShortcutsForm &scorciatoie = host.shortcutsForm();
        scorciatoie.setSelectorCaption(ShortcutsForm::YellowSelector,
                                       left == Side::White ? "BIANCO" : "NERO");
        scorciatoie.setSelectorCaption(ShortcutsForm::RedSelector,
                                       left == Side::White ? "NERO" : "BIANCO");
        if (prompts.confirmNewGame())
            host.signalSlots().setOptionsSlot(SlotValue::NewGameRequested);
    }
    // The unload disposes of the dialog; from here on only the program is touched.
    controls.requestUnload();
    host.mainWindowControls().setStatusText("È stata selezionata una nuova cadenza");
}
