#pragma once

#include "OrvoKit/Accessibility/PaintedItem.h"

#include <QPoint>

#include <cstdint>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace orvo::kit {

// A view that paints its items rather than making a widget of each, seen by accessibility
// as one widget (the host: the view, or a scroll area's viewport) with one child per item.
// The items are asked for only when accessibility asks, and kept until the view says they
// changed, so a view that no reader looks at pays one counter per change.
class PaintedItemSource {
public:
    explicit PaintedItemSource(QWidget* host);
    virtual ~PaintedItemSource();
    PaintedItemSource(const PaintedItemSource&) = delete;
    PaintedItemSource& operator=(const PaintedItemSource&) = delete;

    // The items in reading order.
    virtual std::vector<PaintedItem> paintedItems() { return {}; }
    // The host itself read as one item (role, texts, state and press; its rect is the
    // host's), for a widget that is one thing such as a day cell. None keeps the host a plain
    // container of its items.
    virtual std::optional<PaintedItem> hostItem() { return std::nullopt; }
    // Where the items' point (0, 0) lies in the host, asked at every question: a scrolled view
    // moves its items without making them anew.
    virtual QPoint itemOrigin() const { return {}; }

    QWidget* host() const { return host_; }
    // Grows at every change the view reports.
    std::uint64_t generation() const { return generation_; }
    // The source painting on `host`, or none.
    static PaintedItemSource* of(const QObject* host);

protected:
    // The items changed: they are made anew at the next question, and a reader that listens
    // hears of it.
    void itemsChanged();
    // The same for the host item's texts or selection.
    void hostItemChanged();

private:
    QWidget* host_;
    std::uint64_t generation_ = 1;
};

} // namespace orvo::kit
