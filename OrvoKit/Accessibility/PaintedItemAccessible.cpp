/*
 * Answers for one painted item with no data of its own beyond a view and an index. Every question
 * is passed to the view's interface, which holds the item list and works out place and state. Once
 * the view reports a change, the object counts as invalid until its view drops it.
 */
#include "OrvoKit/Accessibility/PaintedItemAccessible.h"

#include "OrvoKit/Accessibility/PaintedViewAccessible.h"

#include <functional>

namespace orvo::kit {

PaintedItemAccessible::PaintedItemAccessible(PaintedViewAccessible* view, int index)
    : view_(view), index_(index) {}

bool PaintedItemAccessible::isValid() const {
    // Three things can end an item: its host widget is gone, the view has reported a change since
    // the list was fetched, or the index is outside the list.
    return view_->isValid() && view_->isCurrent() && view_->itemAt(index_);
}

QObject* PaintedItemAccessible::object() const {
    // No QObject stands behind a painted item, so Qt can know it only by the id its view
    // registers.
    return nullptr;
}

QWindow* PaintedItemAccessible::window() const {
    return view_->window();
}

QAccessibleInterface* PaintedItemAccessible::parent() const {
    return view_;
}

QAccessibleInterface* PaintedItemAccessible::child(int) const {
    return nullptr;
}

int PaintedItemAccessible::childCount() const {
    return 0;
}

int PaintedItemAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* PaintedItemAccessible::childAt(int, int) const {
    return nullptr;
}

QString PaintedItemAccessible::text(QAccessible::Text type) const {
    // itemAt() gives null for an index outside the list, and the answer is then an empty text.
    const PaintedItem* item = view_->itemAt(index_);
    if (!item)
        return {};
    switch (type) {
    case QAccessible::Name:
        return item->name;
    case QAccessible::Description:
        return item->description;
    default:
        return {};
    }
}

void PaintedItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect PaintedItemAccessible::rect() const {
    return view_->itemRect(index_);
}

QAccessible::Role PaintedItemAccessible::role() const {
    const PaintedItem* item = view_->itemAt(index_);
    return item ? item->role : QAccessible::NoRole;
}

QAccessible::State PaintedItemAccessible::state() const {
    // An outdated item reports nothing but invalid, so a tool is not given the state of whatever
    // now has its index.
    if (!isValid()) {
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    return view_->itemState(index_);
}

void* PaintedItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The caller turns the void pointer straight back into an action interface, so it has to point
    // at that base and not at the start of the object, which has two bases.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList PaintedItemAccessible::actionNames() const {
    const PaintedItem* item = view_->itemAt(index_);
    // An item that is only read offers no action.
    if (!item || !item->press)
        return {};
    return {pressAction()};
}

void PaintedItemAccessible::doAction(const QString& action) {
    // isValid() also makes sure that itemAt() below does not return null.
    if (action != pressAction() || !isValid())
        return;
    // A copy, and nothing of this object touched after it runs: the press may change the
    // view, which makes its items, and their interfaces (this one too), anew.
    const std::function<void()> press = view_->itemAt(index_)->press;
    // An item without a press holds an empty function, and calling that would throw.
    if (press)
        press();
}

QStringList PaintedItemAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace orvo::kit
