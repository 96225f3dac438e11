#pragma once

#include "widget/WidgetDrawing.h"

#include "OrvoKit/Accessibility/PaintedItemSource.h"

#include <QPoint>
#include <QUrl>
#include <QWidget>

namespace orvo::widget {

// Paints one widget's drawing and tells what a click means: a link's own address, or the
// agenda window anywhere else. A press that moves further than a click asks to move the
// widget instead, so a drag never opens anything. Accessibility reads the drawing's rows and
// links as items whose press is that click.
class WidgetSurface : public QWidget, public kit::PaintedItemSource {
    Q_OBJECT
public:
    explicit WidgetSurface(QWidget* parent = nullptr);

    void setDrawing(WidgetDrawing drawing);
    const WidgetDrawing& drawing() const { return drawing_; }
    // Rounded corners need a compositor; without one the window is square and opaque.
    void setRounded(bool rounded);

    QSize sizeHint() const override;
    std::vector<kit::PaintedItem> paintedItems() override;

Q_SIGNALS:
    void agendaRequested();
    void linkActivated(const QUrl& url);
    void moveRequested(const QPoint& globalPressPosition);
    void menuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    WidgetDrawing drawing_;
    bool rounded_ = true;
    std::optional<QPoint> pressedAt_;
};

} // namespace orvo::widget
