// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldaccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

// Answers accessibility queries and edits by going to the live line edit on each call, so no copy
// of the text is kept that could go stale. A client gets the reading or the editing side through
// interface_cast, then works with offsets counted from 0, the end one exclusive. The boundary
// queries first pass hidesText, then resolved, and leave the splitting of the text to the
// toolkit's default code. Edits build the whole new string and set it on the widget, which must
// still exist at every such call.
FieldAccessible::FieldAccessible(QLineEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
    // An object connected to one of these signals counts as controlled by the field.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit *FieldAccessible::field() const
{
    return static_cast<QLineEdit *>(widget());
}

void *FieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The casts matter: with several base classes each interface sits at its own address inside
    // the object, and the caller turns the void pointer straight back into the interface it asked
    // for.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString FieldAccessible::text(QAccessible::Text t) const
{
    QString text;
    // A password shows as one asterisk per character, so its length is told but not its text; a
    // NoEcho field leaves the string empty and gets the base class's answer.
    if (t == QAccessible::Value) {
        if (field()->echoMode() == QLineEdit::Normal)
            text = field()->text();
        else if (field()->echoMode() != QLineEdit::NoEcho)
            text = QString(field()->text().size(), QLatin1Char('*'));
    }
    if (text.isEmpty())
        text = QAccessibleWidget::text(t);
    // The placeholder serves only when the base class has no description to give.
    if (text.isEmpty() && t == QAccessible::Description)
        text = field()->placeholderText();
    return text;
}

void FieldAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    field()->setText(text);
}

QAccessible::State FieldAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    if (field()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    return state;
}

void FieldAccessible::addSelection(int startOffset, int endOffset)
{
    // The field has a single selection, so adding one replaces whatever was selected.
    setSelection(0, startOffset, endOffset);
}

QString FieldAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // The field's text has one look throughout: one run, from its start to its end.
    (void)offset;
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

int FieldAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

QRect FieldAccessible::characterRect(int offset) const
{
    // Measured on what is drawn, not on what was typed: in a password field the two differ in
    // width.
    const QString shown = field()->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    // The field draws its text inside its contents, less its text margins and the toolkit's
    // own two pixels a side, placed there by its alignment (the clock's fields centre it).
    constexpr int ToolkitMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(field());
    const QMargins margins = field()->textMargins();
    const QRect contents = field()
                               ->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field())
                               .adjusted(margins.left() + ToolkitMargin, margins.top(),
                                         -margins.right() - ToolkitMargin, -margins.bottom());
    const QFontMetrics metrics(field()->font());
    // With contents 100 pixels wide and centred text 40 wide, the line starts 30 pixels in; the
    // character's left edge is then that start plus the width of the text before it.
    const QRect line
        = QStyle::alignedRect(field()->layoutDirection(), field()->alignment(),
                              QSize(metrics.horizontalAdvance(shown), contents.height()), contents);
    const QRect rect(line.left() + metrics.horizontalAdvance(shown.left(offset)), line.top(),
                     metrics.horizontalAdvance(shown.at(offset)), line.height());
    return QRect(field()->mapToGlobal(rect.topLeft()), rect.size());
}

int FieldAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

int FieldAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = field()->mapFromGlobal(point);
    // A point outside the field gives -1, since cursorPositionAt would otherwise return the
    // nearest position.
    return field()->rect().contains(local) ? field()->cursorPositionAt(local) : -1;
}

void FieldAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // With nothing selected, or an index other than 0, both offsets stay 0.
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + int(field()->selectedText().size());
}

QString FieldAccessible::text(int startOffset, int endOffset) const
{
    // A reversed range must stop here: offsets 3 and 2 would give mid a length of -1, which means
    // everything up to the end.
    if (startOffset > endOffset)
        return QString();
    if (field()->echoMode() != QLineEdit::Normal)
        return QString();
    return field()->text().mid(startOffset, endOffset - startOffset);
}

QString FieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int *startOffset, int *endOffset) const
{
    if (hidesText(startOffset, endOffset))
        return QString();
    return QAccessibleTextInterface::textBeforeOffset(resolved(offset), boundaryType, startOffset,
                                                      endOffset);
}

QString FieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int *startOffset, int *endOffset) const
{
    if (hidesText(startOffset, endOffset))
        return QString();
    return QAccessibleTextInterface::textAfterOffset(resolved(offset), boundaryType, startOffset,
                                                     endOffset);
}

QString FieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int *startOffset, int *endOffset) const
{
    if (hidesText(startOffset, endOffset))
        return QString();
    return QAccessibleTextInterface::textAtOffset(resolved(offset), boundaryType, startOffset,
                                                  endOffset);
}

void FieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void FieldAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The widget takes a start and a length: offsets 2 and 5 select 3 characters and leave the
    // cursor at 5.
    field()->setSelection(startOffset, endOffset - startOffset);
}

int FieldAccessible::characterCount() const
{
    return int(field()->text().size());
}

void FieldAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    (void)startIndex;
    // A line edit scrolls to keep its cursor visible, so moving the cursor is what brings the end
    // of the substring into view.
    field()->setCursorPosition(endIndex);
}

void FieldAccessible::deleteText(int startOffset, int endOffset)
{
    // Setting the text anew also clears the selection and the undo history and puts the cursor at
    // the end; the same holds for inserting and replacing.
    field()->setText(field()->text().remove(startOffset, endOffset - startOffset));
}

void FieldAccessible::insertText(int offset, const QString &text)
{
    field()->setText(field()->text().insert(offset, text));
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
}

// When it returns true the offsets are already set to -1 and the caller returns at once; when
// false they are untouched, left for the toolkit's code to fill.
bool FieldAccessible::hidesText(int *startOffset, int *endOffset) const
{
    if (field()->echoMode() == QLineEdit::Normal)
        return false;
    *startOffset = *endOffset = -1;
    return true;
}

int FieldAccessible::resolved(int offset) const
{
    // With the cursor at 4, -2 becomes 4; other values, -1 included, pass through unchanged.
    return offset == -2 ? cursorPosition() : offset;
}
