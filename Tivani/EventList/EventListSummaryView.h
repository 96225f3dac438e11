#pragma once

#include "Tivani/EventList/EventListSummary.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QWidget>

class QHBoxLayout;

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

private:
    void draw(const EventListSummary& summary, bool show);

    platform::rx::Observable<double> scaling_;
    QHBoxLayout* content_ = nullptr;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
