/*
 * Gives the agenda tests a real view model whose surroundings they control: a fake calendar
 * service, preferences kept in memory and a clock that moves only when told. One test scheduler is
 * both the model's timer source and, through the date provider, its clock, so advancing it moves
 * the two together. The free functions build the calendars, dates and events that tests feed to
 * the service. A test arranges the service, preferences and schedulers first and then asks for the
 * model, which is built on that first request.
 */
#pragma once

#include "tests/fakes/FakeCalendarService.h"

#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/App/AgendaEditorRouter.h"
#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

// A calendar that changes only when the test says so, and a clock that reads the test
// scheduler's virtual time.
class SchedulerDateProvider final : public app::ObservableDateProviding {
public:
    SchedulerDateProvider(platform::Calendar calendar,
                          std::shared_ptr<platform::rx::TestScheduler> scheduler)
        : calendar_(std::move(calendar)), scheduler_(std::move(scheduler)) {}
    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override { return scheduler_->now(); }
    platform::rx::Observable<platform::Calendar> calendarUpdated() const override {
        return updated_.asObservable();
    }
    // Stores the calendar before announcing it, so a subscriber that calls calendar() from its
    // handler already reads the new one. The subject does not replay: whoever subscribes later
    // learns of the next change, not of this one.
    void setCalendar(platform::Calendar calendar) {
        calendar_ = std::move(calendar);
        updated_.onNext(calendar_);
    }

private:
    platform::Calendar calendar_;
    std::shared_ptr<platform::rx::TestScheduler> scheduler_;
    platform::rx::PublishSubject<platform::Calendar> updated_;
};

// `firstWeekday` counts from Sunday as 1, so the default 2 means Monday and overrides what the
// locale would say. `zone` must be an identifier the platform knows, because the lookup's result
// is dereferenced directly.
inline platform::Calendar agendaCalendar(const char* locale = "en_US",
                                         const char* zone = "Europe/Prague",
                                         int firstWeekday = 2) {
    return platform::Calendar(platform::Calendar::Identifier::gregorian,
                              platform::Locale(QString::fromLatin1(locale)),
                              *platform::TimeZone::fromIdentifier(QString::fromLatin1(zone)))
        .withFirstWeekday(firstWeekday);
}

// Reads the fields as local time in the calendar's zone; left-out time fields mean midnight. The
// fields must name a date the calendar can produce, since the result is dereferenced directly.
inline platform::Date wallTime(const platform::Calendar& calendar, int year, int month, int day,
                               int hour = 0, int minute = 0, int second = 0) {
    platform::DateComponents fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    return *calendar.date(fields);
}

// Writable by default, which lets the time grid drag the calendar's events; a test that needs a
// read-only calendar clears the flag on its copy.
inline core::CalendarModel agendaCalendarModel(const QString& id, const QString& title,
                                               const QString& account = QStringLiteral("Local")) {
    core::CalendarModel calendar;
    calendar.id = id;
    calendar.title = title;
    calendar.account.title = account;
    calendar.allowsContentModifications = true;
    return calendar;
}

inline core::EventModel agendaEvent(const QString& id, const QString& title, platform::Date start,
                                    platform::Date end, const core::CalendarModel& calendar) {
    core::EventModel event;
    event.id = id;
    event.title = title;
    event.start = start;
    event.end = end;
    event.calendar = calendar;
    // Counts as an accepted event, the answer that the grid draws without fading or dashes.
    event.type = core::EventType::event(core::EventStatus::accepted);
    return event;
}

// The model over the fake service, in-memory preferences and virtual time; the clock
// starts at `start` and nothing is loaded until the test asks.
struct AgendaModelFixture {
    // The default start is 10:20:45 in the given calendar's own zone, so the wall clock reads the
    // same whatever zone a test picks. `scheduler` is declared before `dates` and is therefore
    // ready when the provider takes it.
    explicit AgendaModelFixture(platform::Calendar calendar = agendaCalendar(),
                                std::optional<platform::Date> start = std::nullopt)
        : scheduler(std::make_shared<platform::rx::TestScheduler>(
              start.value_or(wallTime(calendar, 2026, 3, 11, 10, 20, 45)))),
          dates(std::make_shared<SchedulerDateProvider>(calendar, scheduler)) {
        work = std::make_shared<core::CalendarModel>(
            agendaCalendarModel(QStringLiteral("work"), QStringLiteral("Work")));
        // The list gets a copy, so changing `*work` later does not change what the service
        // returns.
        service->calendarList = {*work};
    }

    // The model holds the addresses of `preferences` and `editor`, so a copied fixture would be
    // left pointing into the original.
    AgendaModelFixture(const AgendaModelFixture&) = delete;
    AgendaModelFixture& operator=(const AgendaModelFixture&) = delete;

    // The dependencies are gathered once, on the first call; replacing a scheduler or the service
    // pointer after that has no effect on the model.
    app::AgendaViewModel& model() {
        if (!model_) {
            model_ = std::make_unique<app::AgendaViewModel>(
                app::AgendaViewModel::Dependencies{service, &preferences, dates, scheduler,
                                                   deliveryScheduler, workScheduler, &editor});
        }
        return *model_;
    }

    platform::Date at(int year, int month, int day, int hour = 0, int minute = 0) const {
        return wallTime(dates->calendar(), year, month, day, hour, minute);
    }

    std::shared_ptr<FakeCalendarService> service = std::make_shared<FakeCalendarService>();
    std::shared_ptr<platform::InMemoryUserDefaults> storage =
        std::make_shared<platform::InMemoryUserDefaults>();
    // Takes `storage`, which must therefore stay declared above it.
    app::LocalStorageProvider preferences{storage};
    std::shared_ptr<platform::rx::TestScheduler> scheduler;
    std::shared_ptr<SchedulerDateProvider> dates;
    // Where loads prepare their events and deliver them; a test may swap in the real ones
    // before it first asks for the model.
    platform::rx::ImmediateSchedulerPtr deliveryScheduler =
        platform::rx::ImmediateScheduler::instance();
    platform::rx::ImmediateSchedulerPtr workScheduler =
        platform::rx::ImmediateScheduler::instance();
    app::AgendaEditorRouter editor;
    std::shared_ptr<core::CalendarModel> work;

private:
    // Declared last so that it is destroyed first, while the preferences and the editor it points
    // to still exist.
    std::unique_ptr<app::AgendaViewModel> model_;
};

} // namespace orvo::test
