// The data side of the agenda model: loading calendars and events, up next, and the views'
// projections of the loaded events.
#include "Tivani/Agenda/AgendaViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/Layout/CalendarPeriod.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "platform/foundation/Collation.h"
#include "platform/foundation/Error.h"
#include "platform/rx/FlatMap.h"
#include "platform/rx/Map.h"
#include "platform/rx/ObserveOn.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

#include <algorithm>

Q_LOGGING_CATEGORY(agendaWindowLog, "orvo.agenda.window")

namespace orvo::app {
namespace {

using platform::Date;

// Error texts may carry a server's words; the alert shows a bounded, plain piece of them.
constexpr qsizetype errorTextCap = 1000;

// Rethrowing is the way to reach the type behind an `exception_ptr`. The pointer must not be null,
// and anything that is neither of the two known kinds becomes a question mark.
QString describe(const std::exception_ptr& error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const Error& known) {
        text = known.message();
    } catch (const std::exception& other) {
        text = QString::fromUtf8(other.what());
    } catch (...) {
        text = QStringLiteral("?");
    }
    // The ellipsis counts towards the cap: a text of 1200 characters becomes its first 999 plus
    // the ellipsis, 1000 in all.
    return text.size() > errorTextCap ? text.left(errorTextCap - 1) + QChar(0x2026) : text;
}

// One load's result, handed over as a single value so that the calendars and the events prepared
// from them reach the model together.
struct Loaded {
    std::vector<core::CalendarModel> calendars;
    std::shared_ptr<const AgendaData> data;
    QSet<QString> missing;
};

// Keeps the order of `calendars`. Because the stored list names what is off, a calendar seen for
// the first time counts as enabled, and a stored id without a calendar has no effect.
QStringList enabledIds(const std::vector<core::CalendarModel>& calendars,
                       const QStringList& disabled) {
    const QSet<QString> off(disabled.begin(), disabled.end());
    QStringList ids;
    for (const core::CalendarModel& calendar : calendars) {
        if (!off.contains(calendar.id))
            ids.append(calendar.id);
    }
    return ids;
}

// The end is compared, not the start, so a meeting already running at `from` still qualifies,
// while one ending exactly then does not.
bool isUpcomingCandidate(const core::EventModel& event, Date from) {
    if (event.isAllDay || event.type.isReminder())
        return false;
    if (event.type.eventStatus() == core::EventStatus::declined)
        return false;
    return event.end > from;
}

} // namespace

// Fetches the calendars, then the events of the enabled ones, prepares them on the work scheduler
// and applies the result on the delivery scheduler. A quiet load raises no loading flag and leaves
// `now` as it is.
void AgendaViewModel::load(bool quiet) {
    if (!quiet) {
        setLoading(true);
        setNow(clockNow());
    }
    // Range, calendar and disabled ids are copied here because later steps run after this call
    // returns, partly on another scheduler, when the model may already show another period.
    const platform::DateInterval range = visibleRange();
    const platform::Calendar calendar = calendar_;
    const QStringList disabled = disabledCalendars();
    auto service = deps_.service;
    QPointer<AgendaViewModel> self(this);
    // Dropping the earlier subscription first keeps a slower, older load from delivering its
    // period over the one asked for now.
    loadDisposable_.set(platform::rx::Disposable());
    auto pipeline =
        service->calendars().asObservable() |
        platform::rx::flatMap(
            [service, range, disabled](const std::vector<core::CalendarModel>& calendars) {
                // The ids come from the calendars just fetched, not from `calendars_`, which is
                // still empty on the first load and may be out of date on later ones.
                return service
                           ->eventsReportingGaps(range.start, range.end,
                                                 enabledIds(calendars, disabled))
                           .asObservable() |
                       platform::rx::map([calendars](const EventsReport& report) {
                           return std::make_pair(calendars, report);
                       });
            }) |
        platform::rx::observeOn(deps_.workScheduler) |
        platform::rx::map(
            [range,
             calendar](const std::pair<std::vector<core::CalendarModel>, EventsReport>& got) {
                // This step works on captured values only and must not touch the model, which
                // belongs to the main thread.
                return Loaded{got.first, AgendaData::prepare(got.second.events, range, calendar),
                              got.second.missing};
            }) |
        platform::rx::observeOn(deps_.deliveryScheduler);
    loadDisposable_.set(pipeline.subscribe(
        [self](const Loaded& loaded) {
            if (!self)
                return;
            // Gaps are only logged; the events that did arrive are still shown.
            if (!loaded.missing.isEmpty())
                qCWarning(agendaWindowLog)
                    << loaded.missing.size() << "calendars were cut short at the read limit";
            // Calendars go in before the events, so whoever reacts to `eventsChanged` finds the
            // matching calendars, and before `loadUpcoming`, which takes its ids from
            // `calendars_`.
            self->setCalendars(loaded.calendars);
            self->setData(loaded.data);
            self->setLoading(false);
            // A success forgets the dismissed text, so the same failure is shown again if it
            // returns later, even from a quiet reload.
            self->dismissedError_.reset();
            self->setErrorMessage(std::nullopt);
            self->loadUpcoming();
        },
        [self, quiet](std::exception_ptr error) {
            if (self)
                self->failed(error, quiet);
        }));
}

// Common end of failed loads and failed actions. The calendars and events already loaded stay in
// place, so the window keeps its content beside the error.
void AgendaViewModel::failed(std::exception_ptr error, bool quiet) {
    setLoading(false);
    const QString message = describe(error);
    // Both sides are texts already cut by `describe`, so long messages compare equal by their kept
    // part. With nothing dismissed the optional is empty and equals no message.
    if (quiet && dismissedError_ == message) {
        qCInfo(agendaWindowLog) << "a background reload failed again:" << message.left(200);
        return;
    }
    setErrorMessage(message);
}

// Reads up next on its own, whatever period or search the window shows. The span runs from now to
// midnight seven days after today's: from Monday 15:00 it reaches the following Monday 0:00.
void AgendaViewModel::loadUpcoming() {
    const Date from = clockNow();
    const Date dayStart = calendar_.startOfDay(from);
    // Calendar days keep the end at a day's start across a clock change; the fixed 86400-second
    // days serve only when the calendar yields no date.
    const Date to = calendar_.dateByAdding(platform::CalendarComponent::day, 7, dayStart)
                        .value_or(dayStart.addingSeconds(7 * 86400.0));
    QPointer<AgendaViewModel> self(this);
    upcomingDisposable_.set(platform::rx::Disposable());
    upcomingDisposable_.set(
        (deps_.service->events(from, to, enabledCalendarIds()).asObservable() |
         platform::rx::observeOn(deps_.deliveryScheduler))
            .subscribe(
                [self, from](const std::vector<core::EventModel>& events) {
                    if (!self)
                        return;
                    std::vector<core::EventModel> next;
                    std::copy_if(
                        events.begin(), events.end(), std::back_inserter(next),
                        [from](const core::EventModel& e) { return isUpcomingCandidate(e, from); });
                    // Sorting has to come before the cut below, or the six kept would be the first
                    // received and not the earliest. Events with the same start keep the order in
                    // which they came.
                    std::stable_sort(next.begin(), next.end(),
                                     [](const core::EventModel& a, const core::EventModel& b) {
                                         return a.start < b.start;
                                     });
                    if (next.size() > upcomingLimit)
                        next.resize(upcomingLimit);
                    self->setUpcoming(std::move(next));
                },
                [](std::exception_ptr error) {
                    // A failure here raises no alert and leaves the previous list standing.
                    qCInfo(agendaWindowLog)
                        << "up next could not be read:" << describe(error).left(200);
                }));
}

void AgendaViewModel::setLoading(bool loading) {
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    Q_EMIT isLoadingChanged();
}

void AgendaViewModel::setErrorMessage(std::optional<QString> message) {
    if (message == errorMessage_)
        return;
    errorMessage_ = std::move(message);
    Q_EMIT errorMessageChanged();
}

void AgendaViewModel::dismissError() {
    // Only a message that is showing is remembered; a call without one keeps the text dismissed
    // earlier.
    if (errorMessage_)
        dismissedError_ = errorMessage_;
    setErrorMessage(std::nullopt);
}

void AgendaViewModel::setCalendars(std::vector<core::CalendarModel> calendars) {
    if (calendars == calendars_)
        return;
    calendars_ = std::move(calendars);
    Q_EMIT calendarsChanged();
}

void AgendaViewModel::setData(std::shared_ptr<const AgendaData> data) {
    // Equal data keeps the old object, which spares the views a signal and also keeps `filter_`
    // valid, since that is tied to the object's address. Range and calendar count too, because the
    // same events fall on other days under another time zone.
    if (data_ && data && data_->events() == data->events() && data_->range() == data->range() &&
        data_->calendar() == data->calendar())
        return;
    // Positions handed out earlier refer to the previous events; the signal tells views to ask for
    // them again.
    data_ = std::move(data);
    Q_EMIT eventsChanged();
}

void AgendaViewModel::setUpcoming(std::vector<core::EventModel> upcoming) {
    if (upcoming == upcoming_)
        return;
    upcoming_ = std::move(upcoming);
    Q_EMIT upcomingChanged();
}

const std::vector<core::EventModel>& AgendaViewModel::events() const {
    // A static empty vector gives callers a valid reference before the first load.
    static const std::vector<core::EventModel> none;
    return data_ ? data_->events() : none;
}

QStringList AgendaViewModel::disabledCalendars() const {
    return deps_.localStorage->disabledCalendars.value();
}

QStringList AgendaViewModel::enabledCalendarIds() const {
    // Built from the loaded calendars, so the list is empty until a load has succeeded.
    return enabledIds(calendars_, disabledCalendars());
}

bool AgendaViewModel::hasMicrosoftAccount() const {
    return deps_.service->microsoftAccount().has_value();
}

// Groups the calendars by account title, sorts each group by calendar title and then the groups
// themselves. Two accounts with the same title share one section.
std::vector<std::pair<QString, std::vector<core::CalendarModel>>>
AgendaViewModel::calendarSections() const {
    const platform::Locale& locale = calendar_.locale();
    auto before = [&locale](const QString& a, const QString& b) {
        return platform::localizedCompare(a, b, locale, {.caseInsensitive = true}) < 0;
    };
    std::vector<std::pair<QString, std::vector<core::CalendarModel>>> sections;
    for (const core::CalendarModel& calendar : calendars_) {
        auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& entry) {
            return entry.first == calendar.account.title;
        });
        if (section == sections.end())
            sections.push_back({calendar.account.title, {calendar}});
        else
            section->second.push_back(calendar);
    }
    for (auto& section : sections) {
        std::stable_sort(section.second.begin(), section.second.end(),
                         [&before](const core::CalendarModel& a, const core::CalendarModel& b) {
                             return before(a.title, b.title);
                         });
    }
    const QString microsoft = core::MicrosoftCalendarMapper::accountTitle();
    std::stable_sort(sections.begin(), sections.end(),
                     [&before, &microsoft](const auto& a, const auto& b) {
                         // The Microsoft section goes ahead of all others, which follow by title.
                         // The second half of the test makes the comparison false when both titles
                         // are that one, as a strict ordering requires.
                         if (a.first == microsoft || b.first == microsoft)
                             return a.first == microsoft && b.first != microsoft;
                         return before(a.first, b.first);
                     });
    return sections;
}

// Refreshes `filter_` when the data object or the folded query has changed, and otherwise returns
// the kept positions. The other projections call it first, because they read `filter_` directly
// afterwards.
const std::vector<std::size_t>& AgendaViewModel::matchingIndexes() const {
    const QString query = AgendaData::foldedQuery(searchText_, calendar_.locale());
    if (filter_.data != data_.get() || filter_.query != query) {
        filter_.data = data_.get();
        filter_.query = query;
        filter_.passing.clear();
        // The copied events belong to the old matches and must go with them; `filteredEvents`
        // builds them anew when asked.
        filter_.events.reset();
        const std::size_t count = data_ ? data_->events().size() : 0;
        filter_.passing.reserve(count);
        filter_.passes.assign(count, false);
        for (std::size_t i = 0; i < count; ++i) {
            // Both forms are filled together and must agree: if events 1 and 3 of four match,
            // `passing` is {1, 3} and `passes` is false, true, false, true. An empty query lets
            // everything through without a text comparison.
            if (query.isEmpty() || data_->matches(i, query)) {
                filter_.passing.push_back(i);
                filter_.passes[i] = true;
            }
        }
    }
    return filter_.passing;
}

const std::vector<core::EventModel>& AgendaViewModel::filteredEvents() const {
    const auto& passing = matchingIndexes();
    if (!filter_.events) {
        // Without a search the loaded events are returned themselves, so no second copy is made.
        if (filter_.query.isEmpty())
            return events();
        std::vector<core::EventModel> matching;
        matching.reserve(passing.size());
        for (std::size_t i : passing)
            matching.push_back(data_->events()[i]);
        filter_.events = std::move(matching);
    }
    return *filter_.events;
}

// Finds a day's matching events through the prepared day index where it has that day, and
// otherwise by scanning all matches.
std::vector<std::size_t> AgendaViewModel::eventIndexes(Date on) const {
    const Date dayStart = calendar_.startOfDay(on);
    std::vector<std::size_t> result;
    // Must run before the loop below even though that loop does not use `passing`: it brings
    // `filter_.passes` up to the size of the current data.
    const auto& passing = matchingIndexes();
    if (const auto* onDay = data_ ? data_->eventsOnDay(dayStart) : nullptr) {
        for (std::size_t i : *onDay) {
            if (filter_.passes[i])
                result.push_back(i);
        }
        return result;
    }
    // The next day's start comes from the calendar, since a day with a clock change is not 24
    // hours long.
    const Date dayEnd = core::CalendarPeriod::nextDayStart(dayStart, calendar_);
    for (std::size_t i : passing) {
        const core::EventModel& event = data_->events()[i];
        // The end is exclusive, so an event from 23:00 to 0:00 belongs to the first day only. The
        // second condition catches an event of zero length exactly at midnight, which the overlap
        // test would miss.
        if ((event.start < dayEnd && event.end > dayStart) ||
            (event.start == dayStart && event.end == dayStart))
            result.push_back(i);
    }
    return result;
}

// Leaves out all-day events and those that cover the whole day. An event from Monday 18:00 to
// Wednesday 10:00 is timed on Monday and Wednesday, but on Tuesday it is listed by
// `allDayEventIndexes`.
std::vector<std::size_t> AgendaViewModel::timedEventIndexes(Date on) const {
    const Date dayStart = calendar_.startOfDay(on);
    const Date dayEnd = core::CalendarPeriod::nextDayStart(dayStart, calendar_);
    std::vector<std::size_t> result = eventIndexes(on);
    std::erase_if(result, [&](std::size_t i) {
        // `data_` needs no null check here: a position can only come from loaded data.
        const core::EventModel& e = data_->events()[i];
        return e.isAllDay || (e.start <= dayStart && e.end >= dayEnd);
    });
    return result;
}

std::vector<core::EventModel> AgendaViewModel::events(Date on) const {
    std::vector<core::EventModel> result;
    for (std::size_t i : eventIndexes(on))
        result.push_back(data_->events()[i]);
    return result;
}

std::vector<std::size_t> AgendaViewModel::allDayEventIndexes(Date on) const {
    const Date dayStart = calendar_.startOfDay(on);
    const Date dayEnd = core::CalendarPeriod::nextDayStart(dayStart, calendar_);
    std::vector<std::size_t> result = eventIndexes(on);
    std::erase_if(result, [&](std::size_t i) {
        const core::EventModel& e = data_->events()[i];
        // The exact negation of the test in `timedEventIndexes`, so each event of the day lands in
        // one of the two lists and never in both; a change to one must be made in the other.
        return !(e.isAllDay || (e.start <= dayStart && e.end >= dayEnd));
    });
    return result;
}

std::vector<core::EventModel> AgendaViewModel::allDayEvents(Date on) const {
    std::vector<core::EventModel> result;
    for (std::size_t i : allDayEventIndexes(on))
        result.push_back(data_->events()[i]);
    return result;
}

// Returns copies, which stay usable after a later load replaces the data, unlike the positions
// they are taken from.
std::vector<core::EventModel> AgendaViewModel::timedEvents(Date on) const {
    std::vector<core::EventModel> result;
    for (std::size_t i : timedEventIndexes(on))
        result.push_back(data_->events()[i]);
    return result;
}

} // namespace orvo::app
