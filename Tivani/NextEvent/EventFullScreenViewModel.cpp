/*
 * Holds what the alert shows and decides when it may close. make() builds the model and arms the
 * lock, and the first onAppear() starts the timer that opens it. join(), skip() and performClose()
 * do nothing while the lock is on; afterwards closing is one emission of onDismiss_, which whoever
 * shows the alert listens for. The transparency level is loaded from local storage at construction
 * and written back on each change.
 */
#include "Tivani/NextEvent/EventFullScreenViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "Tivani/Dates/DateIntervalFormatter.h"
#include "Tivani/EventList/EventDuration.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Take.h"
#include "platform/rx/Timer.h"

#include <algorithm>

namespace orvo::app {

namespace rx = platform::rx;

namespace {

// A non-owning view of a provider the caller keeps alive for the call.
class BorrowedDateProvider final : public core::DateProviding {
public:
    explicit BorrowedDateProvider(const core::DateProviding& inner) : inner_(inner) {}
    platform::Calendar calendar() const override { return inner_.calendar(); }
    platform::Date now() const override { return inner_.now(); }

private:
    const core::DateProviding& inner_;
};

} // namespace

QString fullScreenDuration(const core::EventModel& event, const core::DateProviding& dateProvider,
                           bool forceLocalTimeZone) {
    const platform::Calendar calendar = dateProvider.calendar();
    DateIntervalFormatter formatter(calendar);
    formatter.setDateStyle(platform::DateStyle::none);
    if (event.isAllDay) {
        formatter.setDateStyle(platform::DateStyle::long_);
        formatter.setTimeStyle(platform::DateStyle::none);
        return formatter.string(event.start, event.end);
    }
    formatter.setTimeStyle(platform::DateStyle::short_);
    const auto zone = event.durationTimeZone(forceLocalTimeZone);
    // range() is given a shared provider, but just a reference is at hand, so a wrapper is shared
    // instead. It points at the caller's object and must not be kept beyond this call.
    const auto range = event.range(std::make_shared<BorrowedDateProvider>(dateProvider), zone);
    platform::Date end = event.end;
    // Both cases change the end for the text alone. For 22:00 on the 5th to 00:00 on the 6th, the
    // end becomes 00:00 on the 5th: the same clock time, with no second date, though it now lies
    // before the start.
    if (event.type.isReminder()) {
        end = event.start;
    } else if (range.isSingleDay() && range.endsMidnight()) {
        // 22:00 to 00:00 reads as times of one day, without a date.
        end = (zone ? calendar.withTimeZone(*zone) : calendar).startOfDay(event.start);
    }
    if (!range.isSingleDay())
        formatter.setDateStyle(platform::DateStyle::medium);
    return EventDuration::duration(event.start, end, zone, formatter);
}

std::shared_ptr<EventFullScreenViewModel>
EventFullScreenViewModel::make(const core::EventModel& event,
                               std::shared_ptr<const core::DateProviding> dateProvider,
                               bool forceLocalTimeZone, LocalStorageProvider& localStorage,
                               WorkspaceServiceProviding& workspace, rx::SchedulerPtr scheduler,
                               std::function<void()> onSkip) {
    // The lock needs weak_from_this(), which works once a shared pointer owns the model, so arming
    // is a separate step after construction.
    std::shared_ptr<EventFullScreenViewModel> model(
        new EventFullScreenViewModel(event, *dateProvider, forceLocalTimeZone, localStorage,
                                     workspace, std::move(scheduler), std::move(onSkip)));
    model->armLock();
    return model;
}

// Texts, colour and link are worked out once here, so later changes to the event do not show. The
// storage and workspace are kept by reference and must outlive the model; the date provider is
// used during construction.
EventFullScreenViewModel::EventFullScreenViewModel(
    const core::EventModel& event, const core::DateProviding& dateProvider, bool forceLocalTimeZone,
    LocalStorageProvider& localStorage, WorkspaceServiceProviding& workspace,
    rx::SchedulerPtr scheduler, std::function<void()> onSkip)
    : title_(event.title), duration_(fullScreenDuration(event, dateProvider, forceLocalTimeZone)),
      barColor_(event.calendar.colorValue), link_(detectLink(event, workspace)),
      showSkip_(!event.type.isReminder()),
      transparencyLevel_(localStorage.fullScreenEventTransparencyLevel.value()),
      localStorage_(localStorage), workspace_(workspace), scheduler_(std::move(scheduler)),
      onSkip_(std::move(onSkip)) {}

void EventFullScreenViewModel::armLock() {
    // Only the first appearance counts; the timer holds the model weakly.
    std::weak_ptr<EventFullScreenViewModel> weak = weak_from_this();
    auto scheduler = scheduler_;
    // The delay runs from the first appearance, not from construction. The subject does not
    // replay, so this subscription must exist before onAppear() is called.
    const auto unlock = onAppearSubject_.asObservable() | rx::take(1) |
                        rx::flatMapLatest([scheduler](const rx::Unit&) {
                            return rx::timer(dismissLockDuration, scheduler);
                        });
    disposeBag_.insert(unlock.subscribe([weak](std::int64_t) {
        if (auto self = weak.lock())
            self->isDismissLocked_.onNext(false);
    }));
}

// The level is published and stored as given; backdropAlpha() and the view's slider clamp it when
// they read it.
void EventFullScreenViewModel::setTransparencyLevel(int level) {
    transparencyLevel_.onNext(level);
    localStorage_.fullScreenEventTransparencyLevel.set(level);
}

double EventFullScreenViewModel::backdropAlpha(int level) {
    // Equal steps between the ends: level 2 gives 0.92 - 0.47 * 2 / 4 = 0.685, and level 9 counts
    // as 4.
    const int clamped = std::clamp(level, 0, 4);
    return 0.92 - (0.92 - 0.45) * clamped / 4.0;
}

void EventFullScreenViewModel::onAppear() {
    onAppearSubject_.onNext(rx::Unit{});
}

// A request made under the lock is dropped, not kept for later.
void EventFullScreenViewModel::performClose() {
    if (!isDismissLocked())
        onDismiss_.onNext(rx::Unit{});
}

void EventFullScreenViewModel::join() {
    // Checked before the link opens, since performClose() alone would hold back the closing but
    // not the opening.
    if (isDismissLocked() || !link_)
        return;
    openLink(*link_, workspace_, &localStorage_);
    performClose();
}

void EventFullScreenViewModel::skip() {
    if (isDismissLocked())
        return;
    // The callback may be empty. It runs before the dismissal, whose listeners are called
    // synchronously and may tear the alert down.
    if (onSkip_)
        onSkip_();
    performClose();
}

} // namespace orvo::app
