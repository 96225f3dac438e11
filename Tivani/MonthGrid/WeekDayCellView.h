#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QWidget>

namespace orvo::app {

class Label;

// A weekday letter above a column of the month grid.
class WeekDayCellView final : public QWidget {
    Q_OBJECT
public:
    WeekDayCellView(const platform::rx::Observable<QString>& weekDay,
                    const platform::rx::Observable<double>& scaling, QWidget* parent = nullptr);

    QString text() const;

private:
    platform::rx::DisposeBag disposeBag_;
    Label* label_;
};

} // namespace orvo::app
