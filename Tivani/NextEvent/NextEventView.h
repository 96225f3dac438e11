#pragma once

#include "Tivani/NextEvent/EventFullScreenViewModel.h"

#include "RoridoDizi/Calendars/CalendarColor.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Unit.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvo::app {

class Label;
class NextEventViewModel;

// The countdown item's face: a rounded box with a thin colour bar, the title and the countdown.
// It is never shown in a window: the host draws it into the tray item's image each time
// `viewUpdated` fires, and shows or hides the tray item itself. The view never shows itself,
// for a widget without a parent that is shown becomes a top-level window of its own. It also
// presents the model's full-screen alerts. The model must outlive the view.
class NextEventView final : public QWidget {
    Q_OBJECT

public:
    // Shows one alert and returns what closes it; the application's presenter unless a test
    // gives its own.
    using AlertPresenter =
        std::function<platform::rx::Disposable(std::shared_ptr<EventFullScreenViewModel>)>;

    // `scheduler` runs the 50 ms debounce (the main-thread scheduler when none is given).
    explicit NextEventView(NextEventViewModel& viewModel, AlertPresenter presentAlert = {},
                           platform::rx::SchedulerPtr scheduler = nullptr,
                           QWidget* parent = nullptr);
    ~NextEventView() override;

    // Once on subscription, then 50 ms after the last of each burst of changes.
    platform::rx::Observable<platform::rx::Unit> viewUpdated() const { return viewUpdated_; }

    static constexpr int height = 20;
    static constexpr double cornerRadius = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void configureLayout();
    void setUpBindings();

    NextEventViewModel& viewModel_;
    AlertPresenter presentAlert_;
    platform::rx::PublishSubject<platform::rx::Unit> updateSubject_;
    platform::rx::Observable<platform::rx::Unit> viewUpdated_;
    QWidget* colorBar_;
    Label* title_;
    Label* time_;
    bool barBordered_ = false;
    core::CalendarColor barColor_ = core::CalendarColor::clear;
    core::CalendarColor background_ = core::CalendarColor::clear;
    bool isPending_ = false;
    platform::rx::SerialDisposable alert_;
    platform::rx::DisposeBag disposeBag_;
};

} // namespace orvo::app
