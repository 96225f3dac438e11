#pragma once

#include "Tivani/EventList/EventListSummary.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QWidget>

#include <vector>

namespace orvo::app {

// The strip above the event list: up to three blocks (overdue, all day, the day's agenda), each
// a thin bar per calendar colour and a "title: count" label. Hidden when switched off or when
// every count is 0.
class EventListSummaryView : public QWidget {
    Q_OBJECT

public:
    EventListSummaryView(const platform::rx::Observable<EventListSummary>& summary,
                         const platform::rx::Observable<bool>& showSummary,
                         const platform::rx::Observable<double>& scaling,
                         QWidget* parent = nullptr);

    // The labels shown now, in order: for tests and screen readers.
    QStringList labels() const;

    // As wide as its widest block: blocks that do not fit beside each other go on a new line
    // instead of widening the popover.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void draw(const EventListSummary& summary, bool show);
    // The blocks line by line at a width, each line as many as fit beside each other.
    std::vector<std::vector<QWidget*>> lines(int width) const;
    void placeBlocks();

    platform::rx::Observable<double> scaling_;
    std::vector<QWidget*> blocks_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
