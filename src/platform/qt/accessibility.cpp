// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessibility.h"

#include "platform/qt/fieldaccessible.h"
#include "platform/qt/labelcontrol.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {

const char *const RoleMark = "velantoAccessibleRole";
const char *const HiddenMark = "velantoAccessibleHidden";
const char *const PressMark = "velantoAccessiblePress";
const char *const CheckedMark = "velantoAccessibleChecked";

bool marked(const QObject *object)
{
    return object->property(RoleMark).isValid() || object->property(HiddenMark).isValid()
        || object->property(PressMark).isValid() || object->property(CheckedMark).isValid();
}

bool hiddenFromTree(const QWidget *widget)
{
    return widget->property(HiddenMark).toBool();
}

// The children a screen reader meets: what the toolkit lists, less the hidden ones.
QList<QWidget *> reachableChildren(const QWidget *widget)
{
    QList<QWidget *> children;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow() && !qobject_cast<QMenu *>(child) && !hiddenFromTree(child))
            children.append(child);
    }
    return children;
}

class MarkedWidget : public QAccessibleWidget
{
public:
    explicit MarkedWidget(QWidget *widget) : QAccessibleWidget(widget, defaultRole(widget)) { }

    QAccessible::Role role() const override
    {
        const QVariant role = widget()->property(RoleMark);
        return role.isValid() ? static_cast<QAccessible::Role>(role.toInt())
                              : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            if (auto *label = qobject_cast<QLabel *>(widget()))
                text = label->text();
            else if (widget()->isWindow())
                text = widget()->windowTitle();
        }
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const QVariant checked = widget()->property(CheckedMark);
        if (checked.isValid()) {
            state.checkable = true;
            state.checked = checked.toBool();
        }
        if (hiddenFromTree(widget()))
            state.invisible = true;
        return state;
    }

    int childCount() const override { return int(reachableChildren(widget()).size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = reachableChildren(widget());
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(reachableChildren(widget()).indexOf(qobject_cast<QWidget *>(child->object())));
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto relations = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            if (auto *label = qobject_cast<QLabel *>(widget()); label && label->buddy())
                relations.append(
                    {QAccessible::queryAccessibleInterface(label->buddy()), QAccessible::Labelled});
        }
        return relations;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && pressable()) {
            static_cast<LabelControl *>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    static QAccessible::Role defaultRole(const QWidget *widget)
    {
        return qobject_cast<const QLabel *>(widget) ? QAccessible::StaticText : QAccessible::Client;
    }

    bool pressable() const
    {
        return widget()->property(PressMark).toBool() && qobject_cast<LabelControl *>(widget());
    }
};

// The application as a screen reader sees it: its shown windows only. A reader that met a
// dialog while it was built hidden would keep it as "not visible" once shown, and read
// nothing of it; meeting it only when it shows, it reads it as it is.
class ShownWindowsApplication : public QAccessibleApplication
{
public:
    static QList<QAccessibleInterface *> shownWindows()
    {
        QList<QAccessibleInterface *> shown;
        QAccessibleApplication all;
        for (int i = 0; i < all.childCount(); ++i) {
            QAccessibleInterface *window = all.child(i);
            const auto *widget = window ? qobject_cast<QWidget *>(window->object()) : nullptr;
            if (window && (!widget || widget->isVisible()))
                shown.append(window);
        }
        return shown;
    }

    int childCount() const override { return int(shownWindows().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const auto shown = shownWindows();
        return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(shownWindows().indexOf(const_cast<QAccessibleInterface *>(child)));
    }
};

QAccessibleInterface *markedWidgetFactory(const QString &, QObject *object)
{
    if (object == qApp)
        return new ShownWindowsApplication;
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && marked(widget))
        return new MarkedWidget(widget);
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        return new FieldAccessible(field);
    return nullptr;
}

// A mark set after the toolkit made its own interface (a widget being built may be asked
// for it) takes effect when that interface is made again, now through the factory.
void remark(QWidget *widget, const char *mark, const QVariant &value)
{
    widget->setProperty(mark, value);
    QAccessibleInterface *existing = QAccessible::queryAccessibleInterface(widget);
    if (existing && !dynamic_cast<MarkedWidget *>(existing))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

// What a window does while it is hidden (a dialog loaded hidden fills its fields, a dialog
// disposed of lets go of its controls) is no news for a screen reader: a reader swamped
// by such events drops some of its own choosing, the announcement of a flag among them.
// Only the comings and goings of objects pass; the window tells its controls when shown.
bool newsForReader(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
    case QAccessible::ObjectDestroyed:
        return true;
    default:
        break;
    }
    const auto *widget = qobject_cast<QWidget *>(event->object());
    return !widget || widget->window()->isVisible();
}

// A field given the focus by Tab selects its text before the toolkit tells of the focus:
// a reader would say the value ("0 selezionato") before the field's name, and the field
// left behind that its text is no longer selected. The selection of a field is news only
// once the field has been told as focused, and while it keeps the focus.
const QObject *toldFocused = nullptr;

bool selectionNews(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus) {
        toldFocused = event->object();
        return true;
    }
    if (event->type() != QAccessible::TextSelectionChanged)
        return true;
    const auto *field = qobject_cast<QLineEdit *>(event->object());
    return !field || (field->hasFocus() && field == toldFocused);
}

QAccessible::UpdateHandler toolkitHandler = nullptr;

void forward(QAccessibleEvent *event);

void filterUpdates(QAccessibleEvent *event)
{
    if (!newsForReader(event) || !selectionNews(event))
        return;
    forward(event);
}

// The toolkit's own handling, which this one stands in front of.
void forward(QAccessibleEvent *event)
{
    if (toolkitHandler) {
        toolkitHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filterUpdates);
}

} // namespace

namespace Accessibility {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(markedWidgetFactory);
        // The application's interface may have been made before the factory was there.
        if (QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
            application && !dynamic_cast<ShownWindowsApplication *>(application))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(application));
        toolkitHandler = QAccessible::installUpdateHandler(filterUpdates);
        return true;
    }();
    (void)installed;
}

void setRole(QWidget *widget, QAccessible::Role role)
{
    remark(widget, RoleMark, int(role));
}

void hideFromTree(QWidget *widget)
{
    remark(widget, HiddenMark, true);
    // The parent lists its children through the factory's interface, which leaves it out.
    if (QWidget *parent = widget->parentWidget(); parent && !marked(parent))
        remark(parent, HiddenMark, false);
}

void setPressable(QWidget *label)
{
    remark(label, PressMark, true);
}

void setChecked(QWidget *widget, bool checked)
{
    const bool was = widget->property(CheckedMark).toBool();
    remark(widget, CheckedMark, checked);
    if (was != checked && QAccessible::isActive()) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace Accessibility
