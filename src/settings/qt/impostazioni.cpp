// SPDX-License-Identifier: GPL-3.0-or-later
#include "impostazioni.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/enterpress.h"
#include "platform/qt/fonts.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"
#include "platform/qt/systemcolors.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <algorithm>

namespace {

constexpr int ClientWidth = 7935;
constexpr int ClientHeight = 5295;

// The text the labels take when nothing else is asked for: the system's button text.
constexpr OleColor DefaultLabelText {0x80000012u};

// A line from (left, top) to (right, top) is one pixel high.
constexpr TwipsRect line(int left, int top, int right)
{
    return {left, top, right - left, kTwipsPerPixel};
}

const ControlGeometry Layout[] = {
    {"Opzione", 1, {360, 240, 1215, 255}},      {"Etichetta", 14, {240, 720, 1095, 255}},
    {"Testo", 11, {1440, 720, 375, 285}},       {"Etichetta", 15, {1920, 720, 735, 255}},
    {"Testo", 12, {2640, 720, 375, 285}},       {"Etichetta", 16, {3120, 720, 2295, 255}},
    {"Linea", 1, line(240, 1200, 7680)},        {"Opzione", 0, {360, 1440, 1335, 255}},
    {"Etichetta", 0, {240, 1920, 1095, 255}},   {"Testo", 0, {1560, 1920, 255, 285}},
    {"Etichetta", 1, {1920, 1920, 135, 255}},   {"Testo", 1, {2160, 1920, 375, 285}},
    {"Etichetta", 2, {2640, 1920, 615, 255}},   {"Testo", 2, {3360, 1920, 375, 285}},
    {"Etichetta", 3, {3840, 1920, 855, 255}},   {"Testo", 3, {4800, 1920, 375, 285}},
    {"Etichetta", 4, {5280, 1920, 2295, 255}},  {"Etichetta", 5, {240, 2280, 1335, 255}},
    {"Testo", 4, {1680, 2280, 255, 285}},       {"Etichetta", 6, {2040, 2280, 135, 255}},
    {"Testo", 5, {2280, 2280, 375, 285}},       {"Etichetta", 7, {2760, 2280, 615, 255}},
    {"Testo", 6, {3480, 2280, 375, 285}},       {"Etichetta", 8, {3960, 2280, 855, 255}},
    {"Testo", 7, {4920, 2280, 375, 285}},       {"Etichetta", 9, {5400, 2280, 2295, 255}},
    {"Etichetta", 10, {240, 2640, 1095, 255}},  {"Testo", 8, {1560, 2640, 255, 285}},
    {"Etichetta", 11, {1920, 2640, 135, 255}},  {"Testo", 9, {2160, 2640, 375, 285}},
    {"Etichetta", 12, {2640, 2640, 1575, 255}}, {"Testo", 10, {4200, 2640, 375, 285}},
    {"Etichetta", 13, {4680, 2640, 2295, 255}}, {"Linea", 0, line(240, 3120, 7680)},
    {"Opzione", 2, {360, 3360, 975, 255}},      {"Etichetta", 17, {2520, 3360, 615, 255}},
    {"Testo", 13, {3240, 3360, 375, 285}},      {"Etichetta", 18, {3720, 3360, 1455, 255}},
    {"Linea", 2, line(240, 3840, 7680)},        {"Etichetta", 19, {360, 4080, 495, 255}},
    {"Testo", 14, {960, 4080, 255, 285}},       {"Etichetta", 20, {1320, 4080, 1095, 255}},
    {"Controllo", -1, {4200, 4080, 2415, 255}}, {"Comando", 0, {2400, 4680, 1455, 375}},
    {"Comando", 1, {4080, 4680, 1455, 375}},
};

const char *const LabelCaptions[Impostazioni::LabelCount] = {
    "Primo controllo:",
    "h",
    "min   per",
    "mosse   con",
    "sec   di   incremento   a   mossa",
    "Secondo controllo:",
    "h",
    "min   per",
    "mosse   con",
    "sec   di   incremento   a   mossa",
    "Terzo controllo:",
    "h",
    "min   per   finire   con",
    "sec   di   incremento   a   mossa",
    "Tempo iniziale:",
    "min   con",
    "sec   di   incremento   a   mossa",
    "Tempo:",
    "min   per   giocatore",
    "Delay:",
    "sec   a   mossa",
};

// The texts the boxes are drawn with; Load replaces them before anyone sees them.
const char *const BuiltInTexts[OptionsForm::FieldCount] = {
    "9", "59", "99", "99", "9", "59", "99", "99", "9", "59", "99", "99", "99", "99", "9",
};

const char *const OptionCaptions[OptionsForm::OptionCount] = {
    "Tempo lungo",
    "Rapid / Blitz",
    "Clessidra",
};

// How a refused field is named to the user: the row it stands in, what it holds and the
// time control it belongs to.
struct FieldName
{
    const char *row;
    const char *meaning;
    const char *mode; // none for the delay, which no time control uses
};

const FieldName FieldNames[OptionsForm::FieldCount] = {
    {"Primo controllo", "ore", "Tempo lungo"},
    {"Primo controllo", "minuti", "Tempo lungo"},
    {"Primo controllo", "numero di mosse", "Tempo lungo"},
    {"Primo controllo", "secondi di incremento a mossa", "Tempo lungo"},
    {"Secondo controllo", "ore", "Tempo lungo"},
    {"Secondo controllo", "minuti", "Tempo lungo"},
    {"Secondo controllo", "numero di mosse", "Tempo lungo"},
    {"Secondo controllo", "secondi di incremento a mossa", "Tempo lungo"},
    {"Terzo controllo", "ore", "Tempo lungo"},
    {"Terzo controllo", "minuti", "Tempo lungo"},
    {"Terzo controllo", "secondi di incremento a mossa", "Tempo lungo"},
    {"Tempo iniziale", "minuti", "Rapid / Blitz"},
    {"Tempo iniziale", "secondi di incremento a mossa", "Rapid / Blitz"},
    {"Tempo", "minuti per giocatore", "Clessidra"},
    {"Delay", "secondi a mossa", nullptr},
};

// The field each caption tells of: a row's heading and the unit after a field name it.
const int CaptionField[Impostazioni::LabelCount] = {
    0, 0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 9, 10, 11, 11, 12, 13, 13, 14, 14,
};

template<class Array>
auto at(const Array &array, int index)
{
    return array[static_cast<std::size_t>(index)];
}

// Gives the control a font just small enough that `fits` holds for it, half a point at a
// time; a control that fits keeps the font it inherits.
template<class Fits>
void shrinkFontOf(QWidget *control, Fits fits)
{
    const QFont fitted = shrinkToFit(control->font(), 0.5, fits);
    if (fitted != control->font())
        control->setFont(fitted);
}

// Option buttons and check boxes keep their caption close to the mark, as the dialog was
// drawn: Qt's usual gap would push "Clessidra" a pixel past its 975 twips.
class CloseCaptionStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_RadioButtonLabelSpacing || metric == PM_CheckBoxLabelSpacing)
            return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Whether the caption, in `font`, is drawn whole beside the mark.
bool captionFits(const QAbstractButton *button, const QFont &font)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.fontMetrics = QFontMetrics(font);
    option.text = button->text();
    const auto contents = qobject_cast<const QRadioButton *>(button)
        ? QStyle::SE_RadioButtonContents
        : QStyle::SE_CheckBoxContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return QFontMetrics(font).horizontalAdvance(button->text()) <= room.width();
}

void setTextColor(QWidget *control, OleColor color)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::WindowText, resolveColor(color));
    control->setPalette(pal);
}

} // namespace

Impostazioni::Impostazioni(OptionsDialogHost &host) : m_host(host)
{
    setObjectName(QStringLiteral("Impostazioni"));
    setWindowTitle(QStringLiteral("Opzioni"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);

    createControls();
    applyGeometry(this, Layout);
    fitFont();
    setFixedClientSize(this, ClientWidth, ClientHeight);
    createTabOrder();
    describeControls();
}

void Impostazioni::describeControls()
{
    Accessibility::install();
    Accessibility::setRole(this, QAccessible::Dialog);
    // Each field is named by its row and what it holds ("Primo controllo, ore"). The
    // captions around it are no label of it: a screen reader would read a caption ("h",
    // "mosse   con") in place of the name, the unit missing and the rows alike.
    for (int i = 0; i < FieldCount; ++i) {
        const FieldName &name = at(FieldNames, i);
        at(m_fields, i)
            ->setAccessibleName(QStringLiteral("%1, %2").arg(QString::fromUtf8(name.row),
                                                             QString::fromUtf8(name.meaning)));
    }
    for (QRadioButton *option : m_options)
        option->setAccessibleDescription(QStringLiteral("Cadenza"));
    for (QWidget *rule : m_lines)
        Accessibility::hideFromTree(rule);
}

void Impostazioni::createControls()
{
    for (int i = 0; i < LabelCount; ++i) {
        auto *label = new LabelControl(this, QStringLiteral("Etichetta"), i);
        label->setCaption(QString::fromUtf8(at(LabelCaptions, i)));
        // The delay's row is shown greyed: no time control uses it.
        const bool delayRow = at(CaptionField, i) == TimeControl::Delay;
        label->setForeColor(delayRow ? Colors::Grey : DefaultLabelText);
        m_labels[static_cast<std::size_t>(i)] = label;
    }

    for (int i = 0; i < FieldCount; ++i) {
        auto *box = new QLineEdit(QString::fromUtf8(at(BuiltInTexts, i)), this);
        box->setObjectName(controlName(QStringLiteral("Testo"), i));
        box->setAlignment(Qt::AlignCenter);
        m_fields[static_cast<std::size_t>(i)] = box;
    }
    // The delay is shown but not in use: nobody can change it.
    QLineEdit *delay = at(m_fields, TimeControl::Delay);
    delay->setEnabled(false);
    delay->setReadOnly(true);

    // One parent, so the three buttons are one auto-exclusive group.
    for (int i = 0; i < OptionCount; ++i) {
        auto *option = new QRadioButton(QString::fromUtf8(at(OptionCaptions, i)), this);
        option->setObjectName(controlName(QStringLiteral("Opzione"), i));
        setTextColor(option, Colors::Black);
        m_options[static_cast<std::size_t>(i)] = option;
    }

    m_check = new QCheckBox(QStringLiteral("Orologio alla sinistra del Nero"), this);
    m_check->setObjectName(QStringLiteral("Controllo"));

    for (int i = 0; i < LineCount; ++i) {
        auto *rule = new QFrame(this);
        rule->setObjectName(controlName(QStringLiteral("Linea"), i));
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Plain);
        rule->setLineWidth(1);
        setTextColor(rule, Colors::Grey);
        m_lines[static_cast<std::size_t>(i)] = rule;
    }

    const QString captions[] = {QStringLiteral("OK"), QStringLiteral("Annulla")};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QPushButton(captions[i], this);
        button->setObjectName(controlName(QStringLiteral("Comando"), i));
        // Neither is the default button, nor answers Escape: Enter presses the focused one.
        button->setAutoDefault(false);
        button->setDefault(false);
        pressOnEnter(button);
        connect(button, &QPushButton::clicked, this, [this, i] { comandoClick(i); });
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
}

void Impostazioni::fitFont()
{
    // The layout was drawn for a narrower font than most desktops give by default. Where a
    // label would be clipped, the whole window takes a font just small enough, so that its
    // controls keep one size as they were drawn to; a button whose caption still does not
    // fit beside its mark gets a smaller one of its own.
    shrinkFontOf(this, [this](const QFont &font) {
        return std::all_of(m_labels.begin(), m_labels.end(), [&font](const LabelControl *label) {
            return QFontMetrics(font).horizontalAdvance(label->caption()) <= label->width();
        });
    });
    const std::array<QAbstractButton *, 4> buttons {at(m_options, 0), at(m_options, 1),
                                                    at(m_options, 2), m_check};
    auto *style = new CloseCaptionStyle;
    style->setParent(this);
    for (QAbstractButton *button : buttons) {
        button->setStyle(style);
        shrinkFontOf(button, [button](const QFont &font) { return captionFits(button, font); });
    }
}

void Impostazioni::createTabOrder()
{
    QList<QWidget *> order;
    for (QRadioButton *option : m_options)
        order << option;
    for (int i = 0; i < TimeControl::Delay; ++i)
        order << at(m_fields, i);
    for (QPushButton *button : m_buttons)
        order << button;
    order << at(m_fields, TimeControl::Delay) << m_check;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

std::string Impostazioni::fieldText(int index) const
{
    return at(m_fields, index)->text().toStdString();
}

void Impostazioni::setFieldText(int index, const std::string &text)
{
    at(m_fields, index)->setText(QString::fromStdString(text));
}

bool Impostazioni::isOptionSelected(int index) const
{
    return at(m_options, index)->isChecked();
}

void Impostazioni::selectOption(int index)
{
    at(m_options, index)->setChecked(true);
}

int Impostazioni::checkValue() const
{
    return m_check->isChecked() ? 1 : 0;
}

void Impostazioni::setCheckValue(int value)
{
    m_check->setChecked(value != 0);
}

void Impostazioni::comandoClick(int index)
{
    runOptionsCommand(static_cast<OptionsCommand>(index), *this, m_host, *this);
}

bool Impostazioni::confirmNewGame()
{
    const auto answer = QMessageBox::question(
        nullptr, QStringLiteral("Nuova cadenza"),
        QStringLiteral("Vuoi resettare l'orologio? (le impostazioni selezionate verranno "
                       "salvate comunque)"),
        QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void Impostazioni::refuseField(int field)
{
    // Nothing is stored while a field is no number: the user corrects it in place.
    const FieldName &name = at(FieldNames, field);
    QString named = QStringLiteral("«%1», %2")
                        .arg(QString::fromUtf8(name.row), QString::fromUtf8(name.meaning));
    if (name.mode)
        named += QStringLiteral(" (%1)").arg(QString::fromUtf8(name.mode));
    const QString message = QStringLiteral("Il valore di %1, non è un numero intero valido: "
                                           "scrivi un numero intero da 0 a 32767.")
                                .arg(named);
    QMessageBox::warning(this, QStringLiteral("Opzioni"), message);
    QLineEdit *box = at(m_fields, field);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}
