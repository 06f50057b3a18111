// SPDX-License-Identifier: GPL-3.0-or-later
#include "formslot.h"

#include <algorithm>

FormSlotBase *FormList::at(int position) const
{
    if (position < 0 || position >= count())
        return nullptr;
    return m_loaded[static_cast<std::size_t>(position)];
}

std::string FormList::names() const
{
    std::string names;
    for (const FormSlotBase *slot : m_loaded) {
        if (!names.empty())
            names += ' ';
        names += slot->name();
    }
    return names;
}

FormSlotBase::FormSlotBase(FormList &forms, std::string name)
    : m_forms(forms), m_name(std::move(name))
{
}

FormSlotBase::~FormSlotBase()
{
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
    if (!m_form || m_unloading)
        return;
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
