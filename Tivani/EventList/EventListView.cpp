#include "Tivani/EventList/EventListView.h"

#include "Tivani/EventList/EventIntervalView.h"
#include "Tivani/EventList/EventListItem.h"
#include "Tivani/EventList/EventListSectionView.h"
#include "Tivani/EventList/EventListViewModel.h"
#include "Tivani/EventList/EventView.h"
#include "platform/rx/ObserveOnMainNow.h"

#include <QHash>
#include <QVBoxLayout>

#include <algorithm>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

// The widgets of the list before a rebuild, by kind, taken out as the new list uses them.
struct Leftovers {
    QHash<QString, std::vector<EventView*>> eventsById;
    std::vector<EventIntervalView*> gaps;
    std::vector<EventListSectionView*> sections;

    // A row that shows the same event, else none.
    EventView* sameEvent(const EventViewModel& model) {
        auto found = eventsById.find(model.event().id);
        if (found == eventsById.end())
            return nullptr;
        auto& views = found.value();
        const auto same = std::find_if(views.begin(), views.end(), [&model](EventView* view) {
            return view->viewModel()->source() == model.source() &&
                   view->viewModel()->event() == model.event();
        });
        if (same == views.end())
            return nullptr;
        EventView* view = *same;
        views.erase(same);
        return view;
    }

    // The given row when it is not used yet, else none.
    EventView* event(EventView* view) {
        auto found = eventsById.find(view->viewModel()->event().id);
        if (found == eventsById.end())
            return nullptr;
        auto& views = found.value();
        const auto at = std::find(views.begin(), views.end(), view);
        if (at == views.end())
            return nullptr;
        views.erase(at);
        return view;
    }

    // Any row not used yet, else none.
    EventView* anyEvent() {
        for (auto views = eventsById.begin(); views != eventsById.end();) {
            if (views.value().empty()) {
                views = eventsById.erase(views);
                continue;
            }
            EventView* view = views.value().back();
            views.value().pop_back();
            return view;
        }
        return nullptr;
    }

    // `preferred` when it is among `views`, else the first of them; none when they are all used.
    template <typename T> static T* take(std::vector<T*>& views, QWidget* preferred) {
        if (views.empty())
            return nullptr;
        auto at = std::find(views.begin(), views.end(), preferred);
        if (at == views.end())
            at = views.begin();
        T* view = *at;
        views.erase(at);
        return view;
    }

    std::vector<QWidget*> unused() const {
        std::vector<QWidget*> widgets(gaps.begin(), gaps.end());
        widgets.insert(widgets.end(), sections.begin(), sections.end());
        for (const auto& views : eventsById)
            widgets.insert(widgets.end(), views.begin(), views.end());
        return widgets;
    }
};

} // namespace

EventListView::EventListView(std::shared_ptr<EventListViewModel> viewModel, QMargins padding,
                             const rx::Observable<double>& scaling, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)) {
    content_ = new QVBoxLayout(this);
    content_->setContentsMargins(padding);
    content_->setSpacing(2);
    // Not on screen until shown: the first rows read the time once and wait.
    viewModel_->setShown(false);
    disposeBag_.insert((scaling | rx::observeOnMainNow()).subscribe([this](double factor) {
        applyScaling(factor);
    }));
    disposeBag_.insert(
        (viewModel_->items() | rx::observeOnMainNow())
            .subscribe([this](const std::vector<EventListItem>& items) { showItems(items); }));
}

EventListView::~EventListView() = default;

void EventListView::setDetailsOpener(DetailsOpener opener) {
    detailsOpener_ = std::move(opener);
}

// Sent to this view when it or a window holding it is shown or hidden, the popover's closing
// included.
void EventListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A scroll area that resizes the list while it is being shown (after Qt handed it the
    // size it had while hidden) leaves that resize pending, and the rows laid out at the
    // hidden size: lay them out at the size the list shows with.
    if (content_->geometry() != contentsRect())
        content_->setGeometry(contentsRect());
    viewModel_->setShown(true);
}

void EventListView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    viewModel_->setShown(false);
}

void EventListView::applyScaling(double scaling) {
    scaling_ = scaling;
    for (QWidget* row : rows_) {
        if (auto* event = qobject_cast<EventView*>(row))
            event->setScaling(scaling);
        else if (auto* gap = qobject_cast<EventIntervalView*>(row))
            gap->setScaling(scaling);
        else
            static_cast<EventListSectionView*>(row)->setScaling(scaling);
    }
}

void EventListView::showItems(const std::vector<EventListItem>& items) {
    Leftovers leftovers;
    for (QWidget* row : rows_) {
        if (auto* event = qobject_cast<EventView*>(row))
            leftovers.eventsById[event->viewModel()->event().id].push_back(event);
        else if (auto* gap = qobject_cast<EventIntervalView*>(row))
            leftovers.gaps.push_back(gap);
        else
            leftovers.sections.push_back(static_cast<EventListSectionView*>(row));
    }

    // Rows showing an unchanged event keep their widgets first; the others take what is left.
    std::vector<QWidget*> next(items.size(), nullptr);
    for (std::size_t index = 0; index < items.size(); ++index) {
        const EventListItem& item = items[index];
        if (item.kind != EventListItem::Kind::event)
            continue;
        if (EventView* same = leftovers.sameEvent(*item.eventModel)) {
            same->setViewModel(item.eventModel);
            next[index] = same;
        }
    }
    // A widget given a new model takes, where it can, the place it had: when the list keeps its
    // shape (events changed, not added or removed) no row moves and nothing is laid out again.
    const auto previousAt = [this](std::size_t index) -> QWidget* {
        return index < rows_.size() ? rows_[index] : nullptr;
    };
    std::vector<QWidget*> made;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (next[index] != nullptr)
            continue;
        const EventListItem& item = items[index];
        QWidget* previous = previousAt(index);
        switch (item.kind) {
        case EventListItem::Kind::section:
            if (auto* section = Leftovers::take(leftovers.sections, previous)) {
                section->setTitle(item.sectionTitle);
                next[index] = section;
            } else {
                next[index] = new EventListSectionView(item.sectionTitle, scaling_, this);
                made.push_back(next[index]);
            }
            break;
        case EventListItem::Kind::interval:
            if (auto* gap = Leftovers::take(leftovers.gaps, previous)) {
                gap->setViewModel(item.intervalModel);
                next[index] = gap;
            } else {
                next[index] = new EventIntervalView(item.intervalModel, scaling_, this);
                made.push_back(next[index]);
            }
            break;
        case EventListItem::Kind::event: {
            auto* previousRow = qobject_cast<EventView*>(previous);
            EventView* reused = previousRow != nullptr ? leftovers.event(previousRow) : nullptr;
            if (reused == nullptr)
                reused = leftovers.anyEvent();
            if (reused != nullptr) {
                reused->setViewModel(item.eventModel);
                next[index] = reused;
            } else {
                auto* row = new EventView(item.eventModel, scaling_, this);
                connect(row, &EventView::clicked, this,
                        [this, row](const std::shared_ptr<EventViewModel>& model) {
                            openDetails(row, model);
                        });
                connect(row, &EventView::contextMenuRequested, this,
                        &EventListView::rowContextMenu);
                next[index] = row;
                made.push_back(row);
            }
            break;
        }
        }
    }

    // The same widgets in the same order keep their places: nothing is laid out for them.
    if (next != rows_) {
        while (QLayoutItem* old = content_->takeAt(0))
            delete old;
        for (QWidget* row : next)
            content_->addWidget(row);
    }
    // Rows left over may be handling the click that caused the rebuild: they go after this
    // turn.
    for (QWidget* unused : leftovers.unused()) {
        unused->hide();
        unused->deleteLater();
    }
    rows_ = std::move(next);
    // Shown at once, not on the next turn, so that the owner can measure rows right away.
    for (QWidget* row : made)
        row->show();
    // Showing a widget that shows already lays it out again: only a change is passed on.
    if (isHidden() != items.empty())
        setVisible(!items.empty());
}

void EventListView::openDetails(EventView* row, const std::shared_ptr<EventViewModel>& model) {
    Q_EMIT rowClicked(model);
    if (!detailsOpener_)
        return;
    row->holdClicksUntilGone(detailsOpener_(model, row), viewModel_->schedulers().main);
}

std::optional<QRect> EventListView::childRect(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size()))
        return std::nullopt;
    content_->activate();
    return rows_[static_cast<std::size_t>(index)]->geometry();
}

} // namespace orvo::app
