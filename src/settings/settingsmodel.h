// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/side.h"
#include "engine/timecontrol.h"
#include "platform/formslot.h"
#include "platform/localeconventions.h"
#include "settings/optionsform.h"

#include <array>
#include <cstdint>
#include <optional>

class SignalSlots;

// The time-control settings: the stored copy `ValoriOpzioni` and the rules by which the
// Options dialog's controls are filled from it, stored into it and read. Every read goes
// to the dialog's current controls, loading the dialog hidden when it is not loaded, so
// an edit in the open dialog acts at once. The model outlives every load of the dialog.
class SettingsModel final : public TimeControl
{
public:
    static constexpr int ModeSlot = 15;
    static constexpr int SideSlot = 16;
    using StoredCopy = std::array<std::int16_t, 17>;

    SettingsModel(FormSlot<OptionsForm> &dialog, SignalSlots &slots, LocaleConventions locale);

    // TimeControl, read live from the dialog's controls.
    bool isOptionSelected(int index) override;
    std::int16_t fieldNumber(int index) override;
    Stages longControlStages() override;

    // The side flag: the face index of the face on the left and of the yellow keys.
    int sideFlag();
    // The player whose face the side flag puts on the left, and whom the yellow keys
    // press: live from the dialog, or as the last OK stored it.
    Side leftSide();
    Side storedLeftSide() const;

    // The first field whose text is no number in range, if any; OK refuses then.
    std::optional<int> firstInvalidField();

    const StoredCopy &ValoriOpzioni() const { return m_ValoriOpzioni; }

    // The dialog's Load, its OK's Store, and the Unload's first-close capture.
    void Load(OptionsForm &controls) const;
    void Store(OptionsForm &controls);
    void captureOnFirstClose(OptionsForm &controls);

    const LocaleConventions &locale() const { return m_locale; }

private:
    void storeFieldsAndMode(OptionsForm &controls);

    FormSlot<OptionsForm> &m_dialog;
    SignalSlots &m_slots;
    LocaleConventions m_locale;
    StoredCopy m_ValoriOpzioni {};
};
