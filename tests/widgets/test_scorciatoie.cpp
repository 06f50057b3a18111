// SPDX-License-Identifier: GPL-3.0-or-later
// The Shortcuts dialog as a user sees it: the drawn keyboard, its fonts and colours, the
// repainting of keys, and what OK, Annulla and the close box keep.

#include "app/qt/orologio.h"
#include "fakeclock.h"
#include "keyboard/keysides.h"
#include "keyboard/qt/scorciatoie.h"
#include "platform/qt/announcer.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"
#include "platform/qt/systemcolors.h"
#include "startedapp.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
// Status line text expected after a close by OK or by Annulla; a close by the close box leaves
// CreditLine in place.
const QString Changed = QStringLiteral("È stata modificata l'assegnazione dei colori ai tasti");
// What the status line shows from start-up until something writes to it, so finding it after a
// close proves that the close wrote nothing.
const QString CreditLine = QStringLiteral("Velanto 3.0 Beta Version 4");
// Indices into Tasto(), not key codes: index 28 is captioned "A" and starts out yellow, White's
// side. KeyM starts out red, so the two constants give the tests one key from each side.
constexpr int KeyA = 28;
constexpr int KeyM = 47;
} // namespace

// Each test gets a freshly started application from init(), so colours painted or stored by one
// test never reach the next. Tests of stored values such as geometry, captions and fonts go
// through dialog() and need no visible window; those that click, press keys, check focus or grab
// pixels go through shownDialog(). Both return a reference to an object the application owns. Once
// the dialog is closed and its pending delete has run, that reference is dead and must be fetched
// again.
class TestScorciatoie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once for the whole class, before init() starts the first application.
    void initTestCase() { setUpApplication(); }
    void init() { m_app.start(); }
    void cleanup() { m_app.end(); }

    void layout_data();
    void layout();
    void keysOverlapByOneBorder();
    void windowIsFixedTopLevel();
    void keys_data();
    void keys();
    void builtInColoursBeforeStartUp();
    void fontsResolveAndTextsFit();
    void onlyTheButtonsTakeFocus();
    void selectors_data();
    void selectors();
    void repaintedKeyActsAtOnce();
    void repaintedKeyIsAnnounced();
    void keysWithoutSideCannotBeRepainted_data();
    void keysWithoutSideCannotBeRepainted();
    void closing_data();
    void closing();
    void reloadBringsBackBuiltInSelectors();
    void paintsTheSides();

private:
    Orologio &mainWindow() { return m_app.mainWindow(); }
    // Fetches the form from the application without asking for it to be shown. The cast is to a
    // reference, so a form of another type throws instead of yielding a null pointer.
    Scorciatoie &dialog() { return dynamic_cast<Scorciatoie &>(m_app->scorciatoie().get()); }
    Scorciatoie &shownDialog() { return m_app.shown<Scorciatoie>(m_app->scorciatoie()); }
    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    StartedApp m_app;
};

// Expected rectangles are in twips, 15 to a pixel, as left, top, width and height. The keys of a
// row are generated from a formula, and only those of odd width or height are written out.
void TestScorciatoie::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("top text") << "Etichetta(0)" << QRect(360, 240, 5175, 495);
    QTest::newRow("how-to text") << "Etichetta(1)" << QRect(360, 2880, 3375, 615);
    QTest::newRow("yellow selector") << "Colore(0)" << QRect(4080, 2880, 1575, 375);
    QTest::newRow("red selector") << "Colore(1)" << QRect(4080, 3360, 1575, 375);
    QTest::newRow("OK") << "Pulsante(0)" << QRect(1440, 3960, 1455, 375);
    QTest::newRow("Annulla") << "Pulsante(1)" << QRect(3000, 3960, 1455, 375);

    // Most keys are 375 twips square, which is 25 pixels, so that is the default size. The index
    // goes into both the row name and the object name that layout() looks up.
    auto key = [](int i, int left, int top, int width = 375, int height = 375) {
        QTest::addRow("Tasto(%d)", i)
            << QStringLiteral("Tasto(%1)").arg(i) << QRect(left, top, width, height);
    };
    // Half the usual gap is not used here: this key is 255 wide and ends at 495, while key 1
    // starts at 480. The 15 twips in common are one pixel, the shared border.
    key(0, 240, 840, 255);
    // The step of 360 is 15 less than the width of 375, so each key begins on the last pixel
    // column of the one before. Key 1 covers 480 to 855 and key 2 starts at 840.
    for (int i = 1; i <= 12; ++i)
        key(i, 480 + 360 * (i - 1), 840);
    key(13, 4800, 840, 855);
    key(14, 240, 1200, 495);
    for (int i = 15; i <= 26; ++i)
        key(i, 720 + 360 * (i - 15), 1200);
    // The one key two rows high: 735 is one row step of 360 plus a full height of 375. It ends at
    // 5655, the same right edge as keys 13, 53 and 61.
    key(27, 5040, 1200, 615, 735);
    key(51, 240, 1560, 615);
    for (int i = 28; i <= 39; ++i)
        key(i, 840 + 360 * (i - 28), 1560);
    key(52, 240, 1920, 735);
    for (int i = 40; i <= 50; ++i)
        key(i, 960 + 360 * (i - 40), 1920);
    key(53, 4920, 1920, 735);
    key(54, 240, 2280, 615);
    key(55, 840, 2280);
    key(56, 1200, 2280);
    key(57, 1560, 2280, 2415);
    key(58, 3960, 2280);
    key(59, 4320, 2280);
    key(60, 4680, 2280);
    key(61, 5040, 2280, 615);
}

// Checks the stored twips and the pixel geometry separately, since a correct stored value could
// still be converted wrongly. For the top text, 360, 240, 5175, 495 must become 24, 16, 345, 33.
void TestScorciatoie::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    auto *widget = dialog().findChild<QWidget *>(control);
    // Stops the row here if no child has that object name, before the pointer is used, and prints
    // the name that was looked for.
    QVERIFY2(widget, qPrintable(control));
    const TwipsRect stored = twipsGeometry(widget);
    QCOMPARE(QRect(stored.left, stored.top, stored.width, stored.height), twips);
    // Every built-in value is a whole number of pixels.
    const QRect px(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(widget->geometry(), px);
    QVERIFY(dialog().rect().contains(widget->geometry()));
}

// The lists follow the order on screen, not the index order: keys 51 and 52 open their rows
// although their numbers come after the letters. Key 27 is listed only with the second row, where
// its top lies; in the third row the check for equal tops would fail.
void TestScorciatoie::keysOverlapByOneBorder()
{
    // Within each row the borders of neighbouring keys fall on the same pixel column.
    const std::vector<std::vector<int>> rows = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
        {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
        {51, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39},
        {52, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 53},
        {54, 55, 56, 57, 58, 59, 60, 61},
    };
    for (const auto &row : rows) {
        for (std::size_t k = 1; k < row.size(); ++k) {
            const QRect left = dialog().Tasto(row[k - 1])->geometry();
            const QRect right = dialog().Tasto(row[k])->geometry();
            // QRect::right() is left + width - 1, the last column inside the rectangle. Key 0 at
            // 16 pixels, 17 wide, has its right at 32, which is where key 1 starts.
            QCOMPARE(right.left(), left.right());
            QCOMPARE(right.top(), left.top());
        }
    }
}

void TestScorciatoie::windowIsFixedTopLevel()
{
    Scorciatoie &d = shownDialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("Scorciatoie"));
    QVERIFY(d.isWindow());
    QVERIFY(!d.parentWidget());
    QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(d.size(), QSize(393, 297));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    // Modeless: the main window stays usable.
    QVERIFY(!d.isModal());
    // Centred on the screen, give or take the frame, which is known only once shown.
    const QPoint offset = d.frameGeometry().center() - d.screen()->availableGeometry().center();
    // The limit is on the sum of both distances: an offset of 2 and -2 passes with 4, one of 3 and
    // 2 fails with 5. The message prints the two parts, which the sum alone would hide.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
}

// The rows include the pairs where the sides meet, 6 and 7, Y and U, H and J, B and N, so a split
// moved by one key is caught. Keys from 51 up have no side and are expected in the button face,
// apart from the green space bar.
void TestScorciatoie::keys_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<quint32>("color"); // after start-up
    const quint32 y = Colors::Yellow.value, r = Colors::Red.value;
    const quint32 face = Colors::ButtonFace.value;
    struct Row
    {
        int index;
        const char *caption;
        quint32 color;
    };
    const Row rows[] = {
        {0, "\\", y},   {6, "6", y},    {7, "7", r},    {11, "'", r},
        {12, "ì", r},   {13, "<-", r},  {14, ">|", y},  {20, "Y", y},
        {21, "U", r},   {25, "è", r},   {26, "+", r},   {27, "en", r},
        {28, "A", y},   {33, "H", y},   {34, "J", r},   {37, "ò", r},
        {38, "à", r},   {39, "ù", r},   {40, "<", y},   {45, "B", y},
        {46, "N", r},   {48, ",", r},   {50, "-", r},   {51, "", face},
        {52, "", face}, {53, "", face}, {56, "", face}, {57, "PAUSA", Colors::Green.value},
        {58, "", face}, {61, "", face},
    };
    for (const Row &row : rows)
        QTest::addRow("Tasto(%d)", row.index)
            << row.index << QString::fromUtf8(row.caption) << row.color;
}

// Reads the dialog after start-up has painted it; builtInColoursBeforeStartUp() covers the state
// before that.
void TestScorciatoie::keys()
{
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(quint32, color);
    LabelControl *key = dialog().Tasto(index);
    QCOMPARE(key->caption(), caption);
    QCOMPARE(key->backColor().text(), OleColor {color}.text());
    QCOMPARE(key->foreColor(), Colors::Black);
    QCOMPARE(key->borderStyle(), LabelControl::Border::Single);
    QCOMPARE(key->fill(), LabelControl::Fill::Opaque);
    // Masked to the horizontal part, so the vertical alignment is free to differ without failing
    // this check.
    QCOMPARE(key->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(key->focusPolicy(), Qt::NoFocus);
    // "<-" and ">|" are shown as typed, never taken for markup.
    QCOMPARE(key->textFormat(), Qt::PlainText);
}

// Builds its own instance on the stack instead of asking the application for its form, so what is
// examined comes from the constructor alone.
void TestScorciatoie::builtInColoursBeforeStartUp()
{
    // The window as built, before any Load paints it: the default sides, the green
    // space bar and the button face on the other blank keys.
    Scorciatoie built(*m_app);
    for (int i = 0; i < ShortcutsForm::KeyCount; ++i) {
        // Three cases by index: a key below KeySides::Count takes its default side, 57 is green,
        // and whatever remains is button face. Key 56, for example, falls through to the last
        // case.
        const OleColor expected = i < KeySides::Count ? KeySides::defaultSide(i)
            : i == 57                                 ? Colors::Green
                                                      : Colors::ButtonFace;
        QVERIFY2(built.keyBackColor(i) == expected, qPrintable(QString::number(i)));
    }
    QCOMPARE(built.Colore(0)->caption(), QStringLiteral("BIANCO"));
    QCOMPARE(built.Colore(1)->caption(), QStringLiteral("NERO"));
    QCOMPARE(built.Colore(0)->backColor(), Colors::Yellow);
    QCOMPARE(built.Colore(1)->backColor(), Colors::Red);
    QCOMPARE(built.Colore(0)->borderStyle(), LabelControl::Border::Single);
    QCOMPARE(built.Colore(1)->borderStyle(), LabelControl::Border::None);
}

// Captions must fit on one line in the width left inside the border, while the two long texts may
// wrap and are measured by height.
void TestScorciatoie::fontsResolveAndTextsFit()
{
    Scorciatoie &d = dialog();
    std::vector<LabelControl *> courier = {d.Colore(0), d.Colore(1)};
    for (int i = 0; i < ShortcutsForm::KeyCount; ++i)
        courier.push_back(d.Tasto(i));
    for (LabelControl *label : courier) {
        const QString name = label->objectName();
        const QFont font = label->font();
        // QFont holds only the family that was asked for; QFontInfo tells which one the system
        // supplied. Without it a missing font would go unnoticed and the widths below would be
        // measured on a substitute.
        QVERIFY2(QFontInfo(font).family().startsWith(QStringLiteral("Liberation Mono")),
                 qPrintable(name + QStringLiteral(": ") + QFontInfo(font).family()));
        QCOMPARE(font.pointSizeF(), 15.75);
        QVERIFY(font.bold());
        QVERIFY(font.italic());
        const QFontMetrics metrics(font);
        QVERIFY2(metrics.horizontalAdvance(label->caption()) <= label->contentsRect().width(),
                 qPrintable(name));
    }
    // The two texts wrap within their labels and are not cut off at the bottom.
    for (int i : {0, 1}) {
        LabelControl *label = d.Etichetta(i);
        QVERIFY(label->wordWrap());
        const QRect room = label->contentsRect();
        // The width is the label's own, so the text wraps as it does on screen. The height of
        // 10000 is merely ample, letting the result show how much the text needs.
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, room.width(), 10000),
                                               Qt::TextWordWrap | Qt::AlignLeft, label->text());
        QVERIFY2(needed.height() <= room.height(),
                 qPrintable(QStringLiteral("Etichetta(%1) needs %2 px, has %3")
                                .arg(i)
                                .arg(needed.height())
                                .arg(room.height())));
    }
    QVERIFY(d.Etichetta(0)->text().contains(QStringLiteral("'Impostazioni\\Opzioni'")));
}

void TestScorciatoie::onlyTheButtonsTakeFocus()
{
    Scorciatoie &d = shownDialog();
    QCOMPARE(d.focusWidget(), d.Pulsante(0));
    // Covers every descendant widget, so a control added later that accepts focus fails here even
    // if nobody lists it.
    for (QWidget *child : d.findChildren<QWidget *>()) {
        const bool button = child == d.Pulsante(0) || child == d.Pulsante(1);
        QCOMPARE(child->focusPolicy() != Qt::NoFocus, button);
    }
    for (int i : {0, 1}) {
        QVERIFY(!d.Pulsante(i)->autoDefault());
        QVERIFY(!d.Pulsante(i)->isDefault());
    }
    QCOMPARE(d.Pulsante(0)->text(), QStringLiteral("OK"));
    QCOMPARE(d.Pulsante(1)->text(), QStringLiteral("Annulla"));
    // Tab goes from OK to Annulla and back, past every label.
    QWidget *next = d.Pulsante(0)->nextInFocusChain();
    // The focus chain also links widgets that take no focus, so these have to be skipped to find
    // where Tab would land. The chain is circular and OK itself accepts focus, so the loop ends
    // even if no other widget does.
    while (next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, d.Pulsante(1));
    // Enter and Escape close nothing: neither button is the default or the cancel one.
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_Return);
    QVERIFY(m_app->scorciatoie().isLoaded());
    // Enter on the focused button presses it, as Space does.
    d.Pulsante(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.Pulsante(1), Qt::Key_Return);
    // The closed dialog is deleted through a posted event, and no event loop runs here to deliver
    // it. Until it is delivered the form would still count as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_app->scorciatoie().isLoaded());
}

void TestScorciatoie::selectors_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("selected");
    QTest::newRow("as built") << QList<int> {} << 0;
    QTest::newRow("NERO") << QList<int> {1} << 1;
    QTest::newRow("NERO then BIANCO") << QList<int> {1, 0} << 0;
    QTest::newRow("BIANCO again keeps it") << QList<int> {0, 0} << 0;
    QTest::newRow("NERO twice") << QList<int> {1, 1} << 1;
}

// Exactly one selector carries a border, and that border marks the selected colour. Since 0 is
// yellow and 1 is red, 1 - selected is always the other one.
void TestScorciatoie::selectors()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, selected);
    Scorciatoie &d = shownDialog();
    for (int k : clicks)
        click(d.Colore(k));
    QCOMPARE(d.Colore(selected)->borderStyle(), LabelControl::Border::Single);
    QCOMPARE(d.Colore(1 - selected)->borderStyle(), LabelControl::Border::None);
    // A key takes the selected colour.
    click(d.Tasto(KeyA));
    QCOMPARE(d.Tasto(KeyA)->backColor(), selected == 0 ? Colors::Yellow : Colors::Red);
}

// The painted colours take effect while the dialog is still open: sideOfKey() already returns the
// new side right after the click. The codes 97 and 109 are the characters "a" and "m".
void TestScorciatoie::repaintedKeyActsAtOnce()
{
    Scorciatoie &d = shownDialog();
    mainWindow().CambiaPausa(); // White's clock runs
    m_app.clock().advanceSeconds(2);

    // "A" painted red presses Black's face, which is not running: nothing happens.
    click(d.Colore(1));
    click(d.Tasto(KeyA));
    QCOMPARE(m_app->keySides().sideOfKey(KeyA), Colors::Red);
    mainWindow().keyPress(97);
    // The status is the one CambiaPausa() left, which shows that the press ended no move.
    QCOMPARE(mainWindow().statusText(), QStringLiteral("Orologio: in moto"));

    // "M" painted yellow now ends White's move, before any OK.
    click(d.Colore(0));
    click(d.Tasto(KeyM));
    mainWindow().keyPress(109);
    QCOMPARE(mainWindow().statusText(), QStringLiteral("Mossa al Nero"));
    QVERIFY(m_app->scorciatoie().isVisible());
}

void TestScorciatoie::repaintedKeyIsAnnounced()
{
    // As while a screen reader listens: the key's new side is said, its name follows.
    m_app.restartListening();
    Scorciatoie &d = shownDialog();
    click(d.Colore(1));
    click(d.Tasto(KeyA));
    QCOMPARE(d.Tasto(KeyA)->accessibleName(), QStringLiteral("A, Nero"));
    const auto said = mainWindow().findChildren<QLabel *>(QStringLiteral("Annuncio"));
    // last() needs a list that is not empty, so this has to come first; a failed QVERIFY leaves
    // the function.
    QVERIFY(!said.isEmpty());
    QCOMPARE(said.last()->accessibleName(), QStringLiteral("A, Nero"));
}

void TestScorciatoie::keysWithoutSideCannotBeRepainted_data()
{
    QTest::addColumn<int>("index");
    for (int i = 51; i < ShortcutsForm::KeyCount; ++i)
        QTest::addRow("Tasto(%d)", i) << i;
}

// Tries both selectors, because a key that ignored one colour might still accept the other. The
// comparison is with the colour found beforehand, as key 57 is green and the others are not.
void TestScorciatoie::keysWithoutSideCannotBeRepainted()
{
    QFETCH(int, index);
    Scorciatoie &d = shownDialog();
    const OleColor before = d.Tasto(index)->backColor();
    for (int selector : {0, 1}) {
        click(d.Colore(selector));
        click(d.Tasto(index));
        QCOMPARE(d.Tasto(index)->backColor(), before);
    }
    // The handler itself ignores indices outside the keyboard.
    d.TastoClick(-1);
    d.TastoClick(ShortcutsForm::KeyCount);
}

// The storedA column tells the closes apart. On a first close "A" ends up red whichever way it
// came, but after an earlier close Annulla and the close box leave it yellow. The status depends
// only on the way of closing: both buttons write it and the close box does not.
void TestScorciatoie::closing_data()
{
    QTest::addColumn<bool>("closedBefore");
    QTest::addColumn<QString>("how");
    QTest::addColumn<quint32>("storedA"); // the side of "A", repainted red, after the close
    QTest::addColumn<bool>("statusWritten");
    const quint32 y = Colors::Yellow.value, r = Colors::Red.value;
    // The first close captures, however it comes; later only OK stores.
    QTest::newRow("first close by OK") << false << "OK" << r << true;
    QTest::newRow("first close by Annulla") << false << "Annulla" << r << true;
    QTest::newRow("first close by close box") << false << "close box" << r << false;
    QTest::newRow("later OK") << true << "OK" << r << true;
    QTest::newRow("later Annulla") << true << "Annulla" << y << true;
    QTest::newRow("later close box") << true << "close box" << y << false;
}

void TestScorciatoie::closing()
{
    QFETCH(bool, closedBefore);
    QFETCH(QString, how);
    QFETCH(quint32, storedA);
    QFETCH(bool, statusWritten);

    // Uses up the first close with nothing repainted, so the stored copy holds the default sides
    // and the close under test counts as a later one.
    if (closedBefore) {
        shownDialog().close();
        flushDeletes();
        QCOMPARE(m_app->signalSlots().shortcutsSlot(), std::string());
        QCOMPARE(mainWindow().statusText(), CreditLine);
    }

    Scorciatoie &d = shownDialog();
    click(d.Colore(1));
    click(d.Tasto(KeyA));
    if (how == QLatin1String("OK"))
        click(d.Pulsante(0));
    else if (how == QLatin1String("Annulla"))
        click(d.Pulsante(1));
    else
        d.close();
    // From here on d refers to a deleted dialog; the checks below go through the application only.
    flushDeletes();

    QVERIFY(!m_app->scorciatoie().isLoaded());
    // Must come before the sideOfKey() call further down, which loads the dialog again and adds
    // its name to this list.
    QCOMPARE(m_app->forms().names(), std::string("Orologio Impostazioni"));
    QCOMPARE(m_app->signalSlots().shortcutsSlot(), std::string());
    QCOMPARE(mainWindow().statusText(), statusWritten ? Changed : CreditLine);

    const KeySides::StoredCopy &stored = m_app->keySides().ColoriTasti();
    // The stored copy holds -1 for yellow and 0 for red, not the colours themselves. The cast
    // gives both sides of the comparison the same type.
    QCOMPARE(stored[KeyA], std::int16_t(storedA == Colors::Yellow.value ? -1 : 0));
    // The default sides, which start-up painted into the dialog only, are kept too.
    QCOMPARE(stored[0], std::int16_t(-1));
    // "M" was never clicked, so its default red must come through as 0 in each case.
    QCOMPARE(stored[KeyM], std::int16_t(0));

    // The next read loads the dialog hidden from the stored copy.
    QCOMPARE(m_app->keySides().sideOfKey(KeyA).value, storedA);
    QVERIFY(!m_app->scorciatoie().isVisible());
    QCOMPARE(m_app->forms().names(), std::string("Orologio Impostazioni Scorciatoie"));
}

// Changes three things that belong to the window alone: the selector captions, the selected colour
// and the colour of key 57, which has no side. After a close and a reload all three must be back
// as built, even though the close was by OK.
void TestScorciatoie::reloadBringsBackBuiltInSelectors()
{
    // The Options dialog's OK relabels the selectors; that lasts only while loaded.
    Scorciatoie &d = shownDialog();
    d.setSelectorCaption(0, "NERO");
    d.setSelectorCaption(1, "BIANCO");
    click(d.Colore(1));
    d.Tasto(57)->setBackColor(Colors::Red);
    QCOMPARE(d.selectorCaption(0), std::string("NERO"));
    click(d.Pulsante(0));
    flushDeletes();

    // A newly built dialog; the earlier reference died with flushDeletes().
    Scorciatoie &again = shownDialog();
    QCOMPARE(again.selectorCaption(0), std::string("BIANCO"));
    QCOMPARE(again.selectorCaption(1), std::string("NERO"));
    QCOMPARE(again.Colore(0)->borderStyle(), LabelControl::Border::Single);
    QCOMPARE(again.Colore(1)->borderStyle(), LabelControl::Border::None);
    QCOMPARE(again.Tasto(57)->backColor(), Colors::Green);
    QCOMPARE(again.Tasto(51)->backColor(), Colors::ButtonFace);
}

// Checks the pixels actually painted, where the other tests read properties. Widget coordinates
// are used directly as image pixels, which holds at a device pixel ratio of 1.
void TestScorciatoie::paintsTheSides()
{
    Scorciatoie &d = shownDialog();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QImage image = d.grab().toImage();
    // With this variable set to a folder, the picture is also saved there to be looked at;
    // otherwise nothing is written.
    const QString dir = qEnvironmentVariable("VELANTO_GRAB_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(QStringLiteral("scorciatoie.png")));

    // Just inside each key's border, clear of its caption, the key shows its colour.
    auto inside = [&](int i) {
        const QRect g = d.Tasto(i)->geometry();
        return image.pixelColor(g.left() + 3, g.top() + 3);
    };
    QCOMPARE(inside(0), resolveColor(Colors::Yellow));
    QCOMPARE(inside(13), resolveColor(Colors::Red));
    QCOMPARE(inside(57), resolveColor(Colors::Green));
    QCOMPARE(inside(51), resolveColor(Colors::ButtonFace));
    // The border is drawn.
    const QRect a = d.Tasto(KeyA)->geometry();
    // The leftmost column of the key, ten pixels down and so away from the corners. Only a colour
    // other than the yellow fill is asked for, not a particular border colour.
    QVERIFY(image.pixelColor(a.left(), a.top() + 10) != resolveColor(Colors::Yellow));
}

QTEST_MAIN(TestScorciatoie)
#include "test_scorciatoie.moc"
