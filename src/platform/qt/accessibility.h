// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>

class QWidget;

// What a screen reader is told of the clock's windows beyond what the toolkit says on its
// own. A window marks its controls while it builds them; one accessibility factory gives
// every marked widget an interface that honours the marks:
// - a role of its own (a window as a dialog, a label drawn as a button as a button),
// - kept out of the tree (decorative and internal labels, rules),
// - a press action on a label control that acts when clicked (it clicks it),
// - a checked state for a label that stands for a choice (a colour selector).
// A one-line field gets the toolkit's interface but for its text's attribute run (see
// fieldaccessible.h). Everything else keeps the toolkit's interface. A label's buddy is its
// labelled-by relation, as the toolkit has it. The application lists its shown windows only, and
// the events of controls in hidden windows stay in the program (see accessibility.cpp).
namespace Accessibility {

// Installs the factory; once per process, before the first window is built.
void install();

void setRole(QWidget *widget, QAccessible::Role role);
void hideFromTree(QWidget *widget);
void setPressable(QWidget *label);
void setChecked(QWidget *widget, bool checked);

} // namespace Accessibility
