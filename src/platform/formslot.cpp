// SPDX-License-Identifier: GPL-3.0-or-later
#include "formslot.h"

#include <algorithm>

int FormList::count() const
{
    settle();
    return static_cast<int>(m_loaded.size());
}

FormSlotBase *FormList::at(int position) const
{
    if (position < 0 || position >= count())
        return nullptr;
    return m_loaded[static_cast<std::size_t>(position)];
}

std::string FormList::names() const
{
    settle();
    std::string names;
    for (const FormSlotBase *slot : m_loaded) {
        if (!names.empty())
            names += ' ';
        names += slot->name();
    }
    return names;
}

void FormList::defer(std::function<void()> load, std::vector<FormSlotBase *> windows)
{
    settle();
    m_deferred = std::move(load);
    m_deferredWindows = std::move(windows);
    for (FormSlotBase *window : m_deferredWindows)
        window->m_deferred = true;
}

void FormList::settle() const
{
    if (!m_deferred)
        return;
    // Taken first: whatever the load reads or loads finds nothing put off any more.
    const std::function<void()> load = std::move(m_deferred);
    m_deferred = nullptr;
    for (FormSlotBase *window : m_deferredWindows)
        window->m_deferred = false;
    m_deferredWindows.clear();
    load();
}

FormSlotBase::FormSlotBase(FormList &forms, std::string name)
    : m_forms(forms), m_name(std::move(name))
{
}

FormSlotBase::~FormSlotBase()
{
    // A load put off that would reach this window will not run: the program is ending.
    if (m_deferred) {
        m_forms.m_deferred = nullptr;
        for (FormSlotBase *window : m_forms.m_deferredWindows)
            window->m_deferred = false;
        m_forms.m_deferredWindows.clear();
    }
    // The process is ending: the window goes without its Unload handler, which may
    // reach objects that are already gone.
    if (m_form) {
        auto &loaded = m_forms.m_loaded;
        loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
        Form *form = m_form;
        m_form = nullptr;
        form->destroyNow();
    }
}

void FormSlotBase::load()
{
    if (m_form)
        return;
    // A window loaded now comes after those whose load was put off.
    m_forms.settle();
    if (m_form)
        return;
    m_form = createForm();
    m_form->m_unloadRequest = [this] { unload(); };
    // A window is in the list while its Load handler runs, so a load that loads another
    // window keeps the loading order.
    m_forms.m_loaded.push_back(this);
    runLoadHandler();
}

void FormSlotBase::show()
{
    load();
    m_form->showForm();
}

void FormSlotBase::unload()
{
    settled();
    if (!m_form || m_unloading)
        return;
    // What an Unload handler reads, and the window that goes, are those of the list as
    // the put-off load leaves it.
    m_forms.settle();
    m_unloading = true;
    runUnloadHandler();
    auto &loaded = m_forms.m_loaded;
    loaded.erase(std::remove(loaded.begin(), loaded.end(), this), loaded.end());
    Form *form = m_form;
    m_form = nullptr;
    forget();
    form->m_unloadRequest = nullptr;
    form->dispose();
    m_unloading = false;
}
