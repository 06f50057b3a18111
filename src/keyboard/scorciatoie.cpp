// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorciatoie.h"

#include "app/velantoapp.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/labelcontrol.h"

// Builds the labels for the keys and the two selectors, then answers ShortcutsForm straight from
// them, so a colour or caption lives only in its label. Each label is a child of this window,
// which deletes it. No colour is set here: callers paint the keys afterwards. Showing and
// disposing are handed to FormWindow.
Scorciatoie::Scorciatoie(VelantoApp &app) : m_app(app)
{
    setObjectName(QStringLiteral("Scorciatoie"));
    setWindowTitle(QStringLiteral("Scorciatoie"));
    for (int i = 0; i < KeyCount; ++i)
        m_keys[static_cast<std::size_t>(i)] = new LabelControl(this, QStringLiteral("Tasto"), i);
    for (int i = 0; i < 2; ++i)
        m_selectors[static_cast<std::size_t>(i)] = new LabelControl(this, QStringLiteral("Colore"), i);
}

OleColor Scorciatoie::keyBackColor(int index) const
{
    // The index is not checked: it must lie in 0 to 61.
    return m_keys[static_cast<std::size_t>(index)]->backColor();
}

void Scorciatoie::setKeyBackColor(int index, OleColor color)
{
    m_keys[static_cast<std::size_t>(index)]->setBackColor(color);
}

std::string Scorciatoie::selectorCaption(int index) const
{
    return m_selectors[static_cast<std::size_t>(index)]->caption().toStdString();
}

void Scorciatoie::setSelectorCaption(int index, const std::string &caption)
{
    // Captions cross this interface as UTF-8 in both directions.
    m_selectors[static_cast<std::size_t>(index)]->setCaption(QString::fromStdString(caption));
}

void Scorciatoie::showForm()
{
    FormWindow::show(this);
}

bool Scorciatoie::isFormVisible() const
{
    return isVisible();
}

void Scorciatoie::dispose()
{
    FormWindow::dispose(this);
}
