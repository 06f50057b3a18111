// SPDX-License-Identifier: GPL-3.0-or-later
#include "informazioni.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/enterpress.h"
#include "platform/qt/fonts.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>

namespace {

// Shows a title, two blocks of text and an OK button. The constructor creates the controls, places
// them from the table, and then picks a single font for both text blocks, since the fit is
// measured against the labels at their final size. The captions must be set before that as well,
// because the measuring reads the text back from the labels. OK asks for the unload.
constexpr int ClientWidth = 4575;
constexpr int ClientHeight = 3975;

const ControlGeometry Layout[] = {
    {"Etichetta", 0, {480, 120, 3615, 495}},
    {"Etichetta", 1, {240, 840, 4095, 1215}},
    {"Etichetta", 2, {240, 2160, 4095, 975}},
    {"Command1", -1, {1560, 3360, 1455, 375}},
};

// Each phrase on a line of its own.
const char *const Credits = "  Velanto " VELANTO_VERSION_TEXT "\n"
                            "Velanto è stato ideato, programmato e compilato da Teodoro "
                            "Valmassoi per il Circolo Scacchistico Cavallo d'Argento.\n"
                            "Puoi usare e copiare Velanto liberamente e gratis; è fornito "
                            "così com'è, senza alcuna garanzia.";

// The newlines matter to the layout: fittedTextFont splits the text at them and measures each
// piece, so one long entry can shrink the font of both blocks. The version joins by literal
// concatenation, so VELANTO_VERSION_TEXT must be a string literal.
const char *const History = "  Storia di Velanto:\n"
                            "14 - 06 - 2008 => versione definitiva di Velanto 2.0\n"
                            "03 - 09 - 2009 => creazione della nuova veste grafica\n"
                            "25 - 09 - 2009 => ultime modifiche, debug e compilazione\n"
                            "di Velanto " VELANTO_VERSION_TEXT;

// The default font, made just small enough that both texts show whole and no line of the
// history has to break.
QFont fittedTextFont(const LabelControl *credits, const LabelControl *history)
{
    // True when each piece between newlines is no wider than the label in the given font. The
    // wrapping test alone would accept a font in which a long entry runs over two lines.
    auto linesUnbroken = [history](const QFont &font) {
        const QFontMetrics metrics(font);
        const QStringList lines = history->text().split(QLatin1Char('\n'));
        return std::all_of(lines.begin(), lines.end(), [&](const QString &line) {
            return metrics.horizontalAdvance(line) <= history->contentsRect().width();
        });
    };
    // A font passes only when all three tests hold. The credits may wrap as long as the whole text
    // fits their box; the history must fit its box and also keep its own line breaks.
    return shrinkToFit(QApplication::font(), 0.5, [&](const QFont &font) {
        return wrappedTextFits(font, credits->text(), credits->contentsRect())
            && linesUnbroken(font)
            && wrappedTextFits(font, history->text(), history->contentsRect());
    });
}

} // namespace

Informazioni::Informazioni()
{
    Accessibility::install();
    Accessibility::setRole(this, QAccessible::Dialog);
    setObjectName(QStringLiteral("Informazioni"));
    setWindowTitle(QStringLiteral("Informazioni su Velanto 3.0"));
    // The toolkit's ordinary window: sizable, with minimise and maximise buttons. The
    // controls keep their places when it is resized.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    createControls();
    applyGeometry(this, Layout);
    // The labels must already have their places: before applyGeometry their contents rectangles
    // would not be the ones the text is finally drawn in.
    const QFont textFont = fittedTextFont(Etichetta(1), Etichetta(2));
    Etichetta(1)->setFont(textFont);
    Etichetta(2)->setFont(textFont);
    // Sets the opening size only; the user can still resize the window.
    resize(sizeHint());
    m_command1->setFocus();
}

void Informazioni::createControls()
{
    for (int i = 0; i < LabelCount; ++i) {
        auto *label = new LabelControl(this, QStringLiteral("Etichetta"), i);
        label->setTextFormat(Qt::PlainText);
        label->setForeColor(Colors::Black);
        m_labels[static_cast<std::size_t>(i)] = label;
    }

    Etichetta(0)->setCaption(QStringLiteral("Velanto 3.0"));
    // Replaces the black that the loop above gave to every label.
    Etichetta(0)->setForeColor(Colors::DarkRed);
    Etichetta(0)->setFont(windowFont({"Bookman Old Style", 20.25, 600, true, true}));
    Etichetta(0)->setAlignment(Qt::AlignCenter);

    // The text has accented letters such as è, so it is decoded as UTF-8.
    Etichetta(1)->setCaption(QString::fromUtf8(Credits));
    Etichetta(2)->setCaption(QString::fromUtf8(History));
    for (int i : {1, 2}) {
        Etichetta(i)->setWordWrap(true);
        Etichetta(i)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    m_command1 = new QPushButton(QStringLiteral("OK"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    connect(m_command1, &QPushButton::clicked, this, &Informazioni::Command1Click);
    // Outside a QDialog a push button answers Space but not Enter. With the focus the constructor
    // gives it, Enter closes the window at once.
    pressOnEnter(m_command1);
}

void Informazioni::Command1Click()
{
    requestUnload();
}

// Also the source of the constructor's opening size.
QSize Informazioni::sizeHint() const
{
    return {twipsToPixels(ClientWidth), twipsToPixels(ClientHeight)};
}
