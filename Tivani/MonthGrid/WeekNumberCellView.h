#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QWidget>

namespace orvo::app {

class Label;

// The week number left of a row of the month grid.
class WeekNumberCellView final : public QWidget {
    Q_OBJECT
public:
    WeekNumberCellView(const platform::rx::Observable<int>& weekNumber,
                       const platform::rx::Observable<double>& scaling, QWidget* parent = nullptr);

    QString text() const;

private:
    platform::rx::DisposeBag disposeBag_;
    Label* label_;
};

} // namespace orvo::app
