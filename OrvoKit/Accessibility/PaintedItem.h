#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <functional>

namespace orvo::kit {

// One thing a view paints that a reader must find and press as if it were a widget: an event
// block, a day cell, a list row.
struct PaintedItem {
    // In the source's item coordinates (`PaintedItemSource::itemOrigin` places them).
    QRect rect;
    QAccessible::Role role = QAccessible::Button;
    QString name;
    QString description;
    // States beyond the ones the view works out (selected; offscreen for an item scrolled out
    // of a clipped band inside the host).
    QAccessible::State state;
    // What a click on the item does; none for an item that is only read, such as a heading.
    std::function<void()> press;
};

} // namespace orvo::kit
