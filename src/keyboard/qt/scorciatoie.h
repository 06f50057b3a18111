// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "keyboard/shortcutsform.h"
#include "platform/qt/formwidget.h"

#include <array>

class LabelControl;
class QPushButton;
class ShortcutsDialogHost;

// The Shortcuts dialog: a drawn Italian keyboard whose keys show their sides, yellow or
// red, and let the user repaint them with the selected colour. The key colours are what
// the keyboard dispatch reads; the stored copy behind them belongs to KeySides.
class Scorciatoie : public FormWidget<ShortcutsForm>
{
    Q_OBJECT

public:
    static constexpr int SelectorCount = 2;
    static constexpr int ButtonCount = 2;

    explicit Scorciatoie(ShortcutsDialogHost &host);

    // The event handlers, each shared by its control array and given the index.
    void ColoreClick(int index);
    void TastoClick(int index);
    void PulsanteClick(int index);

    LabelControl *Etichetta(int index) const { return m_labels[static_cast<std::size_t>(index)]; }
    LabelControl *Colore(int index) const { return m_selectors[static_cast<std::size_t>(index)]; }
    LabelControl *Tasto(int index) const { return m_keys[static_cast<std::size_t>(index)]; }
    QPushButton *Pulsante(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }

    // ShortcutsForm
    OleColor keyBackColor(int index) const override;
    void setKeyBackColor(int index, OleColor color) override;
    std::string selectorCaption(int index) const override;
    void setSelectorCaption(int index, const std::string &caption) override;

    QSize sizeHint() const override;

private:
    void createControls();
    void createKeys();
    void describeControls();
    // A key's accessible name: what it is and the side its colour gives it, "A, Bianco".
    void nameKey(int index);

    ShortcutsDialogHost &m_host;
    std::array<LabelControl *, 2> m_labels {};
    std::array<LabelControl *, SelectorCount> m_selectors {};
    std::array<LabelControl *, KeyCount> m_keys {};
    std::array<QPushButton *, ButtonCount> m_buttons {};
};
