/*
 * Turns the settings, the clock and the day's events into the date item's text, icons, visibility
 * and mask. The constructor wires the streams: the date text and the birthday flag join the icon
 * settings to form the pieces, and the pieces join the background, pattern and scaling, pass a
 * short debounce and are drawn by the face. Work is driven by changes and by ticks of the given
 * scheduler. Two subscriptions in the dispose bag restore and mirror the item's stored position
 * for as long as the model lives.
 */
#include "Tivani/StatusItems/StatusItemViewModel.h"

#include "Tivani/StatusItems/StatusItemCanvas.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include "platform/rx/Catch.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/Debounce.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Filter.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Interval.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Repeat.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Share.h"
#include "platform/rx/StartWith.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

namespace orvo::app {

namespace rx = platform::rx;

namespace {

constexpr auto secondTick = std::chrono::seconds(1);
// A tick aims this far past the minute, so the text it makes is that of the new minute.
constexpr auto pastTheMinute = std::chrono::milliseconds(20);
// Settings changed together (a reset, a migration) give one face.
constexpr auto burst = std::chrono::nanoseconds(1);

bool hasBirthday(const std::vector<core::EventModel>& events) {
    return std::any_of(events.begin(), events.end(),
                       [](const core::EventModel& event) { return event.type.isBirthday(); });
}

// Only a pattern of the user's own may show seconds.
bool showsSeconds(const StatusItemDateText::Options& options) {
    // Styles 1 to 4 ignore the pattern here; with 0 or 5 the pattern decides, so "HH:mm:ss" asks
    // for seconds and "HH:mm" does not. A letter inside quoted text counts too, which costs extra
    // ticks but no wrong text.
    const bool customPattern = options.dateStyle < 1 || options.dateStyle > 4;
    return customPattern && (options.dateFormat.contains(QLatin1Char('s')) ||
                             options.dateFormat.contains(QLatin1Char('S')) ||
                             options.dateFormat.contains(QLatin1Char('A')));
}

// Ticks at the start of each minute of the clock, when a text without seconds may change.
// Each tick sets the next from the time it runs, so a late timer or a sleep never shifts
// the ticks off the minute.
struct MinuteTicks : std::enable_shared_from_this<MinuteTicks> {
    MinuteTicks(std::shared_ptr<const ObservableDateProviding> dates, rx::SchedulerPtr on,
                rx::Observer<int> to)
        : dateProvider(std::move(dates)), scheduler(std::move(on)), observer(std::move(to)) {}

    void scheduleNext() {
        // At 45.5 seconds past the minute the remainder is 45,500 ms, so the wait is 14,500 + 20 =
        // 14,520 ms.
        const double intoMinute = std::fmod(dateProvider->now().millisecondsSince1970(), 60'000.0);
        const auto wait =
            std::chrono::milliseconds(static_cast<std::int64_t>(60'000 - intoMinute)) +
            pastTheMinute;
        // The timer's action holds a weak pointer because this object owns the timer through
        // `pending`; a strong one would make a cycle. The object must already be held by a shared
        // pointer here, so the first call cannot move into the constructor.
        std::weak_ptr<MinuteTicks> weak = weak_from_this();
        pending.set(scheduler->scheduleRelative(wait, [weak] {
            if (auto ticks = weak.lock()) {
                // The next tick is set before the observer runs, so an observer that ends the
                // subscription cancels that tick as well. The locked pointer keeps this object
                // alive until the observer returns.
                ticks->scheduleNext();
                ticks->observer.onNext(0);
            }
        }));
    }

    std::shared_ptr<const ObservableDateProviding> dateProvider;
    rx::SchedulerPtr scheduler;
    rx::Observer<int> observer;
    rx::SerialDisposable pending;
};

rx::Observable<int> minuteTicks(std::shared_ptr<const ObservableDateProviding> dateProvider,
                                rx::SchedulerPtr scheduler) {
    // Each subscriber gets ticks of its own. The returned disposable is their lasting owner, as
    // the timer holds them only weakly, and disposing it cancels the wait in progress.
    return rx::Observable<int>::create([dateProvider, scheduler](rx::Observer<int> o) {
        auto ticks = std::make_shared<MinuteTicks>(dateProvider, scheduler, std::move(o));
        ticks->scheduleNext();
        return rx::Disposables::create([ticks] { ticks->pending.dispose(); });
    });
}

} // namespace

double StatusItemViewModel::iconSize(double textScaling) {
    // A scaling of 1.2 gives 14.4, which rounds to 14.5; a scaling of 1 gives 12.
    return StatusItemCanvas::roundedToHalfPoint(textScaling * 12);
}

// The face is made from the member `dateProvider_`, since the parameter has been moved from by
// then; the member must therefore stay declared before `face_`.
StatusItemViewModel::StatusItemViewModel(
    rx::Observable<rx::Unit> dateChanged, rx::Observable<QStringList> nextEventCalendars,
    const StatusItemSettings& settings, std::shared_ptr<const ObservableDateProviding> dateProvider,
    CalendarServiceProviding& calendarService, LocalStorage& localStorage,
    rx::SchedulerPtr scheduler, StatusItemMetrics metrics, StatusItemDateText::LunarText lunarText)
    : settings_(settings), dateProvider_(std::move(dateProvider)),
      calendarService_(calendarService),
      dateTextMaker_(std::make_shared<StatusItemDateText>(std::move(lunarText))),
      face_(std::make_shared<StatusItemFace>(*dateProvider_, metrics)) {
    using Pieces = StatusItemIconsAndText;
    // Nothing comes out until all five inputs have a value, which is why the text and the birthday
    // flag each begin with one of their own. The result is shared, so several subscribers cause
    // one set of lookups and ticks.
    iconsAndText_ =
        rx::combineLatest(dateText(scheduler), settings.showStatusItemIcon(),
                          settings.statusItemIconStyle(), settings.statusItemTextScaling(),
                          birthdayFlag(std::move(dateChanged), std::move(nextEventCalendars))) |
        rx::map([](const std::tuple<QString, bool, StatusItemIconStyle, double, bool>& input) {
            const auto& [text, showIcon, style, scaling, birthday] = input;
            const double size = iconSize(scaling);
            Pieces pieces;
            pieces.text = text;
            if (birthday)
                pieces.birthday = Pieces::BirthdayIcon{size - 2};
            // A gift takes the place of an icon in the calendar style and stands beside one in
            // another style. With the icon switched off, it still appears when there is neither
            // text nor gift, so the face always has something to show.
            const bool giftReplacesIcon = style == StatusItemIconStyle::calendar && birthday;
            const bool iconStandsAlone = text.isEmpty() && !birthday;
            if ((showIcon && !giftReplacesIcon) || (!showIcon && iconStandsAlone))
                pieces.calendar = Pieces::CalendarIcon{size, style};
            return pieces;
        }) |
        rx::share(rx::ShareReplay::latest);

    isVisible_ = rx::combineLatest(settings.showStatusItemIcon(), settings.showStatusItemDate()) |
                 rx::map([](const std::tuple<bool, bool>& shown) {
                     return std::get<0>(shown) || std::get<1>(shown);
                 }) |
                 rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);

    // The lambda below holds the face itself and not `this`, so a subscription to the image does
    // not depend on the model's address.
    auto face = face_;
    // A new scaling arrives twice, directly and inside the pieces, and the debounce keeps the
    // half-updated pair from being drawn. This stream is not shared: each subscriber debounces and
    // draws for itself.
    image_ =
        rx::combineLatest(iconsAndText_, settings.statusItemBackgroundStyle(),
                          settings.statusItemDateFormat(), settings.statusItemTextScaling()) |
        rx::debounce(burst, scheduler) |
        rx::map(
            [face](const std::tuple<Pieces, StatusItemBackgroundStyle, QString, double>& input) {
                const auto& [pieces, background, format, scaling] = input;
                return face->draw({pieces, background, format, scaling});
            });

    // Equal values are dropped upstream, so this runs once for each change to visible. The
    // restore's write passes through the mirror as the same number under the other key, and there
    // the exchange ends.
    disposeBag_.insert(isVisible_.subscribe([&localStorage](bool visible) {
        if (visible)
            restoreStatusItemPreferredPosition(StatusItemName::main, localStorage);
    }));
    disposeBag_.insert(mirrorStatusItemPosition(StatusItemName::main, localStorage));
}

rx::Observable<bool>
StatusItemViewModel::birthdayFlag(rx::Observable<rx::Unit> dateChanged,
                                  rx::Observable<QStringList> nextEventCalendars) {
    auto dateProvider = dateProvider_;
    CalendarServiceProviding* service = &calendarService_;
    // A new day or a calendar change repeats the lookup with the same inputs, and a newer lookup
    // replaces one still running. The leading false lets the face appear before the first answer
    // comes.
    return rx::combineLatest(std::move(nextEventCalendars), settings_.showEventStatusItem()) |
           rx::repeat(dateChanged) | rx::repeat(calendarService_.changeObservable()) |
           rx::flatMapLatest(
               [dateProvider,
                service](const std::tuple<QStringList, bool>& input) -> rx::Observable<bool> {
                   const auto& [calendars, shown] = input;
                   // The calendars belong to the next-event item, so while that item is off there
                   // is no lookup and no gift.
                   if (!shown)
                       return rx::just(false);
                   const platform::Calendar calendar = dateProvider->calendar();
                   const platform::Date now = dateProvider->now();
                   const platform::Date start = calendar.startOfDay(now);
                   // The range ends at 23:59:59 today; if that time cannot be set, it ends 86,399
                   // seconds after the day's start.
                   const platform::Date end = calendar.dateBySettingTime(23, 59, 59, now)
                                                  .value_or(start.addingSeconds(24 * 3600 - 1));
                   // A failed lookup shows no gift and waits for the next trigger, instead of
                   // ending the chain and freezing the face.
                   return service->events(start, end, calendars).asObservable() |
                          rx::map(hasBirthday) | rx::catchAndReturn(false);
               }) |
           rx::startWith(false);
}

rx::Observable<QString> StatusItemViewModel::dateText(rx::SchedulerPtr scheduler) {
    auto dateProvider = dateProvider_;
    auto maker = dateTextMaker_;
    using Options = std::tuple<bool, bool, unsigned, QString>;
    // Each new set of options, and each calendar update, starts fresh ticks and drops the old
    // ones, so two clocks never run together. Equal texts are dropped at the end, so a date
    // without a time is not sent on every minute.
    return rx::combineLatest(settings_.showStatusItemDate(), settings_.showStatusItemLunarDate(),
                             settings_.statusItemDateStyle(), settings_.statusItemDateFormat()) |
           rx::repeat(dateProvider_->calendarUpdated()) |
           rx::flatMapLatest([dateProvider, maker,
                              scheduler](const Options& input) -> rx::Observable<QString> {
               const auto& [shown, lunar, style, format] = input;
               // An empty text, and not silence, because the pieces wait for a value and read an
               // empty one as "no text".
               if (!shown)
                   return rx::just(QString());
               const StatusItemDateText::Options options{int(style), format, lunar};
               // Seconds shown make a running clock; anything else changes with the minute.
               const rx::Observable<int> ticks = showsSeconds(options)
                                                     ? rx::interval(secondTick, scheduler) |
                                                           rx::map([](std::int64_t) { return 0; })
                                                     : minuteTicks(dateProvider, scheduler);
               // The leading 0 gives the text at once instead of at the next tick. The tick's
               // number is ignored: time and calendar are read afresh whenever the text is made.
               return ticks | rx::startWith(0) | rx::map([dateProvider, maker, options](int) {
                          return maker->text(options, dateProvider->now(),
                                             dateProvider->calendar());
                      });
           }) |
           rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);
}

} // namespace orvo::app
