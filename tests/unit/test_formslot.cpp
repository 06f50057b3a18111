// SPDX-License-Identifier: GPL-3.0-or-later
// The lifecycle of a window: loaded hidden on first use, shown, unloaded, and the list of
// loaded windows in loading order.

#include "plainform.h"

#include "platform/formslot.h"

#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {
// A slot whose Load and Unload handlers note themselves in the shared event list.
void wire(FormSlot<PlainForm> &slot, std::vector<std::string> &events)
{
    // The handlers outlive this call, so they hold their own copy of the name. The event list they
    // hold by reference: it must outlive the slot, which is why the tests declare events, then the
    // list, then the slots.
    const std::string name = slot.name();
    // The form gets the event list too: the "dispose" entries the tests expect are pushed by
    // neither handler here and come from it.
    slot.setFactory([name, &events] { return std::make_unique<PlainForm>(name, &events); });
    slot.setLoadHandler([name, &events](PlainForm &) { events.push_back("Load " + name); });
    slot.setUnloadHandler([name, &events](PlainForm &) { events.push_back("Unload " + name); });
}

QStringList toList(const std::vector<std::string> &events)
{
    QStringList list;
    for (const std::string &event : events)
        list << QString::fromStdString(event);
    return list;
}
} // namespace

class TestFormSlot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getLoadsHiddenOnce();
    void showLoadsThenShows();
    void unloadRunsHandlerAndLeavesTheList();
    void unloadWhenNotLoadedDoesNothing();
    void loadInsideLoadKeepsOrder();
    void requestUnloadFromTheWindow();
    void requestUnloadInsideUnloadIsIgnored();
    void readInsideUnloadDoesNotReload();
    void reloadAfterUnloadIsAFreshWindow();
    void listPositions();
    void destroyedSlotSkipsItsUnloadHandler();
    void deferredLoadRunsBeforeItCanBeSeen_data();
    void deferredLoadRunsBeforeItCanBeSeen();
    void deferredLoadWaitsForReadersOfOtherWindows();
    void deferredLoadDroppedWithItsWindow();
};

void TestFormSlot::getLoadsHiddenOnce()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Impostazioni");
    wire(slot, events);

    QVERIFY(!slot.isLoaded());
    PlainForm &form = slot.get();
    QVERIFY(slot.isLoaded());
    QVERIFY(!slot.isVisible());
    // A second get() returns the same object, and the event list below still holds a single Load.
    QCOMPARE(&slot.get(), &form);
    QCOMPARE(slot.ifLoaded(), &form);
    QCOMPARE(toList(events), QStringList {"Load Impostazioni"});
    QCOMPARE(QString::fromStdString(forms.names()), QStringLiteral("Impostazioni"));
}

void TestFormSlot::showLoadsThenShows()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Scorciatoie");
    wire(slot, events);

    slot.get();
    slot.show();
    QVERIFY(slot.isVisible());
    slot.show();
    // Shown twice, loaded once: a dialog loaded hidden is shown as it stands.
    QCOMPARE(toList(events), QStringList {"Load Scorciatoie"});
}

void TestFormSlot::unloadRunsHandlerAndLeavesTheList()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> first(forms, "Orologio");
    FormSlot<PlainForm> second(forms, "Impostazioni");
    wire(first, events);
    wire(second, events);

    first.get();
    second.show();
    events.clear();
    second.unload();
    QVERIFY(!second.isLoaded());
    QVERIFY(!second.isVisible());
    QCOMPARE(second.ifLoaded(), nullptr);
    // The handler comes before the disposal, so it can still read the window it is given. The
    // extra parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(toList(events), (QStringList {"Unload Impostazioni", "dispose Impostazioni"}));
    QCOMPARE(QString::fromStdString(forms.names()), QStringLiteral("Orologio"));
}

void TestFormSlot::unloadWhenNotLoadedDoesNothing()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Informazioni");
    wire(slot, events);

    // Unloading a slot not yet loaded must not load it just to close it; of the three unload()
    // calls the second alone leaves events.
    slot.unload();
    slot.get();
    slot.unload();
    slot.unload();
    QCOMPARE(toList(events),
             (QStringList {"Load Informazioni", "Unload Informazioni", "dispose Informazioni"}));
    QCOMPARE(forms.count(), 0);
}

void TestFormSlot::loadInsideLoadKeepsOrder()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> main(forms, "Orologio");
    FormSlot<PlainForm> options(forms, "Impostazioni");
    FormSlot<PlainForm> shortcuts(forms, "Scorciatoie");
    wire(options, events);
    wire(shortcuts, events);
    // Wired by hand because its Load handler has to open the dialogs instead of noting itself.
    main.setFactory([&events] { return std::make_unique<PlainForm>("Orologio", &events); });
    // The main window's Load touches both dialogs, as start-up does.
    main.setLoadHandler([&](PlainForm &) {
        options.get();
        shortcuts.get();
    });

    // The dialogs load while the main window's own load is still under way, yet it is listed
    // first: a window takes its place in the list before its Load handler runs.
    main.show();
    QCOMPARE(QString::fromStdString(forms.names()),
             QStringLiteral("Orologio Impostazioni Scorciatoie"));
    QCOMPARE(forms.count(), 3);
    QVERIFY(main.isVisible());
    QVERIFY(!options.isVisible());
    QVERIFY(!shortcuts.isVisible());
}

void TestFormSlot::requestUnloadFromTheWindow()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Impostazioni");
    wire(slot, events);

    slot.show();
    events.clear();
    // Annulla, OK and the close box all end here.
    slot.get().requestUnload();
    // The request is made on the window, yet the slot runs its handler, disposes of the window and
    // counts as not loaded, just as after unload().
    QVERIFY(!slot.isLoaded());
    QCOMPARE(toList(events), (QStringList {"Unload Impostazioni", "dispose Impostazioni"}));
}

void TestFormSlot::requestUnloadInsideUnloadIsIgnored()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Impostazioni");
    slot.setFactory([&events] { return std::make_unique<PlainForm>("Impostazioni", &events); });
    // The handler asks for the unload it is already part of. A slot that obeyed would run the
    // handler again from inside itself without end; the list shows it ran once.
    slot.setUnloadHandler([&events](PlainForm &form) {
        events.push_back("Unload");
        form.requestUnload();
    });

    slot.get();
    slot.unload();
    QCOMPARE(toList(events), (QStringList {"Unload", "dispose Impostazioni"}));
    QCOMPARE(forms.count(), 0);
}

void TestFormSlot::readInsideUnloadDoesNotReload()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Impostazioni");
    wire(slot, events);
    PlainForm *seen = nullptr;
    // Replaces the handler set by wire(), which is why no "Unload Impostazioni" is expected below.
    slot.setUnloadHandler([&](PlainForm &) { seen = &slot.get(); });

    PlainForm *loaded = &slot.get();
    slot.unload();
    // During the unload get() still hands out the window being closed and loads no new one. seen
    // is compared as an address and not read through, as the window has been disposed of by now.
    QCOMPARE(seen, loaded);
    QCOMPARE(toList(events), (QStringList {"Load Impostazioni", "dispose Impostazioni"}));
    QVERIFY(!slot.isLoaded());
}

void TestFormSlot::reloadAfterUnloadIsAFreshWindow()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Scorciatoie");
    wire(slot, events);

    // Shown before the close, so the check further down proves that visibility does not carry over
    // to the new window.
    slot.show();
    slot.unload();
    slot.get();
    // A read after a close loads the window again, hidden, with its Load handler.
    QVERIFY(slot.isLoaded());
    QVERIFY(!slot.isVisible());
    QCOMPARE(toList(events),
             (QStringList {"Load Scorciatoie", "Unload Scorciatoie", "dispose Scorciatoie",
                           "Load Scorciatoie"}));
}

void TestFormSlot::listPositions()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> a(forms, "Orologio");
    FormSlot<PlainForm> b(forms, "Impostazioni");
    FormSlot<PlainForm> c(forms, "Scorciatoie");
    wire(a, events);
    wire(b, events);
    wire(c, events);

    // Loaded in another order than constructed, to show that positions follow loading: a, c, b and
    // not a, b, c.
    a.get();
    c.get();
    b.get();
    QCOMPARE(forms.at(0), &a);
    QCOMPARE(forms.at(1), &c);
    QCOMPARE(forms.at(2), &b);
    // Positions run from 0 to count - 1; either side of that gives null instead of an error.
    QCOMPARE(forms.at(3), nullptr);
    QCOMPARE(forms.at(-1), nullptr);
    c.unload();
    // Nothing is left in c's place: b moves from position 2 to 1.
    QCOMPARE(forms.at(1), &b);
    QCOMPARE(QString::fromStdString(forms.names()), QStringLiteral("Orologio Impostazioni"));
}

void TestFormSlot::destroyedSlotSkipsItsUnloadHandler()
{
    std::vector<std::string> events;
    FormList forms;
    {
        FormSlot<PlainForm> slot(forms, "Impostazioni");
        wire(slot, events);
        slot.get();
    }
    // At the end of the process the window goes without its handler.
    QCOMPARE(toList(events), QStringList {"Load Impostazioni"});
    // The slot takes itself off the list when destroyed, so the list keeps no pointer to it.
    QCOMPARE(forms.count(), 0);
}

namespace {
// A main window loaded, then two dialogs whose load was put off, as start-up leaves them.
struct DeferredDialogs
{
    // Members are destroyed in reverse order, so the slots go first, while the list and the events
    // they refer to still exist.
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> main {forms, "Orologio"};
    FormSlot<PlainForm> options {forms, "Impostazioni"};
    FormSlot<PlainForm> keys {forms, "Scorciatoie"};
    FormSlot<PlainForm> about {forms, "Informazioni"};

    // The put-off load captures this, so the object must stay where it is: a copy's load would
    // reach into the original.
    DeferredDialogs()
    {
        for (FormSlot<PlainForm> *slot : {&main, &options, &keys, &about})
            wire(*slot, events);
        // main is loaded at once and takes position 0. The put-off load covers options and keys,
        // named again in the second argument so the list knows whose readers have to run it first;
        // about is left out of both.
        main.get();
        forms.defer(
            [this] {
                options.get();
                keys.get();
            },
            {&options, &keys});
    }
};
} // namespace

void TestFormSlot::deferredLoadRunsBeforeItCanBeSeen_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("names"); // the list after the reader
    QTest::addColumn<QStringList>("after"); // the events after the two put-off loads

    const QString all = QStringLiteral("Orologio Impostazioni Scorciatoie");
    QTest::newRow("the list's names") << "names" << all << QStringList {};
    QTest::newRow("the list's length") << "count" << all << QStringList {};
    QTest::newRow("a position in the list") << "at" << all << QStringList {};
    QTest::newRow("a dialog's controls") << "get keys" << all << QStringList {};
    QTest::newRow("whether a dialog is loaded") << "isLoaded" << all << QStringList {};
    QTest::newRow("whether a dialog is shown") << "isVisible" << all << QStringList {};
    QTest::newRow("a dialog if loaded") << "ifLoaded" << all << QStringList {};
    QTest::newRow("a dialog's window") << "form" << all << QStringList {};
    QTest::newRow("a dialog shown") << "show options" << all << QStringList {};
    // The two loads come first even though the window is to go at once, so its Load and Unload
    // handlers both run and the pair stays complete.
    QTest::newRow("a dialog unloaded")
        << "unload keys"
        << "Orologio Impostazioni" << QStringList {"Unload Scorciatoie", "dispose Scorciatoie"};
    // about was not put off, but loading it adds to the list; the waiting windows have to take
    // their places first, or Informazioni would come second.
    QTest::newRow("another window loaded")
        << "show about" << all + " Informazioni" << QStringList {"Load Informazioni"};
    // Likewise, closing main changes the list, so the loads run before it and the unload comes
    // after them in the events.
    QTest::newRow("the main window unloaded")
        << "unload main"
        << "Impostazioni Scorciatoie" << QStringList {"Unload Orologio", "dispose Orologio"};
    QTest::newRow("settled by hand") << "settle" << all << QStringList {};
}

void TestFormSlot::deferredLoadRunsBeforeItCanBeSeen()
{
    QFETCH(QString, reader);
    QFETCH(QString, names);
    QFETCH(QStringList, after);

    DeferredDialogs d;
    QVERIFY(d.forms.hasDeferred());
    QCOMPARE(toList(d.events), QStringList {"Load Orologio"});

    // Each reader finds what it would have found had the loads run at once.
    if (reader == "names")
        QCOMPARE(QString::fromStdString(d.forms.names()), names);
    else if (reader == "count")
        QCOMPARE(d.forms.count(), 3);
    else if (reader == "at")
        QCOMPARE(d.forms.at(2), &d.keys);
    else if (reader == "get keys")
        d.keys.get();
    else if (reader == "isLoaded")
        QVERIFY(d.keys.isLoaded());
    else if (reader == "isVisible")
        QVERIFY(!d.options.isVisible());
    else if (reader == "ifLoaded")
        QVERIFY(d.options.ifLoaded() != nullptr);
    else if (reader == "form")
        QVERIFY(d.keys.form() != nullptr);
    else if (reader == "show options")
        d.options.show();
    else if (reader == "unload keys")
        d.keys.unload();
    else if (reader == "show about")
        d.about.show();
    else if (reader == "unload main")
        d.main.unload();
    else if (reader == "settle")
        d.forms.settle();
    else
        QFAIL("no such reader");

    // Checked before names() is called below, because names() would run a load still pending and
    // hide a reader that had failed to.
    QVERIFY(!d.forms.hasDeferred());
    QCOMPARE(toList(d.events),
             QStringList({"Load Orologio", "Load Impostazioni", "Load Scorciatoie"}) + after);
    QCOMPARE(QString::fromStdString(d.forms.names()), names);
    QCOMPARE(d.options.isVisible(), reader == "show options");
    // Run once: nothing loads twice.
    d.forms.settle();
    QCOMPARE(toList(d.events),
             QStringList({"Load Orologio", "Load Impostazioni", "Load Scorciatoie"}) + after);
}

void TestFormSlot::deferredLoadWaitsForReadersOfOtherWindows()
{
    DeferredDialogs d;
    // The main window and a window nobody has loaded are what they are either way.
    QVERIFY(d.main.isLoaded());
    QVERIFY(d.main.ifLoaded() != nullptr);
    QVERIFY(!d.about.isLoaded());
    QVERIFY(!d.about.isVisible());
    d.main.get();
    // Unloading a window not loaded changes nothing in the list, so unlike "unload main" above it
    // can leave the load waiting.
    d.about.unload();
    QVERIFY(d.forms.hasDeferred());
    QCOMPARE(toList(d.events), QStringList {"Load Orologio"});
}

void TestFormSlot::deferredLoadDroppedWithItsWindow()
{
    std::vector<std::string> events;
    FormList forms;
    {
        FormSlot<PlainForm> slot(forms, "Impostazioni");
        wire(slot, events);
        // The load holds a reference to the slot and the list outlives it, so the slot's
        // destruction has to drop the load; naming the slot in the second argument ties the two
        // together.
        forms.defer([&slot] { slot.get(); }, {&slot});
    }
    // The process is ending: a load that would reach a window gone does not run.
    QVERIFY(!forms.hasDeferred());
    // Asked after hasDeferred(), since count() runs a pending load.
    QCOMPARE(forms.count(), 0);
    QVERIFY(events.empty());
}

QTEST_GUILESS_MAIN(TestFormSlot)
#include "test_formslot.moc"
