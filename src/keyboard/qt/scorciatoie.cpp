// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorciatoie.h"

#include "keyboard/keysides.h"
#include "keyboard/shortcutsdialoghost.h"
#include "platform/mainwindowcontrols.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/enterpress.h"
#include "platform/qt/fonts.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"
#include "platform/qt/systemcolors.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <span>

namespace {

constexpr int ClientWidth = 5895;
constexpr int ClientHeight = 4455;

constexpr int KeySize = 375;
// Keys stand 360 apart, so the borders of neighbours overlap by one pixel.
constexpr int KeyPitch = 360;

constexpr int OtherControls = 6;

// The whole window in one table: the texts, selectors and buttons, then the keyboard row
// by row. The rows are drawn from their first key's left edge and the pitch, with the
// wide keys at either end given on their own.
constexpr auto Layout = [] {
    std::array<ControlGeometry, OtherControls + ShortcutsForm::KeyCount> table {};
    std::size_t n = 0;
    auto add = [&](const char *name, int index, TwipsRect rect) {
        table[n++] = {name, index, rect};
    };
    auto key = [&](int index, int left, int top, int width = KeySize, int height = KeySize) {
        add("Tasto", index, {left, top, width, height});
    };
    auto run = [&](int first, int last, int left, int top) {
        for (int i = first; i <= last; ++i)
            key(i, left + KeyPitch * (i - first), top);
    };

    add("Etichetta", 0, {360, 240, 5175, 495});
    add("Etichetta", 1, {360, 2880, 3375, 615});
    add("Colore", 0, {4080, 2880, 1575, 375});
    add("Colore", 1, {4080, 3360, 1575, 375});
    add("Pulsante", 0, {1440, 3960, 1455, 375});
    add("Pulsante", 1, {3000, 3960, 1455, 375});

    // The digits row: backslash, 1 to ì, backspace.
    key(0, 240, 840, 255);
    run(1, 12, 480, 840);
    key(13, 4800, 840, 855);
    // Tab, Q to +, and Enter, which reaches down beside the next row.
    key(14, 240, 1200, 495);
    run(15, 26, 720, 1200);
    key(27, 5040, 1200, 615, 735);
    // Caps Lock (blank), A to ù.
    key(ShortcutsForm::CapsLockKey, 240, 1560, 615);
    run(28, 39, 840, 1560);
    // Shift (blank), < to -, right Shift (blank).
    key(ShortcutsForm::ShiftKey, 240, 1920, 735);
    run(40, 50, 960, 1920);
    key(53, 4920, 1920, 735);
    // The bottom row: blanks on either side of the space bar "PAUSA".
    key(54, 240, 2280, 615);
    run(55, 56, 840, 2280);
    key(57, 1560, 2280, 2415);
    run(58, 60, 3960, 2280);
    key(61, 5040, 2280, 615);
    return table;
}();

// clang-format off
const char *const KeyCaptions[ShortcutsForm::KeyCount] = {
    "\\", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "'", "ì", "<-", // 0-13
    ">|", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "è", "+", "en", // 14-27
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "ò", "à", "ù",             // 28-39
    "<", "Z", "X", "C", "V", "B", "N", "M", ",", ".", "-",                  // 40-50
    "", "", "", "", "", "", "PAUSA", "", "", "", "",                        // 51-61
};
// clang-format on

constexpr int PausaKey = 57;

// What a screen reader calls each key, where the caption alone would not say it.
// clang-format off
const char *const KeyNames[ShortcutsForm::KeyCount] = {
    "Barra rovesciata", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Apostrofo", "ì",
    "Backspace",                                                                    // 0-13
    "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "è", "Più", "Invio",   // 14-27
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "ò", "à", "ù",                     // 28-39
    "Minore", "Z", "X", "C", "V", "B", "N", "M", "Virgola", "Punto", "Meno",        // 40-50
    "Bloc Maiusc", "Maiusc", "Maiusc destro", "Ctrl", "Windows", "Alt",
    "Barra spaziatrice", "Alt Gr", "Windows destro", "Menu", "Ctrl destro",         // 51-61
};
// clang-format on

constexpr int EnterKey = 27;

const char *const StatusText = "È stata modificata l'assegnazione dei colori ai tasti";

// The two texts are long for their labels: they keep the default font, made just small
// enough that every line of both shows, at the same size for both.
QFont fittedTextFont(std::span<LabelControl *const> labels)
{
    return shrinkToFit(QApplication::font(), 0.5, [labels](const QFont &font) {
        return std::all_of(labels.begin(), labels.end(), [&font](const LabelControl *label) {
            return wrappedTextFits(font, label->text(), label->contentsRect());
        });
    });
}

} // namespace

Scorciatoie::Scorciatoie(ShortcutsDialogHost &host) : m_host(host)
{
    setObjectName(QStringLiteral("Scorciatoie"));
    setWindowTitle(QStringLiteral("Scorciatoie"));
    // A fixed border with the close box only: no minimise, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette face = palette();
    face.setColor(QPalette::Window, resolveColor(Colors::ButtonFace));
    setPalette(face);
    setAutoFillBackground(true);

    createControls();
    createKeys();
    applyGeometry(this, Layout);
    setFixedClientSize(this, ClientWidth, ClientHeight);
    const QFont textFont = fittedTextFont(m_labels);
    for (LabelControl *label : m_labels)
        label->setFont(textFont);

    // Only the two buttons take the focus, OK first.
    setTabOrder(Pulsante(0), Pulsante(1));
    Pulsante(0)->setFocus();
    describeControls();
}

void Scorciatoie::describeControls()
{
    Accessibility::install();
    Accessibility::setRole(this, QAccessible::Dialog);
    // The selectors are a choice of two, the keys buttons that take the chosen colour.
    for (int i = 0; i < SelectorCount; ++i) {
        Accessibility::setRole(Colore(i), QAccessible::RadioButton);
        Accessibility::setPressable(Colore(i));
        Accessibility::setChecked(Colore(i),
                                  Colore(i)->borderStyle() == LabelControl::Border::Single);
    }
    for (int i = 0; i < KeyCount; ++i) {
        Accessibility::setRole(Tasto(i), QAccessible::Button);
        Accessibility::setPressable(Tasto(i));
        nameKey(i);
    }
}

void Scorciatoie::nameKey(int index)
{
    // The side is the player the key's colour stands for, as the selectors name them.
    QString side = QStringLiteral("nessun colore");
    if (index == PausaKey)
        side = QStringLiteral("pausa");
    else if (Tasto(index)->backColor() == Colors::Yellow)
        side = Colore(0)->caption();
    else if (Tasto(index)->backColor() == Colors::Red)
        side = Colore(1)->caption();
    if (side.isUpper())
        side = side.left(1) + side.mid(1).toLower();
    const QString name = QStringLiteral("%1, %2").arg(QString::fromUtf8(KeyNames[index]), side);
    if (Tasto(index)->accessibleName() != name)
        Tasto(index)->setAccessibleName(name);
}

void Scorciatoie::createControls()
{
    static const char *const texts[] = {
        "Scegli i tasti per il gioco veloce (se è selezionata l'opzione 'Orologio alla "
        "sinistra del Nero' in 'Impostazioni\\Opzioni', il colore dei tasti è invertito):",
        "Per cambiare l'assegnazione dei colori ai tasti: seleziona 'Bianco' o 'Nero' e "
        "clicca sul tasto di cui vuoi modificare il colore.",
    };
    for (int i = 0; i < 2; ++i) {
        auto *label = new LabelControl(this, QStringLiteral("Etichetta"), i);
        label->setTextFormat(Qt::PlainText);
        label->setCaption(QString::fromUtf8(texts[i]));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_labels[static_cast<std::size_t>(i)] = label;
    }

    const QFont selectorFont = windowFont({"Courier New", 15.75, 700, true});
    const char *const selectorCaptions[] = {"BIANCO", "NERO"};
    const OleColor selectorColors[] = {Colors::Yellow, Colors::Red};
    for (int i = 0; i < SelectorCount; ++i) {
        auto *selector = new LabelControl(this, QStringLiteral("Colore"), i);
        selector->setTextFormat(Qt::PlainText);
        selector->setCaption(QString::fromLatin1(selectorCaptions[i]));
        selector->setFill(LabelControl::Fill::Opaque);
        selector->setBackColor(selectorColors[i]);
        selector->setForeColor(Colors::Black);
        selector->setAlignment(Qt::AlignCenter);
        selector->setFont(selectorFont);
        m_selectors[static_cast<std::size_t>(i)] = selector;
        connect(selector, &LabelControl::clicked, this, [this](int index) { ColoreClick(index); });
    }
    // The yellow selector comes up selected.
    Colore(0)->setBorderStyle(LabelControl::Border::Single);
    Colore(1)->setBorderStyle(LabelControl::Border::None);

    const char *const buttonCaptions[] = {"OK", "Annulla"};
    for (int i = 0; i < ButtonCount; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        button->setObjectName(controlName(QStringLiteral("Pulsante"), i));
        // Neither is the default button, nor answers Escape: Enter presses the focused one.
        button->setAutoDefault(false);
        button->setDefault(false);
        pressOnEnter(button);
        button->setFocusPolicy(Qt::StrongFocus);
        m_buttons[static_cast<std::size_t>(i)] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { PulsanteClick(i); });
    }
}

void Scorciatoie::createKeys()
{
    const QFont keyFont = windowFont({"Courier New", 15.75, 700, true});
    for (int i = 0; i < KeyCount; ++i) {
        auto *key = new LabelControl(this, QStringLiteral("Tasto"), i);
        key->setTextFormat(Qt::PlainText);
        key->setCaption(QString::fromUtf8(KeyCaptions[i]));
        key->setFill(LabelControl::Fill::Opaque);
        key->setBorderStyle(LabelControl::Border::Single);
        key->setAlignment(Qt::AlignCenter);
        key->setFont(keyFont);
        key->setForeColor(Colors::Black);
        if (i < KeySides::Count)
            key->setBackColor(KeySides::defaultSide(i));
        else if (i == PausaKey)
            key->setBackColor(Colors::Green);
        else
            key->setBackColor(Colors::ButtonFace);
        // The tall Enter key carries its caption in the upper row, clear of the "ù" that
        // overlaps its lower part.
        if (i == EnterKey)
            key->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_keys[static_cast<std::size_t>(i)] = key;
        connect(key, &LabelControl::clicked, this, [this](int index) { TastoClick(index); });
    }
}

void Scorciatoie::ColoreClick(int index)
{
    if (index < 0 || index >= SelectorCount)
        return;
    Colore(index)->setBorderStyle(LabelControl::Border::Single);
    Colore(1 - index)->setBorderStyle(LabelControl::Border::None);
    Accessibility::setChecked(Colore(index), true);
    Accessibility::setChecked(Colore(1 - index), false);
}

void Scorciatoie::TastoClick(int index)
{
    // The blank keys and "PAUSA" have no side.
    if (index < 0 || index >= KeySides::Count)
        return;
    if (Colore(0)->borderStyle() == LabelControl::Border::Single)
        Tasto(index)->setBackColor(Colors::Yellow);
    if (Colore(1)->borderStyle() == LabelControl::Border::Single)
        Tasto(index)->setBackColor(Colors::Red);
    nameKey(index);
    // The player who clicked it, by mouse or through the screen reader, hears its new side.
    m_host.announce(Tasto(index)->accessibleName().toStdString());
}

void Scorciatoie::PulsanteClick(int index)
{
    // The unload disposes of this window; what follows reaches only the program.
    ShortcutsDialogHost &host = m_host;
    if (index == 0)
        host.keySides().Store(*this);
    requestUnload();
    host.mainWindowControls().setStatusText(StatusText);
}

OleColor Scorciatoie::keyBackColor(int index) const
{
    return Tasto(index)->backColor();
}

void Scorciatoie::setKeyBackColor(int index, OleColor color)
{
    Tasto(index)->setBackColor(color);
    nameKey(index);
}

std::string Scorciatoie::selectorCaption(int index) const
{
    return Colore(index)->caption().toStdString();
}

void Scorciatoie::setSelectorCaption(int index, const std::string &caption)
{
    Colore(index)->setCaption(QString::fromStdString(caption));
    for (int key = 0; key < KeyCount; ++key)
        nameKey(key);
}

QSize Scorciatoie::sizeHint() const
{
    return {twipsToPixels(ClientWidth), twipsToPixels(ClientHeight)};
}
