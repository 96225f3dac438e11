#pragma once

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace orvo::app {

class EventListViewModel;
class EventView;
class EventViewModel;
struct EventListItem;

// The rows of an event list model stacked top to bottom: section labels between two lines, gap
// rows and event rows. Each new list is shown in the row widgets of the one before where it
// can: a row showing the same event keeps its widget and its measured texts, other widgets are
// given new models, and only what is left over is made or deleted. Hidden while the list is
// empty. Clicks and right-clicks on rows are passed on to the owner. The view tells its model
// whether it is on screen, so that the rows' clocks run only while someone can see them.
class EventListView : public QWidget {
    Q_OBJECT

public:
    // Opens a row's details beside `anchor`; gives the object whose end closes the details
    // (the popover), or null when nothing opened.
    using DetailsOpener =
        std::function<QObject*(const std::shared_ptr<EventViewModel>& row, QWidget* anchor)>;

    // The popover passes margins 4 left, right and bottom; the next-event list 4 left and right.
    EventListView(std::shared_ptr<EventListViewModel> viewModel, QMargins padding,
                  const platform::rx::Observable<double>& scaling, QWidget* parent = nullptr);
    ~EventListView() override;

    // A click on a row opens its details through `opener`; the row takes no further click
    // until 300 ms after those details are gone.
    void setDetailsOpener(DetailsOpener opener);

    // The frame of a row in this view, laid out first; none for an index outside the rows.
    std::optional<QRect> childRect(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

Q_SIGNALS:
    void rowClicked(const std::shared_ptr<EventViewModel>& row);
    void rowContextMenu(const std::shared_ptr<EventViewModel>& row, QPoint globalPosition);

private:
    void showItems(const std::vector<EventListItem>& items);
    void applyScaling(double scaling);
    void openDetails(EventView* row, const std::shared_ptr<EventViewModel>& model);

    std::shared_ptr<EventListViewModel> viewModel_;
    double scaling_ = 1.0;
    QVBoxLayout* content_ = nullptr;
    std::vector<QWidget*> rows_;
    DetailsOpener detailsOpener_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
