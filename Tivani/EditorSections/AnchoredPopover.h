#pragma once

#include <QFrame>
#include <QPointer>

class QPainterPath;

namespace orvo::app {

// A popover on the desktop: a frameless window that hangs beside the widget it belongs to,
// on that widget's trailing side (the leading side when the screen has no room there), with
// an arrow pointing at the widget's middle. It closes on any click outside it and on Escape,
// and reports `closed` however it was closed; it deletes itself once closed. Its shape is a
// window mask, so it needs no compositor to show what lies around it.
class AnchoredPopover : public QFrame {
    Q_OBJECT

public:
    enum class ArrowSide { leading, trailing };

    static constexpr int arrowDepth = 8;
    static constexpr int arrowHalfWidth = 8;
    static constexpr int radius = 8;
    // Between the anchor's edge and the arrow's tip.
    static constexpr int gap = 2;

    // Takes `content`; the popover is a child window of `anchor`.
    AnchoredPopover(QWidget* content, QWidget* anchor);

    // Places the popover beside its anchor and shows it.
    void showBesideAnchor();

    ArrowSide arrowSide() const { return side_; }

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The side the arrow sits on and the height of its tip from the top; the width stays the
    // same whichever the side.
    void setArrow(ArrowSide side, int tipY);
    QPainterPath outline(const QRectF& bounds) const;
    void updateMask();

    QPointer<QWidget> anchor_;
    ArrowSide side_ = ArrowSide::leading;
    int tipY_ = 0;
};

} // namespace orvo::app
