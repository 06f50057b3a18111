// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: its texts and how they fit, its ordinary window, and that only the
// menu brings it and OK or the close box take it away.

#include "app/qt/informazioni.h"
#include "app/qt/orologio.h"
#include "fakeclock.h"
#include "platform/qt/applicationsetup.h"
#include "platform/qt/geometry.h"
#include "platform/qt/labelcontrol.h"
#include "startedapp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QPushButton>
#include <QTest>

#include <memory>

// Checks the About dialog through a started program, asking for the window as a user would and
// then reading its widgets. Each test that needs the dialog gets it from shownDialog, which
// triggers the menu action and fetches the form the application has loaded. The program in m_app
// is started before and ended after each test, so what one test resizes or closes never reaches
// the next. The checks cover geometry, wording, fonts and window flags, then loading, reuse and
// unloading.
class TestInformazioni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }
    // Qt Test calls init and cleanup around each data row as well as each plain test, so every row
    // meets a freshly started program without this dialog.
    void init() { m_app.start(); }
    void cleanup() { m_app.end(); }

    void layout_data();
    void layout();
    void texts();
    void titleFont();
    void textsFit_data();
    void textsFit();
    void isTheDefaultWindow();
    void onlyTheMenuLoadsIt();
    void closing_data();
    void closing();

private:
    Orologio &mainWindow() { return m_app.mainWindow(); }
    Informazioni &shownDialog();

    StartedApp m_app;
};

// Returns the dialog by reference, good only until it is closed. Calling it again while the dialog
// is open goes through the menu once more, which onlyTheMenuLoadsIt relies on.
Informazioni &TestInformazioni::shownDialog()
{
    // As the user opens it: from the "?" menu.
    auto *item = mainWindow().findChild<QAction *>(QStringLiteral("mnuHelpAbout"));
    // QVERIFY cannot be used here: on failure it returns without a value, and this function must
    // return a reference.
    Q_ASSERT(item);
    // The form is fetched straight after the trigger, with no event loop between, so the menu's
    // handler has to load it before trigger() returns.
    item->trigger();
    Informazioni *dialog = m_app->informazioni().ifLoadedAs<Informazioni>();
    Q_ASSERT(dialog);
    return *dialog;
}

// Each QRect holds left, top, width and height in twips, all multiples of 15, so the conversion to
// pixels in layout() leaves no remainder.
void TestInformazioni::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("title") << "Etichetta(0)" << QRect(480, 120, 3615, 495);
    QTest::newRow("credits") << "Etichetta(1)" << QRect(240, 840, 4095, 1215);
    QTest::newRow("history") << "Etichetta(2)" << QRect(240, 2160, 4095, 975);
    QTest::newRow("OK") << "Command1" << QRect(1560, 3360, 1455, 375);
}

void TestInformazioni::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    Informazioni &d = shownDialog();
    auto *widget = d.findChild<QWidget *>(control);
    QVERIFY2(widget, qPrintable(control));
    const TwipsRect stored = twipsGeometry(widget);
    QCOMPARE(QRect(stored.left, stored.top, stored.width, stored.height), twips);
    // For the title, 480, 120, 3615, 495 twips become 32, 8, 241, 33 pixels.
    const QRect px(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(widget->geometry(), px);
    // The controls stay where they are when the window is resized, either way.
    d.resize(600, 500);
    QCOMPARE(widget->geometry(), px);
    // Smaller than the opening size: the OK button, whose top is at 224, now lies below the
    // window's edge and must still keep its geometry.
    d.resize(200, 150);
    QCOMPARE(widget->geometry(), px);
}

void TestInformazioni::texts()
{
    Informazioni &d = shownDialog();
    QCOMPARE(d.Etichetta(0)->caption(), QStringLiteral("Velanto 3.0"));
    QCOMPARE(d.Command1()->text(), QStringLiteral("OK"));

    const QStringList credits = d.Etichetta(1)->caption().split(QLatin1Char('\n'));
    // The count is checked first because a failed QCOMPARE leaves the test, so the indexing below
    // never runs past the list.
    QCOMPARE(credits.size(), 3);
    QCOMPARE(credits[0], QStringLiteral("  Velanto 3.0 Beta Version 4"));
    QVERIFY2(credits[1].contains(QStringLiteral("ideato, programmato e compilato da")),
             qPrintable(credits[1]));
    QVERIFY2(credits[1].contains(QStringLiteral("Circolo Scacchistico")), qPrintable(credits[1]));
    QVERIFY2(credits[2].contains(QStringLiteral("garanzia")), qPrintable(credits[2]));

    QCOMPARE(d.Etichetta(2)->caption(),
             QStringLiteral("  Storia di Velanto:\n"
                            "14 - 06 - 2008 => versione definitiva di Velanto 2.0\n"
                            "03 - 09 - 2009 => creazione della nuova veste grafica\n"
                            "25 - 09 - 2009 => ultime modifiche, debug e compilazione\n"
                            "di Velanto 3.0 Beta Version 4"));
    for (int i = 0; i < Informazioni::LabelCount; ++i) {
        // "=>" and the rest are shown as written, never taken for markup.
        QCOMPARE(d.Etichetta(i)->textFormat(), Qt::PlainText);
        QCOMPARE(d.Etichetta(i)->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(d.Etichetta(1)->foreColor(), Colors::Black);
    QCOMPARE(d.Etichetta(2)->foreColor(), Colors::Black);
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    QCOMPARE(d.Etichetta(1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void TestInformazioni::titleFont()
{
    LabelControl *title = shownDialog().Etichetta(0);
    const QFont font = title->font();
    // QFontInfo names the family really used after matching, where QFont::family() would only give
    // back the one asked for.
    const QString family = QFontInfo(font).family();
    QVERIFY2(family.startsWith(QStringLiteral("URW Bookman")), qPrintable(family));
    QCOMPARE(font.pointSizeF(), 20.25);
    QCOMPARE(font.weight(), QFont::DemiBold);
    QVERIFY(font.italic());
    QVERIFY(font.underline());
    QCOMPARE(title->foreColor(), Colors::DarkRed);
    QCOMPARE(title->alignment(), Qt::Alignment(Qt::AlignCenter));
    const QFontMetrics metrics(font);
    QVERIFY(metrics.horizontalAdvance(title->caption()) <= title->contentsRect().width());
    // The line's leading may be cut, the letters and the underline are not.
    const int drawn = metrics.tightBoundingRect(title->caption()).height() + metrics.underlinePos();
    // The title has no descenders, so its tight height ends about the baseline, and adding
    // underlinePos() reaches down to the underline.
    QVERIFY2(drawn <= title->contentsRect().height(), qPrintable(QString::number(drawn)));
}

void TestInformazioni::textsFit_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<bool>("everyPhraseOnOneLine");
    QTest::newRow("credits") << 1 << false;
    QTest::newRow("history") << 2 << true;
}

void TestInformazioni::textsFit()
{
    QFETCH(int, label);
    QFETCH(bool, everyPhraseOnOneLine);
    Informazioni &d = shownDialog();
    LabelControl *text = d.Etichetta(label);
    QVERIFY(text->wordWrap());
    const QFontMetrics metrics(text->font());
    const QRect room = text->contentsRect();
    // The text wraps at the label's real width, while the height of 10000 leaves it free to run
    // on, so the result shows how tall the wrapped text is.
    const QRect needed
        = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text->caption());
    QVERIFY2(
        needed.height() <= room.height(),
        qPrintable(QStringLiteral("needs %1 px, has %2").arg(needed.height()).arg(room.height())));
    // No line of the history may wrap, so each is measured alone against the width. The credits
    // are sentences and may wrap.
    if (everyPhraseOnOneLine) {
        for (const QString &line : text->caption().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
    }
    // The default family, at most slightly smaller than elsewhere in the program.
    QCOMPARE(text->font().family(), QApplication::font().family());
    QVERIFY(text->font().pointSizeF() >= 6);

    // A picture is saved only when the variable names a directory, and only in the credits row, so
    // it is written once per run.
    const QString dir = qEnvironmentVariable("VELANTO_GRAB_DIR");
    if (!dir.isEmpty() && label == 1) {
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.grab().save(QDir(dir).filePath(QStringLiteral("informazioni.png")));
    }
}

void TestInformazioni::isTheDefaultWindow()
{
    Informazioni &d = shownDialog();
    QCOMPARE(d.windowTitle(), QStringLiteral("Informazioni su Velanto 3.0"));
    QVERIFY(d.isWindow());
    QVERIFY(!d.parentWidget());
    QVERIFY(!d.isModal());
    const Qt::WindowFlags flags = d.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    // The size without the frame. The wide labels end at 16 + 273 = 289 pixels, which leaves 16 on
    // the right, the same as on the left.
    QCOMPARE(d.size(), QSize(305, 265));
    // Centred on the screen, give or take the frame, which is known only once shown.
    const QPoint offset = d.frameGeometry().center() - d.screen()->availableGeometry().center();
    // The Manhattan length adds both distances: 2 and 2 pass, 3 and 2 do not.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    // Sizable.
    QVERIFY(d.minimumSize() != d.maximumSize());
    // resize() is held within the minimum and maximum sizes, so reaching 400 x 300 proves that
    // neither limit stands in the way.
    d.resize(400, 300);
    QCOMPARE(d.size(), QSize(400, 300));
}

void TestInformazioni::onlyTheMenuLoadsIt()
{
    // Start-up loads the two dialogs hidden, never this one.
    QCOMPARE(m_app->forms().names(), std::string("Orologio Impostazioni Scorciatoie"));
    QVERIFY(!m_app->informazioni().isLoaded());

    Informazioni &first = shownDialog();
    QVERIFY(first.isVisible());
    QCOMPARE(m_app->forms().names(), std::string("Orologio Impostazioni Scorciatoie Informazioni"));
    // The menu again shows the same window, not a second one.
    Informazioni &second = shownDialog();
    QCOMPARE(&second, &first);
    QCOMPARE(m_app->forms().count(), 4);
    // Counts the real top-level widgets as well, since a stray second window might not appear in
    // the application's own list of forms.
    int windows = 0;
    for (const QWidget *widget : QApplication::topLevelWidgets())
        windows += widget->objectName() == QLatin1String("Informazioni") ? 1 : 0;
    QCOMPARE(windows, 1);
}

void TestInformazioni::closing_data()
{
    QTest::addColumn<bool>("byOk");
    QTest::newRow("OK") << true;
    QTest::newRow("close box") << false;
}

void TestInformazioni::closing()
{
    QFETCH(bool, byOk);
    // Starts the clock, so that closing the dialog is tried during a running game.
    mainWindow().CambiaPausa();
    Informazioni &d = shownDialog();
    const QString status = mainWindow().statusText();
    if (byOk)
        QTest::mouseClick(d.Command1(), Qt::LeftButton);
    else
        d.close();
    flushDeletes();

    // From here the checks go through the application and the main window, not through d, whose
    // form is no longer loaded.
    QVERIFY(!m_app->informazioni().isLoaded());
    QCOMPARE(m_app->forms().names(), std::string("Orologio Impostazioni Scorciatoie"));
    // Nothing else is touched: the clock runs on, the dialogs stay as they were.
    QCOMPARE(mainWindow().statusText(), status);
    QCOMPARE(mainWindow().Pulsante()->caption(), QStringLiteral("STOP"));
    QCOMPARE(m_app->signalSlots().shortcutsSlot(), std::string(" "));
    QCOMPARE(m_app->signalSlots().optionsSlot(), std::string(" "));

    // The next showing builds the window anew.
    Informazioni &again = shownDialog();
    // The content is checked rather than the address, as a new window may be given the old one's
    // memory.
    QCOMPARE(again.Etichetta(0)->caption(), QStringLiteral("Velanto 3.0"));
    QVERIFY(again.isVisible());
}

// Creates the QApplication before any test runs, so initTestCase already has one to set up.
QTEST_MAIN(TestInformazioni)
#include "test_informazioni.moc"
