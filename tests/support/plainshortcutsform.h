// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/shortcutsform.h"

#include <array>
#include <string>
#include <vector>

// The Shortcuts dialog's controls without a window: the background colours of the 62
// keys, in their built-in colours until something paints them, and the two selector
// captions.
class PlainShortcutsForm final : public ShortcutsForm
{
public:
    // The built-in colour of every key; `Tasto(57)`, the space bar, is green.
    static constexpr OleColor BuiltInColor = Colors::ButtonFace;

    explicit PlainShortcutsForm(std::vector<std::string> *events = nullptr);

    OleColor keyBackColor(int index) const override;
    void setKeyBackColor(int index, OleColor color) override;

    std::string selectorCaption(int index) const override;
    void setSelectorCaption(int index, const std::string &caption) override;

    void showForm() override { m_visible = true; }
    bool isFormVisible() const override { return m_visible; }
    void dispose() override;

private:
    std::array<OleColor, KeyCount> m_colors {};
    std::array<std::string, 2> m_captions {};
    bool m_visible = false;
    std::vector<std::string> *m_events;
};
