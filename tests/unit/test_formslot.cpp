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
    const std::string name = slot.name();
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
    QCOMPARE(toList(events), (QStringList {"Unload Impostazioni", "dispose Impostazioni"}));
    QCOMPARE(QString::fromStdString(forms.names()), QStringLiteral("Orologio"));
}

void TestFormSlot::unloadWhenNotLoadedDoesNothing()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Informazioni");
    wire(slot, events);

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
    main.setFactory([&events] { return std::make_unique<PlainForm>("Orologio", &events); });
    // The main window's Load touches both dialogs, as start-up does.
    main.setLoadHandler([&](PlainForm &) {
        options.get();
        shortcuts.get();
    });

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
    QVERIFY(!slot.isLoaded());
    QCOMPARE(toList(events), (QStringList {"Unload Impostazioni", "dispose Impostazioni"}));
}

void TestFormSlot::requestUnloadInsideUnloadIsIgnored()
{
    std::vector<std::string> events;
    FormList forms;
    FormSlot<PlainForm> slot(forms, "Impostazioni");
    slot.setFactory([&events] { return std::make_unique<PlainForm>("Impostazioni", &events); });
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
    slot.setUnloadHandler([&](PlainForm &) { seen = &slot.get(); });

    PlainForm *loaded = &slot.get();
    slot.unload();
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

    a.get();
    c.get();
    b.get();
    QCOMPARE(forms.at(0), &a);
    QCOMPARE(forms.at(1), &c);
    QCOMPARE(forms.at(2), &b);
    QCOMPARE(forms.at(3), nullptr);
    QCOMPARE(forms.at(-1), nullptr);
    c.unload();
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
    QCOMPARE(forms.count(), 0);
}

QTEST_GUILESS_MAIN(TestFormSlot)
#include "test_formslot.moc"
