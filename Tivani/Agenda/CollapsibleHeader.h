#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

namespace orvo::app {

// A heading that folds the list under it: the title, and a chevron pointing down while open
// and right while folded. A click flips `isExpanded`.
class CollapsibleHeader final : public QAbstractButton {
    Q_OBJECT
public:
    CollapsibleHeader(const QString& title, bool isExpanded, QWidget* parent = nullptr);

    bool isExpanded() const { return isExpanded_; }
    void setExpanded(bool expanded);
    QSize sizeHint() const override;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateTooltip();

    bool isExpanded_;
    // The chevron's turn: 90° while expanded, 0° while folded; eased over 0.2 s.
    double angle_;
    QVariantAnimation turn_;
};

} // namespace orvo::app
