/*
 * Supplies the month grid tests with a model whose surroundings they control. Small builders make
 * calendars, dates and events in UTC, and a fake date provider holds the clock still. The fixture
 * joins these to a fake service, in-memory preferences and one subject per model input. A test
 * first sets preferences, entries and clock, then calls start(), which builds the model and
 * records what it emits. Later changes go in through the subjects, and time passes only when the
 * scheduler is advanced.
 */
#pragma once

#include "Tivani/MonthGrid/CalendarViewModel.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Settings/PreferenceSettings.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/CivilDays.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/fakes/FakeCalendarService.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

// A date provider whose clock and calendar stand still until the test moves them.
class FakeObservableDateProvider final : public app::ObservableDateProviding {
public:
    FakeObservableDateProvider(platform::Calendar calendar, platform::Date now)
        : calendar_(std::move(calendar)), now_(now) {}

    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override { return now_; }
    // Publishes later changes only; a new subscriber gets no current value and has to read
    // calendar() for it.
    platform::rx::Observable<platform::Calendar> calendarUpdated() const override {
        return updates_.asObservable();
    }

    // Moves the clock silently: nothing is emitted, so code that has already read now() keeps its
    // old value until it asks again.
    void setNow(platform::Date now) { now_ = now; }
    void setCalendar(platform::Calendar calendar) {
        // Stored before it is announced, so a subscriber that calls calendar() during the
        // notification already gets the new one.
        calendar_ = std::move(calendar);
        updates_.onNext(calendar_);
    }

private:
    platform::Calendar calendar_;
    platform::Date now_;
    platform::rx::PublishSubject<platform::Calendar> updates_;
};

inline platform::Calendar utcCalendar(int firstWeekday = 1,
                                      platform::TimeZone zone = platform::TimeZone::utc()) {
    return platform::Calendar(platform::Calendar::Identifier::gregorian,
                              platform::Locale(QStringLiteral("en_US")), std::move(zone))
        .withFirstWeekday(firstWeekday);
}

// Midnight UTC of a civil date, plus hours.
inline platform::Date utcDay(int year, unsigned month, unsigned day, double hours = 0) {
    // For 15 January 2026 at hour 12 this is 20468 days * 86400 + 43200 = 1768478400 seconds.
    // Hours may be fractional, negative or above 24, since they are simply added.
    return platform::Date::fromSecondsSince1970(
        static_cast<double>(platform::daysFromCivil(year, month, day)) * 86400 + hours * 3600);
}

inline core::CalendarModel
calendarModel(const QString& id, const QString& title = QString(),
              core::CalendarColor color = core::CalendarColor::systemBlue,
              const QString& account = QStringLiteral("Local")) {
    core::CalendarModel calendar;
    calendar.id = id;
    // An empty title falls back to the id, so tests that don't care about titles can leave it out.
    calendar.title = title.isEmpty() ? id : title;
    calendar.colorValue = color;
    calendar.account.title = account;
    return calendar;
}

inline core::EventModel
event(const QString& id, platform::Date start, platform::Date end,
      const core::CalendarModel& calendar = calendarModel(QStringLiteral("work"))) {
    core::EventModel model;
    model.id = id;
    // The id doubles as the title; a test that needs different text overwrites it afterwards.
    model.title = id;
    model.start = start;
    model.end = end;
    model.calendar = calendar;
    model.type = core::EventType::event(core::EventStatus::accepted);
    return model;
}

// Keeps the order and any duplicates, so a comparison also checks sorting and repeats.
template <typename Events> QStringList ids(const Events& events) {
    QStringList found;
    for (const auto& model : events)
        found.append(model.id);
    return found;
}

// The month grid model over a fake service, a fixed clock in UTC on 15 January 2026, the
// settings adapter over preferences in memory, and the virtual-time scheduler.
class MonthGridFixture {
public:
    static constexpr auto debounce = app::CalendarViewModel::weekCountDebounce;

    MonthGridFixture() {
        // Set explicitly before any model exists, so the tests don't hang on the preferences' own
        // defaults.
        preferences.weekCount.set(6);
        preferences.calendarScaling.set(1.0);
        preferences.calendarTextScaling.set(1.0);
        preferences.showDeclinedEvents.set(true);
        preferences.showAllDayEvents.set(true);
        preferences.eventDotsStyle.set(QStringLiteral("multiple"));
        preferences.showMonthOutline.set(true);
        service->entries = {};
    }

    std::unique_ptr<app::CalendarViewModel> makeModel() {
        app::CalendarViewModel::Inputs inputs{showInvites.asObservable(), search.asObservable(),
                                              date.asObservable(),        hover.asObservable(),
                                              modifiers.asObservable(),   enabled.asObservable()};
        // The model shares these objects with the fixture, which is how a test can still move the
        // clock or change the entries after the model is built.
        return std::make_unique<app::CalendarViewModel>(inputs, service, dates, settings,
                                                        scheduler);
    }

    // Builds the model, follows its cells and list, and lets the week-count debounce pass.
    app::CalendarViewModel& start() {
        viewModel = makeModel();
        // Both subscriptions are made before time advances, so that what the debounce releases is
        // recorded too.
        bag.insert(viewModel->cellViewModelsObservable().subscribe(
            [this](const std::vector<app::CalendarCellViewModel>& value) {
                cells = value;
                // Counts emissions, not cells; comparing it before and after a change shows
                // whether the grid was published again.
                ++cellLists;
            }));
        bag.insert(viewModel->eventListObservable().subscribe(
            [this](const app::DateEvents& value) { list = value; }));
        // Virtual time, so the debounce passes without any real waiting.
        scheduler->advanceBy(debounce);
        return *viewModel;
    }

    const app::CalendarCellViewModel& cellOn(platform::Date day) const {
        for (const auto& cell : cells) {
            // Compares instants, not civil days: a date at noon doesn't find a cell dated
            // midnight. Before start() there are no cells and the call throws. The returned
            // reference lasts until the next emission replaces the list.
            if (cell.date == day)
                return cell;
        }
        throw std::out_of_range("no cell on that day");
    }

    std::shared_ptr<FakeCalendarService> service = std::make_shared<FakeCalendarService>();
    std::shared_ptr<FakeObservableDateProvider> dates =
        std::make_shared<FakeObservableDateProvider>(utcCalendar(), utcDay(2026, 1, 15, 12));
    // Must stay above settings, which is built from it; members are initialised in the order they
    // are declared.
    app::LocalStorageProvider preferences{std::make_shared<platform::InMemoryUserDefaults>()};
    app::PreferenceSettings settings{preferences};
    std::shared_ptr<platform::rx::TestScheduler> scheduler =
        std::make_shared<platform::rx::TestScheduler>();

    // Behaviour subjects hand their current value to a new subscriber, so the model has every
    // input as soon as it subscribes.
    platform::rx::BehaviorSubject<bool> showInvites{false};
    platform::rx::BehaviorSubject<QString> search{QString()};
    // The same instant as the clock above but independent of it; a test that moves one has to move
    // the other itself.
    platform::rx::BehaviorSubject<platform::Date> date{utcDay(2026, 1, 15, 12)};
    platform::rx::BehaviorSubject<std::optional<platform::Date>> hover{std::nullopt};
    platform::rx::BehaviorSubject<Qt::KeyboardModifiers> modifiers{Qt::NoModifier};
    // Includes work, the calendar event() uses by default.
    platform::rx::BehaviorSubject<QStringList> enabled{
        QStringList{QStringLiteral("work"), QStringLiteral("home"), QStringLiteral("holidays")}};

    std::unique_ptr<app::CalendarViewModel> viewModel;
    std::vector<app::CalendarCellViewModel> cells;
    int cellLists = 0;
    std::optional<app::DateEvents> list;
    // Declared last so that it is destroyed first, ending the subscriptions before the model and
    // the members their callbacks write to.
    platform::rx::DisposeBag bag;
};

} // namespace orvo::test
