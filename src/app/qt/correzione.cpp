// SPDX-License-Identifier: GPL-3.0-or-later
#include "correzione.h"

#include "app/announcements.h"
#include "engine/clockcorrection.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/announcer.h"
#include "platform/qt/enterpress.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include <optional>
#include <utility>

namespace {

// Lets the user edit two remaining times, a move number and the player to move, and hands them to
// a clock in one piece. The constructor makes the controls, places them and fills them from the
// clock's present state. From then on the controls hold the edit: both button handlers read them
// all into a CorrectionTexts, have the correction functions check or change it, and then write it
// back, apply it or refuse one field. Enter and Escape run the same handler as the two bottom
// buttons.
constexpr int ClientWidth = 5400;
constexpr int ClientHeight = 3255;

// Two rows of a player's time under their headings, the move number, the player to move,
// and the two buttons centred below.
const ControlGeometry Layout[] = {
    {"Etichetta", 0, {1200, 240, 495, 255}}, {"Etichetta", 1, {1800, 240, 495, 255}},
    {"Etichetta", 2, {2400, 240, 495, 255}}, {"Etichetta", 3, {240, 600, 855, 255}},
    {"Ore", 0, {1200, 585, 495, 285}},       {"Minuti", 0, {1800, 585, 495, 285}},
    {"Secondi", 0, {2400, 585, 495, 285}},   {"Aggiungi", 0, {3000, 570, 855, 315}},
    {"Scaduto", 0, {3960, 600, 1335, 255}},  {"Etichetta", 4, {240, 1020, 855, 255}},
    {"Ore", 1, {1200, 1005, 495, 285}},      {"Minuti", 1, {1800, 1005, 495, 285}},
    {"Secondi", 1, {2400, 1005, 495, 285}},  {"Aggiungi", 1, {3000, 990, 855, 315}},
    {"Scaduto", 1, {3960, 1020, 1335, 255}}, {"Etichetta", 5, {240, 1560, 855, 255}},
    {"Mossa", -1, {1200, 1545, 735, 285}},   {"Etichetta", 6, {240, 2040, 855, 255}},
    {"Turno", 0, {1200, 2040, 1095, 255}},   {"Turno", 1, {2400, 2040, 1095, 255}},
    {"Comando", 0, {1125, 2640, 1455, 375}}, {"Comando", 1, {2805, 2640, 1455, 375}},
};

// One caption for each label index: 0 to 2 head the columns, 3 and 4 name the two player rows, 5
// and 6 the move and turn rows. createControls reads up to LabelCount, so the list and that
// constant must keep the same length.
const char *const LabelCaptions[] = {"ore", "min", "sec", "Bianco", "Nero", "Mossa:", "Tocca al:"};
// Indexed by player number, 0 or 1. These are decoded as Latin-1, unlike the label captions, which
// are decoded as UTF-8.
const char *const PlayerNames[] = {"Bianco", "Nero"};
const char *const RanOutText = "tempo scaduto";
constexpr int PenaltyMinutes = 2;

// Gives back the element by value with no bounds check, so the caller must keep the index in
// range. The cast is here so that the callers can count with int.
template<class Array>
auto at(const Array &array, int index)
{
    return array[static_cast<std::size_t>(index)];
}

QLineEdit *newBox(QWidget *parent, const QString &name, int index)
{
    auto *box = new QLineEdit(parent);
    box->installEventFilter(parent);
    box->setObjectName(controlName(name, index));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

} // namespace

Correzione::Correzione(CorrectableClock &clock, Announcer &announcer)
    : m_clock(clock), m_announcer(announcer)
{
    setObjectName(QStringLiteral("Correzione"));
    setWindowTitle(QStringLiteral("Correzione"));
    // A dialog with the close box only, above every other window of the clock until it
    // closes; the timer goes on ticking behind it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);

    // The order matters: placing, tab order and descriptions all work on controls that must
    // already exist. The clock is read once, by the fill at the end, so the fields do not follow
    // it afterwards.
    createControls();
    applyGeometry(this, Layout);
    setFixedClientSize(this, ClientWidth, ClientHeight);
    createTabOrder();
    describeControls();
    fill(m_clock.presentState());
}

void Correzione::createControls()
{
    for (int i = 0; i < LabelCount; ++i) {
        auto *label = new LabelControl(this, QStringLiteral("Etichetta"), i);
        label->setTextFormat(Qt::PlainText);
        label->setCaption(QString::fromUtf8(at(LabelCaptions, i)));
        label->setForeColor(Colors::Black);
        label->setAlignment(i < 3 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        m_labels[static_cast<std::size_t>(i)] = label;
    }
    for (int player = 0; player < 2; ++player) {
        const auto p = static_cast<std::size_t>(player);
        m_hours[p] = newBox(this, QStringLiteral("Ore"), player);
        m_minutes[p] = newBox(this, QStringLiteral("Minuti"), player);
        m_seconds[p] = newBox(this, QStringLiteral("Secondi"), player);

        auto *add = new QPushButton(QStringLiteral("+2 min"), this);
        add->setObjectName(controlName(QStringLiteral("Aggiungi"), player));
        add->setAutoDefault(false);
        commandButton(add);
        connect(add, &QPushButton::clicked, this, [this, player] { AggiungiClick(player); });
        m_add[p] = add;

        auto *ranOut = new LabelControl(this, QStringLiteral("Scaduto"), player);
        ranOut->setTextFormat(Qt::PlainText);
        ranOut->setForeColor(Colors::Red);
        ranOut->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_ranOut[p] = ranOut;

        auto *turn = new QRadioButton(QString::fromLatin1(at(PlayerNames, player)), this);
        turn->setObjectName(controlName(QStringLiteral("Turno"), player));
        turn->installEventFilter(this);
        connect(turn, &QRadioButton::toggled, this, [this] { turnChosen(); });
        m_turn[p] = turn;
    }
    m_move = newBox(this, QStringLiteral("Mossa"), -1);

    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Annulla")};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(captions[i], this);
        button->setObjectName(controlName(QStringLiteral("Comando"), i));
        // Enter in a field or on the player to move is the window's own key, OK: no
        // button is the default.
        button->setAutoDefault(false);
        button->setDefault(false);
        commandButton(button);
        connect(button, &QPushButton::clicked, this, [this, i] { ComandoClick(i); });
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
}

void Correzione::commandButton(QPushButton *button)
{
    // Enter on a focused button presses that button. Only Tab gives a button the focus: a
    // click leaves it in the field it was in, where Enter still means OK.
    pressOnEnter(button);
    button->setFocusPolicy(Qt::TabFocus);
}

void Correzione::turnChosen()
{
    // The pair of choices is one stop of the Tab order, on the checked one, as desktop
    // radio groups are (the toolkit's own stop is the one last focused, and until then
    // both): the other is reached by the arrows. A click on the other choice while the
    // pair has the focus takes the focus along.
    for (int player = 0; player < 2; ++player) {
        QRadioButton *turn = Turno(player);
        QRadioButton *other = Turno(1 - player);
        if (!turn || !other)
            return;
        turn->setFocusPolicy(turn->isChecked() ? Qt::TabFocus : Qt::NoFocus);
        if (turn->isChecked() && other->hasFocus())
            turn->setFocus(Qt::OtherFocusReason);
    }
}

bool Correzione::eventFilter(QObject *watched, QEvent *event)
{
    // A field takes the release of every key it is sent: Enter and Escape are the window's
    // before they reach it.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && commandKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() != QEvent::KeyPress)
        return FormWidget<Form>::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        return FormWidget<Form>::eventFilter(watched, event);
    }
    // Any arrow moves the choice to the other player: with two choices, every direction
    // wraps round to the other one.
    for (int player = 0; player < 2; ++player) {
        if (watched == Turno(player)) {
            Turno(1 - player)->setChecked(true);
            Turno(1 - player)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return FormWidget<Form>::eventFilter(watched, event);
}

// Left alone, Qt tabs in order of creation, which would visit the first turn button between the
// two rows of times. Linking neighbours gives both rows, the move, the turn and the buttons: 13
// controls in 12 links.
void Correzione::createTabOrder()
{
    QList<QWidget *> order;
    for (int player = 0; player < 2; ++player)
        order << Ore(player) << Minuti(player) << Secondi(player) << Aggiungi(player);
    order << Mossa() << Turno(0) << Turno(1) << Comando(0) << Comando(1);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Correzione::describeControls()
{
    Accessibility::install();
    Accessibility::setRole(this, QAccessible::Dialog);
    for (int player = 0; player < 2; ++player) {
        auto name = [player](CorrectionField::Kind kind) {
            return QString::fromStdString(correctionFieldName({kind, player}));
        };
        Ore(player)->setAccessibleName(name(CorrectionField::Hours));
        Minuti(player)->setAccessibleName(name(CorrectionField::Minutes));
        Secondi(player)->setAccessibleName(name(CorrectionField::Seconds));
        Aggiungi(player)->setAccessibleName(
            QStringLiteral("+2 min al %1").arg(QString::fromLatin1(at(PlayerNames, player))));
        Aggiungi(player)->setAccessibleDescription(
            QStringLiteral("Aggiunge 2 minuti al tempo del %1")
                .arg(QString::fromLatin1(at(PlayerNames, player))));
        Turno(player)->setAccessibleName(
            QString::fromStdString(Announcements::turnChoice(sideAt(player))));
    }
    Mossa()->setAccessibleName(
        QString::fromStdString(correctionFieldName({CorrectionField::Move})));
    // The headings and the row captions say what the fields' names already say, and a time
    // that ran out is told by its hours field and when the window opens.
    for (LabelControl *label : m_labels)
        Accessibility::hideFromTree(label);
    for (LabelControl *label : m_ranOut)
        Accessibility::hideFromTree(label);
}

void Correzione::fill(const ClockCorrection &state)
{
    setTexts(correctionTexts(state));
    for (Side side : BothSides) {
        const int player = static_cast<int>(sideIndex(side));
        const bool ranOut = correctionTimeRanOut(state, side);
        Scaduto(player)->setCaption(ranOut ? QString::fromLatin1(RanOutText) : QString());
        Ore(player)->setAccessibleDescription(ranOut ? QString::fromLatin1(RanOutText) : QString());
    }
    Ore(0)->setFocus();
    Ore(0)->selectAll();
}

CorrectionTexts Correzione::texts() const
{
    CorrectionTexts texts;
    for (int player = 0; player < 2; ++player) {
        const auto p = static_cast<std::size_t>(player);
        texts.hours[p] = Ore(player)->text().toStdString();
        texts.minutes[p] = Minuti(player)->text().toStdString();
        texts.seconds[p] = Secondi(player)->text().toStdString();
    }
    texts.move = Mossa()->text().toStdString();
    texts.playerToMove = Turno(1)->isChecked() ? Side::Black : Side::White;
    return texts;
}

void Correzione::setTexts(const CorrectionTexts &texts)
{
    for (int player = 0; player < 2; ++player) {
        const auto p = static_cast<std::size_t>(player);
        Ore(player)->setText(QString::fromStdString(texts.hours[p]));
        Minuti(player)->setText(QString::fromStdString(texts.minutes[p]));
        Secondi(player)->setText(QString::fromStdString(texts.seconds[p]));
    }
    Mossa()->setText(QString::fromStdString(texts.move));
    Turno(static_cast<int>(sideIndex(texts.playerToMove)))->setChecked(true);
}

// A move field has no player, so that case leaves the switch without looking at field.player. The
// return after the switch also covers a kind outside the list.
QLineEdit *Correzione::box(const CorrectionField &field) const
{
    switch (field.kind) {
    case CorrectionField::Hours:
        return Ore(field.player);
    case CorrectionField::Minutes:
        return Minuti(field.player);
    case CorrectionField::Seconds:
        return Secondi(field.player);
    case CorrectionField::Move:
        break;
    }
    return Mossa();
}

void Correzione::refuse(const CorrectionRefusal &refusal)
{
    // Nothing is applied: the user corrects the field in place.
    QMessageBox::warning(this, QStringLiteral("Correzione"),
                         QString::fromStdString(refusal.message));
    // The warning box has been closed by now, since the static call waits for the user. Focus set
    // before it would have gone to the box; set here, it stays on the refused field, whose
    // selected text the next key replaces.
    QLineEdit *field = box(refusal.field);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void Correzione::AggiungiClick(int index)
{
    if (index < 0 || index > 1)
        return;
    CorrectionTexts edited = texts();
    if (const auto refusal = addCorrectionMinutes(edited, index, PenaltyMinutes)) {
        refuse(*refusal);
        return;
    }
    setTexts(edited);
    // The fields were written with the carries made: whole numbers in range.
    const auto p = static_cast<std::size_t>(index);
    const std::int64_t seconds
        = (std::stoll(edited.hours[p]) * 60 + std::stoll(edited.minutes[p])) * 60
        + std::stoll(edited.seconds[p]);
    m_announcer.announce(
        QString::fromStdString(Announcements::penaltySentence(sideAt(index), seconds)));
}

void Correzione::ComandoClick(int index)
{
    if (index == 0) {
        const CorrectionCheck check = checkCorrectionTexts(texts());
        if (check.refusal) {
            refuse(*check.refusal);
            return;
        }
        // The unload disposes of this window; the clock is told after it, so the faces
        // and the status change with the focus back on the main window.
        CorrectableClock &clock = m_clock;
        requestUnload();
        clock.applyCorrection(*check.correction);
        return;
    }
    Announcer &announcer = m_announcer;
    requestUnload();
    announcer.announce(QString::fromStdString(Announcements::correctionCancelledSentence()));
}

void Correzione::showForm()
{
    // The screen reader names the focused field first; the fields hold the times.
    FormWindow::show(this);
}

namespace {

// Enter and Escape, the window's own keys: OK and Annulla.
std::optional<int> windowCommand(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0;
    case Qt::Key_Escape:
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace

bool Correzione::commandKey(QKeyEvent *event)
{
    const std::optional<int> command = windowCommand(event);
    if (!command)
        return false;
    event->accept();
    // The command waits for the key to be let go, as a button's click does: a screen
    // reader's bridge holds each key event until the reader has seen it, and one for a
    // window the press had closed would be lost. Only a key pressed in this window acts,
    // not the release of one that closed a message.
    if (event->isAutoRepeat())
        return true;
    if (event->type() == QEvent::KeyPress)
        m_commandKey = event->key();
    else if (std::exchange(m_commandKey, 0) == event->key())
        ComandoClick(*command);
    return true;
}

void Correzione::keyPressEvent(QKeyEvent *event)
{
    if (!commandKey(event))
        FormWidget<Form>::keyPressEvent(event);
}

void Correzione::keyReleaseEvent(QKeyEvent *event)
{
    if (!commandKey(event))
        FormWidget<Form>::keyReleaseEvent(event);
}

// The same two constants give the fixed client size in the constructor, so the hint and the real
// size agree.
QSize Correzione::sizeHint() const
{
    return {twipsToPixels(ClientWidth), twipsToPixels(ClientHeight)};
}
