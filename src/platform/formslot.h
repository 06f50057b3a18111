// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FormSlotBase;

// The list of loaded windows, in the order in which they were loaded. Shut-down walks it
// from the end; the scenario player reports it as `Forms`.
//
// A load can be put off (defer): it runs once, before anything can see that it has not
// run yet, that is before the list is read, before any window is loaded and before any of
// the windows it loads is read or unloaded; at the latest when settle() is called. Every
// reader finds the windows as if it had run at once. The program puts off the dialogs
// that start-up loads until its first frame is on the screen.
class FormList
{
public:
    int count() const;
    FormSlotBase *at(int position) const;
    std::string names() const; // "Orologio Impostazioni Scorciatoie"

    // `load` loads `windows`, in the order that readers will find them in the list.
    void defer(std::function<void()> load, std::vector<FormSlotBase *> windows);
    void settle() const;
    bool hasDeferred() const { return static_cast<bool>(m_deferred); }

private:
    friend class FormSlotBase;
    std::vector<FormSlotBase *> m_loaded;
    // Running the load changes no window as a reader sees it: hence const and mutable.
    mutable std::function<void()> m_deferred;
    mutable std::vector<FormSlotBase *> m_deferredWindows;
};

// One window of the program, loaded or not. Loading creates the window hidden, enters it
// in the list and runs its Load handler; unloading runs its Unload handler, takes it out
// of the list and disposes of it. The data a window's handlers keep elsewhere (the stored
// copies) outlive it.
class FormSlotBase
{
public:
    FormSlotBase(FormList &forms, std::string name);
    virtual ~FormSlotBase();

    FormSlotBase(const FormSlotBase &) = delete;
    FormSlotBase &operator=(const FormSlotBase &) = delete;

    const std::string &name() const { return m_name; }
    bool isLoaded() const { return settled().m_form != nullptr; }
    bool isVisible() const { return settled().m_form && m_form->isFormVisible(); }

    void load(); // loads hidden when not loaded; nothing when loaded
    void show(); // loads first when needed, then shows modeless
    void unload(); // nothing when not loaded

    Form *form() const { return settled().m_form; }
    FormList &forms() const { return m_forms; }

protected:
    // This window as readers see it: a load of it that was put off has run.
    const FormSlotBase &settled() const
    {
        if (m_deferred)
            m_forms.settle();
        return *this;
    }

    virtual Form *createForm() = 0;
    virtual void runLoadHandler() = 0;
    virtual void runUnloadHandler() = 0;
    virtual void forget() = 0;

private:
    friend class FormList;
    FormList &m_forms;
    std::string m_name;
    Form *m_form = nullptr;
    bool m_unloading = false;
    bool m_deferred = false; // a put-off load of the list will load this window
};

// A window of type T (a Form with its controls). Every read or write of a control goes
// through get(), which loads the window hidden first, as any reader in the clock expects.
template<class T>
class FormSlot final : public FormSlotBase
{
public:
    using Factory = std::function<std::unique_ptr<T>()>;
    using Handler = std::function<void(T &)>;

    FormSlot(FormList &forms, std::string name) : FormSlotBase(forms, std::move(name)) { }
    ~FormSlot() override = default;

    void setFactory(Factory factory) { m_factory = std::move(factory); }
    void setLoadHandler(Handler handler) { m_onLoad = std::move(handler); }
    void setUnloadHandler(Handler handler) { m_onUnload = std::move(handler); }

    T &get()
    {
        load();
        return *m_typed;
    }
    T *ifLoaded() const
    {
        settled();
        return m_typed;
    }
    // The window as the type a caller knows it to be built as.
    template<class U>
    U &getAs()
    {
        return dynamic_cast<U &>(get());
    }
    template<class U>
    U *ifLoadedAs() const
    {
        return dynamic_cast<U *>(ifLoaded());
    }

protected:
    Form *createForm() override
    {
        m_typed = m_factory().release();
        return m_typed;
    }
    void runLoadHandler() override
    {
        if (m_onLoad)
            m_onLoad(*m_typed);
    }
    void runUnloadHandler() override
    {
        if (m_onUnload)
            m_onUnload(*m_typed);
    }
    void forget() override { m_typed = nullptr; }

private:
    Factory m_factory;
    Handler m_onLoad;
    Handler m_onUnload;
    T *m_typed = nullptr;
};
