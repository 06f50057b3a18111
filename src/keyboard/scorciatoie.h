// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/shortcutsform.h"

#include <QWidget>

#include <array>

// Declares the Qt window that other code handles as a ShortcutsForm, so key colours can be read
// and painted without knowing about widgets.
class LabelControl;
class VelantoApp;

// The Shortcuts dialog: a drawn Italian keyboard whose keys show their sides.
class Scorciatoie : public QWidget, public ShortcutsForm
{
    Q_OBJECT

public:
    explicit Scorciatoie(VelantoApp &app);

    OleColor keyBackColor(int index) const override;
    void setKeyBackColor(int index, OleColor color) override;
    std::string selectorCaption(int index) const override;
    void setSelectorCaption(int index, const std::string &caption) override;

    void showForm() override;
    bool isFormVisible() const override;
    void dispose() override;

private:
    VelantoApp &m_app;
    // Borrowed pointers: the constructor fills every entry, and the labels belong to the window as
    // its children.
    std::array<LabelControl *, KeyCount> m_keys {};
    std::array<LabelControl *, 2> m_selectors {};
};
