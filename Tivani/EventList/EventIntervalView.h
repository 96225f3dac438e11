#pragma once

#include "Tivani/EventList/RowText.h"
#include "platform/rx/DisposeBag.h"

#include <QWidget>

#include <memory>

namespace orvo::app {

class EventIntervalViewModel;

// A gap row: a vertical ellipsis and the free time until the next event, painted at half
// opacity once the gap is over. Its text ticks every second; a tick repaints the row and never
// lays out the list.
class EventIntervalView : public QWidget {
    Q_OBJECT

public:
    EventIntervalView(const std::shared_ptr<EventIntervalViewModel>& viewModel, double scaling,
                      QWidget* parent = nullptr);

    // Shows another gap in this widget.
    void setViewModel(const std::shared_ptr<EventIntervalViewModel>& viewModel);
    void setScaling(double scaling);

    QString text() const;
    bool isFaded() const { return faded_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    RowText icon_{RowText::Wrap::none};
    RowText text_{RowText::Wrap::none};
    bool faded_ = false;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
