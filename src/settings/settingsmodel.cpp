// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsmodel.h"

#include "platform/signalslots.h"

#include <cmath>
#include <string>

SettingsModel::SettingsModel(FormSlot<OptionsForm> &dialog, SignalSlots &slots,
                             LocaleConventions locale)
    : m_dialog(dialog), m_slots(slots), m_locale(std::move(locale))
{
    m_dialog.setLoadHandler([this](OptionsForm &controls) { Load(controls); });
    m_dialog.setUnloadHandler([this](OptionsForm &controls) { captureOnFirstClose(controls); });
}

bool SettingsModel::isOptionSelected(int index)
{
    return m_dialog.get().isOptionSelected(index);
}

std::int16_t SettingsModel::fieldNumber(int index)
{
    // A field that is no number in range gives the clock its stored value, never a guess.
    const auto number = parseFieldNumber(m_dialog.get().fieldText(index), m_locale);
    return number ? *number : m_ValoriOpzioni[static_cast<std::size_t>(index)];
}

TimeControl::Stages SettingsModel::longControlStages()
{
    const std::int16_t firstControlMoves = fieldNumber(FirstStageMoves);
    const auto secondMoves = parseDecimal(m_dialog.get().fieldText(SecondStageMoves), m_locale);
    const double moves = secondMoves ? *secondMoves : m_ValoriOpzioni[SecondStageMoves];
    if (const auto sum = roundToInt16(firstControlMoves + moves))
        return {firstControlMoves, *sum};
    // A pair whose sum is no move number falls back to the stored pair as a whole, so the
    // two stages never come from different settings.
    const std::int32_t storedFirst = m_ValoriOpzioni[FirstStageMoves];
    return {storedFirst, storedFirst + m_ValoriOpzioni[SecondStageMoves]};
}

int SettingsModel::sideFlag()
{
    return m_dialog.get().checkValue() != 0 ? 1 : 0;
}

Side SettingsModel::leftSide()
{
    return sideFlag() != 0 ? Side::Black : Side::White;
}

Side SettingsModel::storedLeftSide() const
{
    return m_ValoriOpzioni[SideSlot] != 0 ? Side::Black : Side::White;
}

std::optional<int> SettingsModel::firstInvalidField()
{
    OptionsForm &controls = m_dialog.get();
    for (int i = 0; i < OptionsForm::FieldCount; ++i) {
        if (!parseFieldNumber(controls.fieldText(i), m_locale))
            return i;
    }
    return std::nullopt;
}

void SettingsModel::Load(OptionsForm &controls) const
{
    for (int i = 0; i < OptionsForm::FieldCount; ++i)
        controls.setFieldText(i, std::to_string(m_ValoriOpzioni[static_cast<std::size_t>(i)]));
    controls.setCheckValue(m_ValoriOpzioni[SideSlot] != 0 ? 1 : 0);
    const int mode = m_ValoriOpzioni[ModeSlot];
    if (mode >= 0 && mode < OptionsForm::OptionCount)
        controls.selectOption(mode);
}

void SettingsModel::storeFieldsAndMode(OptionsForm &controls)
{
    // A field that is no number keeps its stored value.
    for (int i = 0; i < OptionsForm::FieldCount; ++i) {
        if (const auto number = parseFieldNumber(controls.fieldText(i), m_locale))
            m_ValoriOpzioni[static_cast<std::size_t>(i)] = *number;
    }
    for (int k = 0; k < OptionsForm::OptionCount; ++k) {
        if (controls.isOptionSelected(k)) {
            m_ValoriOpzioni[ModeSlot] = static_cast<std::int16_t>(k);
            break;
        }
    }
}

void SettingsModel::Store(OptionsForm &controls)
{
    storeFieldsAndMode(controls);
    m_ValoriOpzioni[SideSlot] = static_cast<std::int16_t>(controls.checkValue() != 0 ? 1 : 0);
}

void SettingsModel::captureOnFirstClose(OptionsForm &controls)
{
    if (m_slots.optionsSlot() != SlotValue::NotYetClosed)
        return;
    m_slots.setOptionsSlot(SlotValue::Closed);
    // The side flag is not captured: it keeps its stored value.
    storeFieldsAndMode(controls);
}
