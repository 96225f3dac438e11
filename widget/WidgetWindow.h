#pragma once

#include "widget/WidgetRecord.h"
#include "widget/WidgetSurface.h"

#include <QWidget>

class QMenu;

namespace orvo::widget {

// One widget on the desktop: a frameless, rounded window that takes clicks but never the
// keyboard, kept below other windows. Its place is kept per screen and clamped into the
// screen's free area; where the compositor places windows itself (native Wayland) it is moved
// by dragging.
class WidgetWindow : public QWidget {
    Q_OBJECT
public:
    explicit WidgetWindow(WidgetRecord record, QWidget* parent = nullptr);

    const WidgetRecord& record() const { return record_; }
    void setRecord(WidgetRecord record);
    WidgetSurface* surface() const { return surface_; }
    void setDrawing(WidgetDrawing drawing);

    // The record's position clamped into the screen it names (or the primary one).
    static QPoint placement(const WidgetRecord& record, QSize size);
    // Where a widget that was never moved stands on the screen it names (or the primary one).
    static QPoint defaultPosition(const QString& screen);

Q_SIGNALS:
    void agendaRequested();
    void linkActivated(const QUrl& url);
    void editRequested(const QString& id);
    void familyRequested(const QString& id, WidgetFamily family);
    void addRequested();
    void removeRequested(const QString& id);
    void moved(const QString& id, const QString& screen, const QPoint& position);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    void showMenu(const QPoint& at);
    void startMove(const QPoint& globalPress);

    WidgetRecord record_;
    WidgetSurface* surface_;
};

} // namespace orvo::widget
