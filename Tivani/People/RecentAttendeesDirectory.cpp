/*
 * Builds a ranked list of people from the user's meetings and matches each query against it. A
 * search maps over the observable from people(), which lists the calendars, drops the Microsoft
 * ones, reads their events, then counts and prepares the participants on a worker thread. That
 * observable is kept in people_, so the first call fixes the range of days. A failure while
 * reading or ranking ends as an empty list, not as an error.
 */
#include "Tivani/People/RecentAttendeesDirectory.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/CalendarService/TaskBridge.h"

#include "RoridoDizi/Events/DateProviding.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "platform/async/RunOnWorkerThread.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/TextTrimming.h"
#include "platform/rx/Catch.h"
#include "platform/rx/CurrentThreadScheduler.h"
#include "platform/rx/FlatMap.h"
#include "platform/rx/Just.h"
#include "platform/rx/Map.h"
#include "platform/rx/Share.h"

#include <QHash>

#include <algorithm>

namespace orvo::app {

namespace rx = platform::rx;
using core::MeetingAttendee;

namespace {

constexpr int kDaysBack = 90;
constexpr int kDaysAhead = 30;

QString attendeeTextTrimmed(const QString& text) {
    return platform::trimming(text, platform::CharacterSet::whitespaces());
}

} // namespace

RecentAttendeesDirectory::RecentAttendeesDirectory(
    std::shared_ptr<CalendarServiceProviding> calendarService,
    std::shared_ptr<const core::DateProviding> dateProvider)
    : calendarService_(std::move(calendarService)), dateProvider_(std::move(dateProvider)) {}

std::vector<MeetingAttendee>
RecentAttendeesDirectory::attendees(const std::vector<core::EventModel>& events) {
    // Both maps are keyed by the lower-cased address and gain their keys together, so the lookup
    // in chosen at the end finds an entry for each counted key.
    QHash<QString, int> counts;
    QHash<QString, MeetingAttendee> chosen;
    for (const core::EventModel& event : events) {
        for (const core::Participant& participant : event.participants) {
            if (!participant.email || participant.isCurrentUser)
                continue;
            const QString address = attendeeTextTrimmed(*participant.email);
            if (!address.contains(u'@'))
                continue;
            const QString key = address.toLower();
            ++counts[key];
            const auto held = chosen.constFind(key);
            if (held != chosen.constEnd() && held->name)
                continue;
            const QString name = attendeeTextTrimmed(participant.name);
            chosen.insert(
                key,
                {name.isEmpty() || name == address ? std::nullopt : std::optional(name), address});
        }
    }
    QStringList keys = counts.keys();
    // QHash has no fixed iteration order, so the tie on the address is what keeps equal counts in
    // the same order from one read to the next. Counts of b 3, c 1 and a 3 give a, b, c.
    std::sort(keys.begin(), keys.end(), [&counts](const QString& a, const QString& b) {
        const int countA = counts.value(a);
        const int countB = counts.value(b);
        return countA != countB ? countA > countB : a < b;
    });
    std::vector<MeetingAttendee> ranked;
    ranked.reserve(static_cast<std::size_t>(keys.size()));
    for (const QString& key : keys)
        ranked.push_back(chosen.value(key));
    return ranked;
}

// No stage captures this: the service, the two dates and the bridge are copied into the lambdas,
// and attendees is static. A read still running therefore does not depend on the directory staying
// alive.
rx::Observable<std::shared_ptr<const RecentAttendeesDirectory::Prepared>>
RecentAttendeesDirectory::people() {
    if (people_)
        return *people_;
    using Shared = std::shared_ptr<const Prepared>;
    const platform::Calendar calendar = dateProvider_->calendar();
    const platform::Date now = dateProvider_->now();
    const auto from = calendar.dateByAdding(platform::CalendarComponent::day, -kDaysBack, now);
    const auto to = calendar.dateByAdding(platform::CalendarComponent::day, kDaysAhead, now);
    // Calendar arithmetic may give no date. The empty result is kept like a normal one, so later
    // searches return it without trying the dates again.
    if (!from || !to) {
        people_ = rx::just(Shared(std::make_shared<const Prepared>()));
        return *people_;
    }
    auto service = calendarService_;
    const TaskBridge bridge(rx::CurrentThreadScheduler::instance(), {}, nullptr);
    auto rank = [bridge](std::vector<core::EventModel> events) {
        return bridge
            .single<Shared>([events = std::move(events)]() {
                return platform::runOnWorkerThread([events]() -> Shared {
                    return std::make_shared<const Prepared>(
                        core::AttendeeRanking::prepareList(attendees(events)));
                });
            })
            .asObservable();
    };
    auto read = service->calendars().asObservable() |
                rx::flatMap([service, from = *from, to = *to,
                             rank](const std::vector<core::CalendarModel>& calendars) {
                    QStringList ids;
                    for (const core::CalendarModel& model : calendars)
                        if (model.calendarID().source != core::CalendarSourceKind::microsoft)
                            ids.append(model.id);
                    // With only Microsoft calendars, or none at all, the answer is an empty list
                    // and the service is not asked for events with an empty list of ids.
                    if (ids.isEmpty())
                        return rx::just(Shared(std::make_shared<const Prepared>()));
                    return service->events(from, to, ids).asObservable() | rx::flatMap(rank);
                }) |
                rx::catchAndReturn(Shared(std::make_shared<const Prepared>()));
    // Sharing comes after the catch, so searches waiting on one failed read all receive the same
    // empty list. One that joins while the read runs gets the latest value replayed.
    people_ = read | rx::share(rx::ShareReplay::latest);
    return *people_;
}

rx::Single<std::vector<MeetingAttendee>> RecentAttendeesDirectory::search(const QString& query,
                                                                          bool /*mayAskAccess*/) {
    // The query is applied after the shared part, so searches with different texts can use one
    // read. Each path through people() emits one list, which suits the conversion to a Single.
    auto ranked = people() | rx::map([query](const std::shared_ptr<const Prepared>& prepared) {
                      return core::AttendeeRanking::merge(std::span(*prepared), query,
                                                          core::AttendeeRanking::limit);
                  });
    return rx::Single<std::vector<MeetingAttendee>>::fromObservable(ranked);
}

} // namespace orvo::app
