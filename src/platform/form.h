// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// A window of the program as its lifecycle sees it: it can be shown, tell whether it is
// visible, and be disposed of once unloaded. The controls a window holds are declared by
// the interface each window adds on top (the Options dialog's fields, the key colours).
class Form
{
public:
    virtual ~Form() = default;

    virtual void showForm() = 0;
    virtual bool isFormVisible() const = 0;

    // Called once the window has been unloaded. Qt windows override it to hide and delete
    // later, because an unload often starts inside one of the window's own handlers.
    virtual void dispose() { delete this; }

    // Destroys the window at once, at the end of the process, outside any of its handlers.
    virtual void destroyNow() { delete this; }

    // A close box, an OK or an Annulla asks the lifecycle to unload this window.
    void requestUnload()
    {
        if (m_unloadRequest)
            m_unloadRequest();
    }

private:
    friend class FormSlotBase;
    std::function<void()> m_unloadRequest;
};
