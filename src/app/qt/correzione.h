// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/correctionfields.h"
#include "platform/form.h"
#include "platform/qt/formwidget.h"

#include <array>

class Announcer;
class CorrectableClock;
class LabelControl;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The correction window: an arbiter's setting of the stopped clock, both remaining times,
// the move number and the player to move. It opens on the clock's present state, shown
// application-modal without blocking the event loop, and applies nothing before OK, which
// first checks every field. Each opening builds it anew; closing it unloads it.
class Correzione : public FormWidget<Form>
{
    Q_OBJECT

public:
    static constexpr int LabelCount = 7;

    // `announcer` tells a screen reader what a button did: the penalty given, the edits
    // cancelled.
    Correzione(CorrectableClock &clock, Announcer &announcer);

    // The Click events of the button arrays, each given the index.
    void ComandoClick(int index); // 0 OK, 1 Annulla
    void AggiungiClick(int index);

    QLineEdit *Ore(int player) const { return m_hours[static_cast<std::size_t>(player)]; }
    QLineEdit *Minuti(int player) const { return m_minutes[static_cast<std::size_t>(player)]; }
    QLineEdit *Secondi(int player) const { return m_seconds[static_cast<std::size_t>(player)]; }
    QPushButton *Aggiungi(int player) const { return m_add[static_cast<std::size_t>(player)]; }
    LabelControl *Scaduto(int player) const { return m_ranOut[static_cast<std::size_t>(player)]; }
    QLineEdit *Mossa() const { return m_move; }
    QRadioButton *Turno(int player) const { return m_turn[static_cast<std::size_t>(player)]; }
    QPushButton *Comando(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }

    // Form: shown modal.
    void showForm() override;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createTabOrder();
    void commandButton(QPushButton *button);
    void turnChosen();
    bool commandKey(QKeyEvent *event);
    void describeControls();
    void fill(const ClockCorrection &state);
    CorrectionTexts texts() const;
    void setTexts(const CorrectionTexts &texts);
    QLineEdit *box(const CorrectionField &field) const;
    void refuse(const CorrectionRefusal &refusal);

    CorrectableClock &m_clock;
    Announcer &m_announcer;
    std::array<LabelControl *, LabelCount> m_labels {};
    std::array<QLineEdit *, 2> m_hours {};
    std::array<QLineEdit *, 2> m_minutes {};
    std::array<QLineEdit *, 2> m_seconds {};
    std::array<QPushButton *, 2> m_add {};
    std::array<LabelControl *, 2> m_ranOut {};
    QLineEdit *m_move = nullptr;
    std::array<QRadioButton *, 2> m_turn {};
    std::array<QPushButton *, 2> m_buttons {};
    int m_commandKey = 0; // Enter or Escape pressed here, acted on when let go
};
