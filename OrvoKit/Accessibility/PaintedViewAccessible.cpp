/*
 * Presents a widget that paints its items as a parent with one child per item, followed by its
 * real child widgets. The public questions call refresh() first, which compares generation numbers
 * with the source and fetches the items anew only after a change. Item interfaces are made on
 * demand, registered with Qt and remembered by id; they call back into itemAt(), itemRect() and
 * itemState(). An optional host item adds its own name, role, state and press to those of the
 * widget.
 */
#include "OrvoKit/Accessibility/PaintedViewAccessible.h"

#include "OrvoKit/Accessibility/PaintedItemAccessible.h"
#include "OrvoKit/Accessibility/PaintedItemSource.h"

#include <QWidget>

#include <bit>

namespace orvo::kit {

namespace {

// The states of both: the view's own and those its source adds. A state is one word of flags.
QAccessible::State merged(QAccessible::State base, QAccessible::State extra) {
    // Joining the bits can only add flags: a focusable widget with a selected host item is both,
    // and the source cannot clear what the widget reports. The cast compiles only while a state is
    // exactly as large as a quint64.
    return std::bit_cast<QAccessible::State>(std::bit_cast<quint64>(base) |
                                             std::bit_cast<quint64>(extra));
}

} // namespace

PaintedViewAccessible::PaintedViewAccessible(QWidget* host) : QAccessibleWidget(host) {}

PaintedViewAccessible::~PaintedViewAccessible() {
    // The item interfaces live in Qt's registry and point back to this object, so they have to go
    // before it does.
    dropChildren();
}

PaintedItemSource* PaintedViewAccessible::source() const {
    // Looked up at each call and not stored, so a source that has been destroyed is no longer
    // found.
    return PaintedItemSource::of(object());
}

bool PaintedViewAccessible::isCurrent() const {
    const PaintedItemSource* items = source();
    return items && items->generation() == generation_;
}

void PaintedViewAccessible::refresh() const {
    PaintedItemSource* items = source();
    // A source counts from 1 upwards, so 0 is free to mean that there is none.
    const std::uint64_t generation = items ? items->generation() : 0;
    if (generation == generation_)
        return;
    // The old interfaces go first, as their indexes belong to the list about to be replaced.
    dropChildren();
    generation_ = generation;
    items_ = items ? items->paintedItems() : std::vector<PaintedItem>{};
    hostItem_ = items ? items->hostItem() : std::nullopt;
    // One id per item, with 0 for an interface not made yet. child() relies on this list being as
    // long as items_.
    children_.assign(items_.size(), 0);
}

void PaintedViewAccessible::dropChildren() const {
    // A reader that still holds one of them learns it is gone; it asks again after the
    // change it was told of.
    for (QAccessible::Id id : children_) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
    children_.clear();
}

int PaintedViewAccessible::itemCount() const {
    refresh();
    return static_cast<int>(items_.size());
}

int PaintedViewAccessible::childCount() const {
    return itemCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* PaintedViewAccessible::child(int index) const {
    const int items = itemCount();
    if (index < 0)
        return nullptr;
    // Painted items come first. With 3 items and 2 child widgets, indexes 0 to 2 are items, and 3
    // and 4 become the base's 0 and 1.
    if (index >= items)
        return QAccessibleWidget::child(index - items);
    auto& id = children_[static_cast<std::size_t>(index)];
    // Made at the first request and registered, so later requests for the same index get the same
    // object until the items change. Qt's registry owns it from then on.
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new PaintedItemAccessible(const_cast<PaintedViewAccessible*>(this), index));
    return QAccessible::accessibleInterface(id);
}

int PaintedViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int items = itemCount();
    if (const auto* item = dynamic_cast<const PaintedItemAccessible*>(child)) {
        const int index = item->index();
        // The index alone proves little: the item must belong to this view, fit the present list
        // and be the very interface registered at that place.
        const bool ours = item->view() == this && index < items &&
                          children_[static_cast<std::size_t>(index)] ==
                              QAccessible::uniqueId(const_cast<PaintedItemAccessible*>(item));
        return ours ? index : -1;
    }
    const int widget = QAccessibleWidget::indexOfChild(child);
    // The reverse of child(): with 3 items, widget 1 is child 4. A failed search is kept apart,
    // since 3 - 1 would name the last painted item.
    return widget < 0 ? -1 : items + widget;
}

QAccessibleInterface* PaintedViewAccessible::childAt(int x, int y) const {
    // In screen coordinates, like the rectangles it is compared with.
    const QPoint point(x, y);
    // Child widgets are drawn over the painted items.
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface* widget = QAccessibleWidget::child(i);
        if (widget && widget->isValid() && !widget->state().invisible &&
            widget->rect().contains(point))
            return widget;
    }
    // Later items are drawn over earlier ones.
    for (int i = itemCount(); i-- > 0;) {
        // Items scrolled or clipped out of sight are passed over, so they cannot be hit through
        // whatever is shown at that point.
        if (!itemState(i).offscreen && itemRect(i).contains(point))
            return child(i);
    }
    return nullptr;
}

QString PaintedViewAccessible::text(QAccessible::Text type) const {
    refresh();
    if (hostItem_) {
        // An empty name or description in the host item falls through to what the widget itself
        // says.
        if (type == QAccessible::Name && !hostItem_->name.isEmpty())
            return hostItem_->name;
        if (type == QAccessible::Description && !hostItem_->description.isEmpty())
            return hostItem_->description;
    }
    return QAccessibleWidget::text(type);
}

QAccessible::Role PaintedViewAccessible::role() const {
    refresh();
    return hostItem_ ? hostItem_->role : QAccessibleWidget::role();
}

QAccessible::State PaintedViewAccessible::state() const {
    refresh();
    const QAccessible::State own = QAccessibleWidget::state();
    return hostItem_ ? merged(own, hostItem_->state) : own;
}

QStringList PaintedViewAccessible::actionNames() const {
    refresh();
    QStringList names = QAccessibleWidget::actionNames();
    // Press is put first, ahead of the actions the widget has anyway.
    if (hostItem_ && hostItem_->press)
        names.prepend(pressAction());
    return names;
}

void PaintedViewAccessible::doAction(const QString& action) {
    refresh();
    if (action == pressAction() && hostItem_ && hostItem_->press) {
        // A copy: the press may change the view, which makes its host item anew.
        const std::function<void()> press = hostItem_->press;
        press();
        return;
    }
    QAccessibleWidget::doAction(action);
}

const PaintedItem* PaintedViewAccessible::itemAt(int index) const {
    // Reads the list as last fetched, without a refresh, so that an item interface asking about
    // itself does not set off its own deletion. The pointer holds only until the next refresh.
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return &items_[static_cast<std::size_t>(index)];
}

QRect PaintedViewAccessible::itemRect(int index) const {
    const PaintedItem* item = itemAt(index);
    const PaintedItemSource* items = source();
    if (!item || !items)
        return {};
    // The origin is asked for each time because scrolling does not change the generation. An item
    // at y 400 with an origin of -300 lies at y 100 in the host, and from there it is mapped to
    // the screen.
    const QRect local = item->rect.translated(items->itemOrigin());
    return {widget()->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State PaintedViewAccessible::itemState(int index) const {
    const PaintedItem* item = itemAt(index);
    const PaintedItemSource* items = source();
    if (!item || !items)
        return {};
    QAccessible::State state = item->state;
    // Shown only where the host shows it: a scrolled view keeps its far items listed.
    const QRect local = item->rect.translated(items->itemOrigin());
    // The source's own flag is kept, for items clipped inside the host. Otherwise the position
    // decides: in a host 200 high, an item starting at y 250 is offscreen, while one that shows in
    // part is not.
    state.offscreen = state.offscreen || !widget()->rect().intersects(local);
    // Hiding the host hides its items too, whatever their own state says.
    state.invisible = state.invisible || !widget()->isVisible();
    return state;
}

} // namespace orvo::kit
