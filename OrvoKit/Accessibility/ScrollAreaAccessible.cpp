/*
 * Answers accessibility questions about plain scroll areas by building the list of shown children
 * anew for each question, so counts, indexes and hit tests follow what is on screen at that
 * moment. Once the factory is installed, Qt offers it objects by class name; it takes two names
 * and leaves the others to Qt. The child methods all read the one list from shownChildren, whose
 * order (viewport, horizontal bar, vertical bar, corner) is the index order.
 */
#include "OrvoKit/Accessibility/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace orvo::kit {
namespace {

// Only the classes Qt's own scroll area interface answers for; item views, text edits and
// the like keep theirs.
QAccessibleInterface* scrollAreaFactory(const QString& className, QObject* object) {
    // Qt asks with the object's own class name first and then with its base classes' names, so a
    // subclass without an interface of its own arrives here under its base's name.
    if (className != QLatin1String("QAbstractScrollArea") &&
        className != QLatin1String("QScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

// A scroll bar is listed by the container Qt keeps it in, as Qt's own interface lists it.
void addShownScrollBar(QWidgetList& children, const QScrollBar* bar) {
    // isVisible is also false while a parent is hidden, so a hidden scroll area lists no bars.
    if (bar && bar->isVisible() && bar->parentWidget())
        children.append(bar->parentWidget());
}

} // namespace

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client) {}

QAbstractScrollArea* ScrollAreaAccessible::area() const {
    return static_cast<QAbstractScrollArea*>(widget());
}

QWidgetList ScrollAreaAccessible::shownChildren() const {
    QWidgetList children;
    if (QWidget* viewport = area()->viewport())
        children.append(viewport);
    addShownScrollBar(children, area()->horizontalScrollBar());
    addShownScrollBar(children, area()->verticalScrollBar());
    if (QWidget* corner = area()->cornerWidget(); corner && corner->isVisible())
        children.append(corner);
    return children;
}

bool ScrollAreaAccessible::isValid() const {
    // The base check comes first: it fails once the widget is gone, and area() would then be null.
    return QAccessibleWidget::isValid() && area()->viewport() != nullptr;
}

int ScrollAreaAccessible::childCount() const {
    return static_cast<int>(shownChildren().size());
}

QAccessibleInterface* ScrollAreaAccessible::child(int index) const {
    const QWidgetList children = shownChildren();
    // With the viewport and one bar shown, 0 and 1 are valid; a 2 counted while both bars showed
    // gives null.
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || !child->object())
        return -1;
    // An object that is no widget casts to null, which the list never holds, so the answer is -1.
    return static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

QAccessibleInterface* ScrollAreaAccessible::childAt(int x, int y) const {
    // The point arrives in screen coordinates, while the children's geometry is relative to the
    // area.
    const QPoint point = area()->mapFromGlobal(QPoint(x, y));
    for (QWidget* child : shownChildren()) {
        if (child->geometry().contains(point))
            return QAccessible::queryAccessibleInterface(child);
    }
    return nullptr;
}

void ScrollAreaAccessible::install() {
    QAccessible::installFactory(scrollAreaFactory);
}

} // namespace orvo::kit
