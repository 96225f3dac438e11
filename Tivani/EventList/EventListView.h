#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace orvo::app {

class EventListViewModel;
class EventViewModel;

// The rows of an event list model stacked top to bottom: section labels between two lines, gap
// rows and event rows, all replaced whenever the model sends a new list. Hidden while the list
// is empty. Clicks and right-clicks on rows are passed on to the owner.
class EventListView : public QWidget {
    Q_OBJECT

public:
    // The popover passes margins 4 left, right and bottom; the next-event list 4 left and right.
    EventListView(std::shared_ptr<EventListViewModel> viewModel, QMargins padding,
                  const platform::rx::Observable<double>& scaling, QWidget* parent = nullptr);
    ~EventListView() override;

    // The frame of a row in this view, laid out first; none for an index outside the rows.
    std::optional<QRect> childRect(int index);

Q_SIGNALS:
    void rowClicked(const std::shared_ptr<EventViewModel>& row);
    void rowContextMenu(const std::shared_ptr<EventViewModel>& row, QPoint globalPosition);

private:
    void showItems(const std::vector<struct EventListItem>& items);
    QWidget* sectionView(const QString& title);

    std::shared_ptr<EventListViewModel> viewModel_;
    platform::rx::Observable<double> scaling_;
    QVBoxLayout* content_ = nullptr;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
