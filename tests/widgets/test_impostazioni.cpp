// SPDX-License-Identifier: GPL-3.0-or-later
// The Options dialog as a user sees it: its layout, focus order, and what OK, Annulla and
// the close box do to the stored settings, the faces, the Shortcuts dialog and the clock.

#include "app/qt/orologio.h"
#include "fakeclock.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"
#include "settings/qt/impostazioni.h"
#include "startedapp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

// What one message box showed at the moment it was answered; it stays readable after the box
// itself is gone.
struct Answered
{
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Button texts without their '&' marks, sorted, so that a test can compare them whatever order
    // the platform lays the buttons out in.
    QStringList captions;
};

// Answers every message box that comes up while it lives, as a user would, and keeps what
// each one asked. A box that offers no such button is dismissed.
class BoxAnswerer
{
public:
    // The tests look at boxes straight after click() returns, so the box has to be answered while
    // click() is still running. The timer does that: its timeout is delivered by the event loop
    // that runs while the box is up. Build the object before the click that raises the box.
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
    {
        m_timer.setInterval(5);
        // The lambda keeps this, and the connection lives as long as m_timer, which is a member,
        // so no timeout can reach a destroyed object.
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // No modal widget, one that is no message box, or a box not yet shown: leave it and
            // look again at the next timeout, 5 ms later.
            if (!box || !box->isVisible())
                return;
            QStringList captions;
            for (const QAbstractButton *b : box->buttons())
                captions << b->text().remove(QLatin1Char('&'));
            captions.sort();
            // Recorded before the button is pressed, since pressing it ends the box and lets its
            // caller go on.
            boxes.push_back({box->windowTitle(), box->text(), box->standardButtons(), captions});
            if (QAbstractButton *button = box->button(answer))
                button->click();
            else
                box->reject();
        });
        m_timer.start();
    }

    QList<Answered> boxes;

private:
    QTimer m_timer;
};

// The status line expected after an accepted OK and after Annulla. A refused OK and the close box
// must leave the old line standing.
const QString NewCadence = QStringLiteral("È stata selezionata una nuova cadenza");

} // namespace

// Qt Test runs init() and cleanup() around every test function and around each data row, so every
// row works on an application started for it alone. Tests may therefore rely on the start-up
// values, such as 5 in Testo(11), and need not undo what they change.
class TestImpostazioni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }
    void init() { m_app.start(); }
    void cleanup() { m_app.end(); }

    void controls_data();
    void controls();
    void colours();
    void windowIsFixedWithoutMinimiseOrMaximise();
    void tabOrder();
    void delayCannotBeChanged();
    void okRefusesFieldThatIsNoNumber_data();
    void okRefusesFieldThatIsNoNumber();
    void okStoresAndAsks_data();
    void okStoresAndAsks();
    void facesFollowEveryOk();
    void annullaStoresOnlyOnFirstClose();
    void closeBoxOnlyUnloads();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void readerReadsEachFieldsValue();

private:
    // Reaching for the dialog loads it when it is not loaded: okStoresAndAsks reads field 11 this
    // way after the unload. So isLoaded() must be checked before calling this, control() or
    // field(), and a reference taken before an unload must not be used after it. The cast to a
    // reference throws if the form is of another type.
    Impostazioni &dialog() { return dynamic_cast<Impostazioni &>(m_app->impostazioni().get()); }
    Orologio &orologio() { return m_app.mainWindow(); }
    Impostazioni &showDialog() { return m_app.shown<Impostazioni>(m_app->impostazioni()); }
    // Finds a child by object name and type, and gives null when there is none of that name and
    // type. The default type accepts any widget.
    template<class T = QWidget>
    T *control(const QString &name)
    {
        return dialog().findChild<T *>(name);
    }
    QLineEdit *field(int index) { return control<QLineEdit>(controlName("Testo", index)); }
    // 0 is OK and 1 is Annulla. An accepted or refused OK raises a message box, so a BoxAnswerer
    // must be alive before click(0), or the test would wait in the box.
    void click(int comando) { control<QPushButton>(controlName("Comando", comando))->click(); }
    // Goes by player, not by place: face 0 is White's and face 1 Black's, wherever they stand in
    // the window.
    int faceLeft(int face) { return twipsGeometry(orologio().Etichetta(face)).left; }
    // The mark by which the dialog tells the clock what to do. The tests find one space after a
    // refused OK, with the dialog still open, and two spaces after OK answered with Yes, until the
    // next AggiornaOrologio() empties it.
    QString optionsSlot() { return QString::fromStdString(m_app->signalSlots().optionsSlot()); }
    // Selector 0 names the player whose face stands on the left and selector 1 the other: BIANCO
    // and NERO at the start, exchanged when the side flag is stored as 1 by OK.
    QString selector(int index)
    {
        return QString::fromStdString(m_app->scorciatoie().get().selectorCaption(index));
    }

    StartedApp m_app;
};

// One row for each control, in the order they are read down the window and not by index.
// Rectangles are left, top, width and height in twips.
void TestImpostazioni::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text"); // as start-up leaves the dialog

    const QString increment = QStringLiteral("sec   di   incremento   a   mossa");
    // controlName() joins name and index, as in "Testo(11)". Index -1 stands for a control without
    // an index, which keeps its bare name: Controllo.
    auto row = [](const char *name, int index, QRect twips, const QString &text) {
        const QString control = controlName(QString::fromLatin1(name), index);
        QTest::newRow(qPrintable(control)) << control << twips << text;
    };
    // Takes the right end instead of a width: line(1, 240, 1200, 7680) is 7440 twips wide, or 496
    // pixels, and its height of 15 twips is one pixel.
    auto line = [&row](int index, int left, int top, int right) {
        row("Linea", index, QRect(left, top, right - left, 15), QString());
    };

    // The boxes of this mode come first on the screen but have the late indexes 11 and 12. The
    // index matters beyond the layout, as the tests find the value of Testo(n) in slot n of the
    // stored settings.
    row("Opzione", 1, {360, 240, 1215, 255}, "Rapid / Blitz");
    row("Etichetta", 14, {240, 720, 1095, 255}, "Tempo iniziale:");
    row("Testo", 11, {1440, 720, 375, 285}, "5");
    row("Etichetta", 15, {1920, 720, 735, 255}, "min   con");
    row("Testo", 12, {2640, 720, 375, 285}, "0");
    row("Etichetta", 16, {3120, 720, 2295, 255}, increment);
    line(1, 240, 1200, 7680);
    row("Opzione", 0, {360, 1440, 1335, 255}, "Tempo lungo");
    row("Etichetta", 0, {240, 1920, 1095, 255}, "Primo controllo:");
    row("Testo", 0, {1560, 1920, 255, 285}, "0");
    row("Etichetta", 1, {1920, 1920, 135, 255}, "h");
    row("Testo", 1, {2160, 1920, 375, 285}, "0");
    row("Etichetta", 2, {2640, 1920, 615, 255}, "min   per");
    row("Testo", 2, {3360, 1920, 375, 285}, "0");
    row("Etichetta", 3, {3840, 1920, 855, 255}, "mosse   con");
    row("Testo", 3, {4800, 1920, 375, 285}, "0");
    row("Etichetta", 4, {5280, 1920, 2295, 255}, increment);
    row("Etichetta", 5, {240, 2280, 1335, 255}, "Secondo controllo:");
    row("Testo", 4, {1680, 2280, 255, 285}, "0");
    row("Etichetta", 6, {2040, 2280, 135, 255}, "h");
    row("Testo", 5, {2280, 2280, 375, 285}, "0");
    row("Etichetta", 7, {2760, 2280, 615, 255}, "min   per");
    row("Testo", 6, {3480, 2280, 375, 285}, "0");
    row("Etichetta", 8, {3960, 2280, 855, 255}, "mosse   con");
    row("Testo", 7, {4920, 2280, 375, 285}, "0");
    row("Etichetta", 9, {5400, 2280, 2295, 255}, increment);
    row("Etichetta", 10, {240, 2640, 1095, 255}, "Terzo controllo:");
    row("Testo", 8, {1560, 2640, 255, 285}, "0");
    row("Etichetta", 11, {1920, 2640, 135, 255}, "h");
    row("Testo", 9, {2160, 2640, 375, 285}, "0");
    row("Etichetta", 12, {2640, 2640, 1575, 255}, "min   per   finire   con");
    row("Testo", 10, {4200, 2640, 375, 285}, "0");
    row("Etichetta", 13, {4680, 2640, 2295, 255}, increment);
    line(0, 240, 3120, 7680);
    row("Opzione", 2, {360, 3360, 975, 255}, "Clessidra");
    row("Etichetta", 17, {2520, 3360, 615, 255}, "Tempo:");
    row("Testo", 13, {3240, 3360, 375, 285}, "0");
    row("Etichetta", 18, {3720, 3360, 1455, 255}, "min   per   giocatore");
    line(2, 240, 3840, 7680);
    row("Etichetta", 19, {360, 4080, 495, 255}, "Delay:");
    row("Testo", 14, {960, 4080, 255, 285}, "0");
    row("Etichetta", 20, {1320, 4080, 1095, 255}, "sec   a   mossa");
    row("Controllo", -1, {4200, 4080, 2415, 255}, "Orologio alla sinistra del Nero");
    row("Comando", 0, {2400, 4680, 1455, 375}, "OK");
    row("Comando", 1, {4080, 4680, 1455, 375}, "Annulla");
}

void TestImpostazioni::controls()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    // The fetched string hides the member function of the same name, hence this->.
    QWidget *widget = this->control(control);
    QVERIFY2(widget, qPrintable(control));
    QCOMPARE(widget->parentWidget(), &dialog());

    const TwipsRect stored = twipsGeometry(widget);
    QCOMPARE(QRect(stored.left, stored.top, stored.width, stored.height), twips);
    // Every edge of this window lies on a whole pixel: 15 twips to one.
    const QRect px(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    // The divisions leave no remainder: Opzione(1) at 360, 240, 1215, 255 twips must lie at 24,
    // 16, 81, 17 pixels.
    QCOMPARE(widget->geometry(), px);

    // Every control keeps the window's font, and no caption is clipped by it; only an
    // option button or the check box may take a smaller one where its mark leaves less room.
    const QFont font = widget->font();
    const bool marked = qobject_cast<QRadioButton *>(widget) || qobject_cast<QCheckBox *>(widget);
    if (marked) {
        QCOMPARE(font.family(), dialog().font().family());
        QVERIFY(font.pointSizeF() <= dialog().font().pointSizeF());
        QVERIFY(font.pointSizeF() >= dialog().font().pointSizeF() - 1);
    } else {
        QCOMPARE(font, dialog().font());
    }
    if (auto *label = qobject_cast<LabelControl *>(widget)) {
        QCOMPARE(label->caption(), text);
        QCOMPARE(label->fill(), LabelControl::Fill::Transparent);
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(text) <= label->width(),
                 qPrintable(font.toString()));
    } else if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        QCOMPARE(box->text(), text);
        QCOMPARE(box->alignment(), Qt::AlignCenter);
        QCOMPARE(box->maxLength(), 32767); // no limit on what may be typed
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QCOMPARE(button->text(), text);
        // The size hint of a radio button or check box counts the mark as well as the caption, so
        // a hint within the width means that both fit.
        if (marked)
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(font.toString()));
    } else {
        // The Linea rows come here, as they carry no text. A control that should have a caption
        // but is of some other class fails.
        QVERIFY(text.isEmpty());
    }
}

void TestImpostazioni::colours()
{
    const QColor grey(0x80, 0x80, 0x80);
    for (int i = 0; i < Impostazioni::LabelCount; ++i) {
        auto *label = control<LabelControl>(controlName("Etichetta", i));
        // Comparing the two conditions checks both ways: labels 19 and 20, the words around the
        // disabled delay field, must be grey, and no other label may be.
        QCOMPARE(label->foreColor() == Colors::Grey, i == 19 || i == 20);
    }
    for (int i = 0; i < OptionsForm::OptionCount; ++i) {
        auto *option = control(controlName("Opzione", i));
        QCOMPARE(option->palette().color(QPalette::WindowText), QColor(Qt::black));
    }
    for (int i = 0; i < Impostazioni::LineCount; ++i)
        QCOMPARE(control(controlName("Linea", i))->palette().color(QPalette::WindowText), grey);
}

void TestImpostazioni::windowIsFixedWithoutMinimiseOrMaximise()
{
    Impostazioni &w = showDialog();
    QCOMPARE(w.windowTitle(), QStringLiteral("Opzioni"));
    QVERIFY(w.isWindow());
    QVERIFY(!w.parentWidget());
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w.windowModality(), Qt::NonModal);
    QCOMPARE(w.size(), QSize(529, 353));
    // Qt's default font, made smaller only where a caption would not fit.
    const QFont standard = QApplication::font();
    QCOMPARE(w.font().family(), standard.family());
    QVERIFY(w.font().pointSizeF() <= standard.pointSizeF());
    QVERIFY(w.font().pointSizeF() >= 6);
    // Equal limits are what keeps the window from being resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    // The main window keeps running beside it.
    QVERIFY(orologio().isVisible());
}

// Checks the order twice: first by walking Qt's focus chain, which shows the whole order, then by
// pressing Tab at the places where a disabled field or the button group makes the real path differ
// from the chain.
void TestImpostazioni::tabOrder()
{
    Impostazioni &w = showDialog();
    QStringList expected {"Opzione(0)", "Opzione(1)", "Opzione(2)"};
    for (int i = 0; i <= 13; ++i)
        expected << controlName("Testo", i);
    // Testo(14) stands between Annulla and the check box, but it is disabled.
    expected << "Comando(0)"
             << "Comando(1)"
             << "Controllo";

    // Qt lets only one button of the group take Tab, and the arrows move within it; the
    // chain itself still runs through all three.
    QStringList visited;
    QWidget *start = control("Opzione(0)");
    QWidget *next = start;
    // The chain is a ring, so the walk ends when it meets its start again. The limit of 100 names,
    // against the 20 expected, turns a chain that never comes back to the start into a failed
    // comparison.
    do {
        // The chain also runs through labels, disabled fields and the window itself, none of which
        // is a stop for Tab.
        if (next->focusPolicy() != Qt::NoFocus && next->isEnabled() && next != &w)
            visited << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start && visited.size() < 100);
    // Joined into one string so that a failure prints both orders in full.
    QCOMPARE(visited.join(' '), expected.join(' '));

    // Tab from Annulla passes over the delay.
    QWidget *annulla = control("Comando(1)");
    annulla->setFocus(Qt::TabFocusReason);
    QTest::keyClick(annulla, Qt::Key_Tab);
    // The window's own focusWidget() is asked, not the application's, so the check holds even when
    // the window is not the active one.
    QCOMPARE(w.focusWidget(), control("Controllo"));
    // From the last box Tab reaches OK, from the check box it goes round to the group.
    QWidget *hourglass = control("Testo(13)");
    hourglass->setFocus(Qt::TabFocusReason);
    QTest::keyClick(hourglass, Qt::Key_Tab);
    QCOMPARE(w.focusWidget(), control("Comando(0)"));
    control("Controllo")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control("Controllo"), Qt::Key_Tab);
    // Which of the three buttons Tab enters depends on the one that is checked, so just the start
    // of the name is compared.
    QVERIFY(w.focusWidget()->objectName().startsWith(QStringLiteral("Opzione(")));

    // Neither button takes Enter or Escape.
    for (int i = 0; i < 2; ++i) {
        auto *button = control<QPushButton>(controlName("Comando", i));
        // Qt turns autoDefault on by itself for push buttons in a QDialog, and Enter in a field
        // could then press one. closeBoxOnlyUnloads presses Return in a field and expects the
        // window to stay.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void TestImpostazioni::delayCannotBeChanged()
{
    showDialog();
    QLineEdit *delay = field(14);
    // Either state would keep typed keys out. Both are checked, so losing one of them is noticed.
    QVERIFY(!delay->isEnabled());
    QVERIFY(delay->isReadOnly());
    QTest::keyClicks(delay, "7");
    QCOMPARE(delay->text(), QStringLiteral("0"));
}

void TestImpostazioni::okRefusesFieldThatIsNoNumber_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("laterIndex"); // a second wrong field, -1 for none
    QTest::addColumn<QString>("named");
    QTest::newRow("letters in the rapid increment")
        << 12 << "tre" << -1 << "«Tempo iniziale», secondi di incremento a mossa (Rapid / Blitz)";
    QTest::newRow("empty hours of the first control")
        << 0 << "" << -1 << "«Primo controllo», ore (Tempo lungo)";
    // 40000 is a number, but above 32767, the largest a signed 16-bit value holds.
    QTest::newRow("hourglass time beyond 16 bits")
        << 13 << "40000" << -1 << "«Tempo», minuti per giocatore (Clessidra)";
    // Fields 5 and 9 are both wrong. The message must name field 5 and the focus must go to it.
    QTest::newRow("the first of two wrong fields")
        << 5 << "1h" << 9 << "«Secondo controllo», minuti (Tempo lungo)";
}

// A refused OK must change nothing at all, and the same dialog must then accept the corrected
// values.
void TestImpostazioni::okRefusesFieldThatIsNoNumber()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, laterIndex);
    QFETCH(QString, named);

    Impostazioni &w = showDialog();
    // Two good changes, the check mark and the 7, go in beside the wrong field. An OK that stored
    // or moved something before it refused would show up in the checks below.
    control<QAbstractButton>("Controllo")->setChecked(true);
    field(11)->setText("7");
    field(index)->setText(text);
    if (laterIndex >= 0)
        field(laterIndex)->setText("x");
    // A copy, not a reference: it has to keep the values from before the click.
    const SettingsModel::StoredCopy before = m_app->settings().ValoriOpzioni();
    const QString status = orologio().statusText();

    {
        // The block ends this answerer before the next one is made further down. With both alive,
        // two timers would go for the same box.
        BoxAnswerer answerer(QMessageBox::Ok);
        click(0);
        QCOMPARE(answerer.boxes.size(), 1);
        const Answered &box = answerer.boxes.front();
        QCOMPARE(box.title, QStringLiteral("Opzioni"));
        QVERIFY2(box.text.contains(named), qPrintable(box.text));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // Nothing was stored or moved, and the dialog waits with the field to correct.
    QVERIFY(m_app->impostazioni().isLoaded());
    QVERIFY(w.isVisible());
    // The same object as before: a dialog that was unloaded and loaded again would have lost what
    // the user typed.
    QCOMPARE(&dialog(), &w);
    QVERIFY(m_app->settings().ValoriOpzioni() == before);
    QCOMPARE(optionsSlot(), QStringLiteral(" "));
    QCOMPARE(faceLeft(0), Orologio::FaceLeftTwips);
    QCOMPARE(selector(0), QStringLiteral("BIANCO"));
    QCOMPARE(orologio().statusText(), status);
    QCOMPARE(w.focusWidget(), field(index));
    // The whole wrong text is selected, so the next key typed replaces it.
    QCOMPARE(field(index)->selectedText(), text);

    // Once corrected, OK goes through.
    field(index)->setText("1");
    if (laterIndex >= 0)
        field(laterIndex)->setText("2");
    BoxAnswerer no(QMessageBox::No);
    click(0);
    QCOMPARE(no.boxes.size(), 1);
    QVERIFY(!m_app->impostazioni().isLoaded());
    // Slot and field share their index: the first row corrects Testo(12) to "1" and reads slot 12.
    // The 7 in the next check was typed before the refusal and must have survived it.
    QCOMPARE(m_app->settings().ValoriOpzioni()[static_cast<std::size_t>(index)], 1);
    QCOMPARE(m_app->settings().ValoriOpzioni()[11], 7);
}

void TestImpostazioni::okStoresAndAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("slotAfterOk");
    QTest::addColumn<QString>("runStopAfterTick");
    QTest::addColumn<QString>("whiteAfterTick");
    // The 3 minutes typed into Testo(11) become the new game's 0.03.00, and the button reads GIOCA
    // because the clock stands still.
    QTest::newRow("Yes: a new game at the next tick") << int(QMessageBox::Yes) << "  "
                                                      << "GIOCA"
                                                      << "0.03.00";
    // The running game began with 5 minutes and has used 10 seconds, which leaves 0.04.50. The new
    // 3 minutes are stored but do not touch it.
    QTest::newRow("No: the clock goes on") << int(QMessageBox::No) << ""
                                           << "STOP"
                                           << "0.04.50";
}

void TestImpostazioni::okStoresAndAsks()
{
    QFETCH(int, answer);
    QFETCH(QString, slotAfterOk);
    QFETCH(QString, runStopAfterTick);
    QFETCH(QString, whiteAfterTick);

    // Sets White's clock running; the fake clock then moves on 10 seconds without any waiting. The
    // faces still stand as they were, as they are brought up to date by AggiornaOrologio() below.
    orologio().CambiaPausa();
    m_app.clock().advanceSeconds(10);
    showDialog();
    // The leading zero is on purpose: it must be stored as the number 3 and come back as "3" at
    // the next load.
    field(11)->setText("03");

    BoxAnswerer answerer(static_cast<QMessageBox::StandardButton>(answer));
    click(0);
    flushDeletes();

    QCOMPARE(answerer.boxes.size(), 1);
    const Answered &box = answerer.boxes.front();
    QCOMPARE(box.title, QStringLiteral("Nuova cadenza"));
    QCOMPARE(box.text,
             QStringLiteral("Vuoi resettare l'orologio? (le impostazioni selezionate verranno "
                            "salvate comunque)"));
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    // The interface is Italian down to the message box's own buttons.
    QCOMPARE(box.captions, QStringList({QStringLiteral("No"), QStringLiteral("Sì")}));

    QVERIFY(!m_app->impostazioni().isLoaded());
    QCOMPARE(optionsSlot(), slotAfterOk);
    QCOMPARE(orologio().statusText(), NewCadence);
    const SettingsModel::StoredCopy &stored = m_app->settings().ValoriOpzioni();
    QCOMPARE(stored[11], 3);
    // The mode is the index of the chosen option button: 1 is Opzione(1), Rapid / Blitz, whose
    // minutes are in Testo(11).
    QCOMPARE(stored[SettingsModel::ModeSlot], 1);
    QCOMPARE(stored[SettingsModel::SideSlot], 0);
    QCOMPARE(faceLeft(0), Orologio::FaceLeftTwips);
    QCOMPARE(faceLeft(1), Orologio::FaceRightTwips);

    // The answer has so far just been noted in the options slot. This tick acts on it and empties
    // the slot, so the slot's value after OK has to be checked before this call.
    orologio().AggiornaOrologio();
    QCOMPARE(optionsSlot(), QString());
    QCOMPARE(orologio().Pulsante()->caption(), runStopAfterTick);
    QCOMPARE(orologio().Etichetta(0)->caption(), whiteAfterTick);
    // The next load shows what OK stored, written plainly.
    QCOMPARE(field(11)->text(), QStringLiteral("3"));
}

// Goes there and back: one OK puts Black on the left, a second puts White there again, so a swap
// that worked a single time would fail.
void TestImpostazioni::facesFollowEveryOk()
{
    showDialog();
    control<QAbstractButton>("Controllo")->setChecked(true);
    // The answer is No both times, so the faces must follow OK itself and not a new game. This one
    // object serves both clicks, hence the count of 2 at the end.
    BoxAnswerer no(QMessageBox::No);
    click(0);
    QCOMPARE(m_app->settings().ValoriOpzioni()[SettingsModel::SideSlot], 1);
    QCOMPARE(faceLeft(1), Orologio::FaceLeftTwips);
    QCOMPARE(faceLeft(0), Orologio::FaceRightTwips);
    QCOMPARE(orologio().Etichetta(1)->x(), 24);
    QCOMPARE(orologio().Etichetta(0)->x(), 448);
    // The yellow keys now end Black's moves.
    QCOMPARE(selector(0), QStringLiteral("NERO"));
    QCOMPARE(selector(1), QStringLiteral("BIANCO"));

    showDialog();
    // The first OK unloaded the dialog, so this check mark comes from the stored side flag.
    QCOMPARE(dialog().checkValue(), 1);
    control<QAbstractButton>("Controllo")->setChecked(false);
    click(0);
    QCOMPARE(no.boxes.size(), 2);
    QCOMPARE(faceLeft(0), Orologio::FaceLeftTwips);
    QCOMPARE(faceLeft(1), Orologio::FaceRightTwips);
    QCOMPARE(selector(0), QStringLiteral("BIANCO"));
    QCOMPARE(selector(1), QStringLiteral("NERO"));
}

void TestImpostazioni::annullaStoresOnlyOnFirstClose()
{
    showDialog();
    field(12)->setText("3");
    control<QAbstractButton>("Controllo")->setChecked(true);
    // No box is expected. The answerer is here so that an unwanted one is counted and closed
    // instead of holding the test up.
    BoxAnswerer none(QMessageBox::No);
    click(1);
    flushDeletes();

    QVERIFY(none.boxes.isEmpty());
    QVERIFY(!m_app->impostazioni().isLoaded());
    // Annulla announces a new cadence too, where the close box leaves the status line alone.
    QCOMPARE(orologio().statusText(), NewCadence);
    // The first close keeps the fields and the mode, not the side flag, and moves nothing.
    const SettingsModel::StoredCopy &stored = m_app->settings().ValoriOpzioni();
    // Testo(11) was not edited and keeps its start-up value, while the edited Testo(12) below is
    // stored although the user pressed Annulla.
    QCOMPARE(stored[11], 5);
    QCOMPARE(stored[12], 3);
    QCOMPARE(stored[SettingsModel::ModeSlot], 1);
    QCOMPARE(stored[SettingsModel::SideSlot], 0);
    QCOMPARE(faceLeft(1), Orologio::FaceRightTwips);
    QCOMPARE(selector(0), QStringLiteral("BIANCO"));

    // A later Annulla loses the edits.
    showDialog();
    field(12)->setText("7");
    click(1);
    QCOMPARE(stored[12], 3);
    // The dialog was unloaded again, so field() loads it anew and shows the stored 3, not the 7
    // that was typed.
    QCOMPARE(field(12)->text(), QStringLiteral("3"));
    QVERIFY(none.boxes.isEmpty());
}

// Closing the window by its close box asks nothing and leaves the status line, but on this first
// close the fields are still stored: 4 reaches slot 11, while the check mark is lost and the faces
// stay.
void TestImpostazioni::closeBoxOnlyUnloads()
{
    Impostazioni &w = showDialog();
    const QString status = orologio().statusText();
    field(11)->setText("4");
    control<QAbstractButton>("Controllo")->setChecked(true);
    BoxAnswerer none(QMessageBox::No);

    // Escape is no cancel key here.
    QTest::keyClick(field(11), Qt::Key_Escape);
    QTest::keyClick(field(11), Qt::Key_Return);
    QVERIFY(w.isVisible());

    // close() gives true when the window accepted being closed.
    QVERIFY(w.close());
    flushDeletes();
    QVERIFY(none.boxes.isEmpty());
    QVERIFY(!m_app->impostazioni().isLoaded());
    QCOMPARE(orologio().statusText(), status);
    QCOMPARE(optionsSlot(), QString());
    QCOMPARE(m_app->settings().ValoriOpzioni()[11], 4);
    QCOMPARE(m_app->settings().ValoriOpzioni()[SettingsModel::SideSlot], 0);
    QCOMPARE(faceLeft(1), Orologio::FaceRightTwips);
}

void TestImpostazioni::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("comando");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("questions");
    QTest::newRow("Enter on OK") << 0 << int(Qt::Key_Return) << 1;
    QTest::newRow("the keypad's Enter on OK") << 0 << int(Qt::Key_Enter) << 1;
    QTest::newRow("Enter on Annulla") << 1 << int(Qt::Key_Return) << 0;
}

// Both buttons unload the dialog and leave the same status line, so the number of boxes tells them
// apart: one for OK, none for Annulla.
void TestImpostazioni::enterPressesTheFocusedButton()
{
    QFETCH(int, comando);
    QFETCH(int, key);
    QFETCH(int, questions);
    showDialog();
    BoxAnswerer none(QMessageBox::No);
    auto *button = control<QPushButton>(controlName("Comando", comando));
    button->setFocus(Qt::TabFocusReason);
    // Qt reports the keypad's Enter as Key_Enter with the keypad modifier and the main one as
    // Key_Return without it, so the test sends each as a keyboard would.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(button, Qt::Key(key), keypad);
    flushDeletes();
    QCOMPARE(int(none.boxes.size()), questions);
    QVERIFY(!m_app->impostazioni().isLoaded());
    QCOMPARE(orologio().statusText(), NewCadence);
}

// A screen reader reads a field's line run by run: one attribute run must cover the whole
// value, or the reader says the field's name and nothing of what it holds.
void TestImpostazioni::readerReadsEachFieldsValue()
{
    showDialog();
    QLineEdit *hours = field(0);
    hours->setText(QStringLiteral("12"));
    // Qt owns the interface it hands out, so it must not be deleted here. It can be null, hence
    // the check.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(hours);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Primo controllo, ore"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("12"));
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    // Offset 2 is the place behind the last character of "12", where the cursor stands after
    // typing. It must give the same run as 0 and 1.
    for (int offset = 0; offset <= 2; ++offset) {
        // Set to -1 afresh for each offset, so a call that leaves them untouched cannot pass on
        // the values of the one before.
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 2));
    }
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(1, QAccessible::LineBoundary, &start, &end), QStringLiteral("12"));
    // The reader's own edits reach the field.
    accessible->editableTextInterface()->replaceText(0, 2, QStringLiteral("3"));
    QCOMPARE(hours->text(), QStringLiteral("3"));
    // The reader finds a character where the field draws it: centred in the field.
    const QRect digit = text->characterRect(0);
    QVERIFY(!digit.isEmpty());
    // characterRect() answers in screen coordinates, so the field's centre is mapped to the screen
    // as well.
    const int fieldCentre = hours->mapToGlobal(hours->rect().center()).x();
    // Both centres are rounded to whole pixels, so a difference of one still counts as centred.
    QVERIFY2(std::abs(digit.center().x() - fieldCentre) <= 1,
             qPrintable(QStringLiteral("digit at %1, field centre at %2")
                            .arg(digit.center().x())
                            .arg(fieldCentre)));
}

QTEST_MAIN(TestImpostazioni)
#include "test_impostazioni.moc"
