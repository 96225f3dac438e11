#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;

namespace orvo::app {

class EventIntervalViewModel;
class Label;

// A gap row: a vertical ellipsis and the free time until the next event, at half opacity once
// the gap is over. Its text ticks every second without changing the list's layout.
class EventIntervalView : public QWidget {
    Q_OBJECT

public:
    EventIntervalView(const std::shared_ptr<EventIntervalViewModel>& viewModel,
                      const platform::rx::Observable<double>& scaling, QWidget* parent = nullptr);

    QString text() const;
    bool isFaded() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    Label* icon_ = nullptr;
    Label* text_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
