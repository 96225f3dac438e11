#pragma once

#include "OrvoKit/Accessibility/PaintedItem.h"

#include <QAccessibleWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::kit {

class PaintedItemSource;

// What accessibility sees of a host of painted items: the widget, read as its host item when
// the source gives one, with one child per painted item ahead of its child widgets. Made by
// the factory `PaintedItemSource` installs; Qt's cache owns it, and it owns its items'
// interfaces.
class PaintedViewAccessible final : public QAccessibleWidget {
public:
    explicit PaintedViewAccessible(QWidget* host);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    // For the items' interfaces, which never make the items anew: a change reported since
    // they were made leaves them invalid until the next question to this interface.
    bool isCurrent() const;
    const PaintedItem* itemAt(int index) const;
    QRect itemRect(int index) const;
    QAccessible::State itemState(int index) const;

private:
    ~PaintedViewAccessible() override;
    PaintedItemSource* source() const;
    // Makes the items anew when the source reported a change since they were made.
    void refresh() const;
    void dropChildren() const;
    int itemCount() const;

    mutable std::vector<PaintedItem> items_;
    mutable std::optional<PaintedItem> hostItem_;
    mutable std::uint64_t generation_ = 0;
    // The items' interfaces by position, made when first asked for (0: not yet).
    mutable std::vector<QAccessible::Id> children_;
};

} // namespace orvo::kit
