#pragma once

#include <QAccessible>
#include <QAccessibleInterface>

namespace orvo::kit {

class PaintedViewAccessible;

// One painted item as accessibility sees it: its role, texts, place and state, and "Press",
// which does what a click on it does. Its view's interface makes and owns it.
class PaintedItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedItemAccessible(PaintedViewAccessible* view, int index);

    int index() const { return index_; }
    const PaintedViewAccessible* view() const { return view_; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    PaintedViewAccessible* view_;
    int index_;
};

} // namespace orvo::kit
