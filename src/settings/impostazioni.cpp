// SPDX-License-Identifier: GPL-3.0-or-later
#include "impostazioni.h"

#include "app/velantoapp.h"
#include "platform/qt/formwindow.h"
#include "platform/qt/geometry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

// Builds the options window's text fields, radio buttons and check box, and gives access to them
// through plain strings, indices and integers instead of Qt types. The constructor creates every
// control with the window as parent, so the accessors can rely on them and the window deletes
// them. Showing and disposing are handed to FormWindow.
Impostazioni::Impostazioni(VelantoApp &app) : m_app(app)
{
    setObjectName(QStringLiteral("Impostazioni"));
    setWindowTitle(QStringLiteral("Opzioni"));
    for (int i = 0; i < FieldCount; ++i) {
        m_fields[static_cast<std::size_t>(i)] = new QLineEdit(this);
        m_fields[static_cast<std::size_t>(i)]->setObjectName(controlName(QStringLiteral("Testo"), i));
    }
    for (int i = 0; i < OptionCount; ++i) {
        m_options[static_cast<std::size_t>(i)] = new QRadioButton(this);
        m_options[static_cast<std::size_t>(i)]->setObjectName(controlName(QStringLiteral("Opzione"), i));
    }
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("Controllo"));
}

// The index must be from 0 to FieldCount - 1; it goes straight into the array.
std::string Impostazioni::fieldText(int index) const
{
    return m_fields[static_cast<std::size_t>(index)]->text().toStdString();
}

void Impostazioni::setFieldText(int index, const std::string &text)
{
    m_fields[static_cast<std::size_t>(index)]->setText(QString::fromStdString(text));
}

bool Impostazioni::isOptionSelected(int index) const
{
    return m_options[static_cast<std::size_t>(index)]->isChecked();
}

// Radio buttons with the same parent are exclusive by default, so checking one clears the one
// chosen before.
void Impostazioni::selectOption(int index)
{
    m_options[static_cast<std::size_t>(index)]->setChecked(true);
}

int Impostazioni::checkValue() const
{
    return m_check->isChecked() ? 1 : 0;
}

// Any value but zero checks the box, so a 2 written here reads back as 1.
void Impostazioni::setCheckValue(int value)
{
    m_check->setChecked(value != 0);
}

void Impostazioni::showForm()
{
    FormWindow::show(this);
}

bool Impostazioni::isFormVisible() const
{
    return isVisible();
}

void Impostazioni::dispose()
{
    FormWindow::dispose(this);
}
