/*
 * Puts several calendar sources behind one store, with at most one source of each kind, visited in
 * the order given. Reads ask the sources, gather their answers and record a source's exception
 * under its kind instead of letting it end the read. Event reads run the sources side by side and
 * then drop local copies of Microsoft events; calendar and reminder reads go one source at a time
 * and join the answers. Change notices from the sources pass through the shared generations
 * object, which also serves the store's observers.
 */
#include "RoridoDizi/Store/AgendaStore.h"

#include "RoridoDizi/Hashing.h"
#include "RoridoDizi/Store/ChangeGenerations.h"
#include "RoridoDizi/Store/GapReportingSource.h"
#include "RoridoDizi/Store/ReminderSource.h"
#include "platform/async/AsyncConventions.h"

#include <QSet>
#include <QStringList>

#include <exception>
#include <unordered_set>

namespace orvo::core {
namespace {

// What one source answered to an event read; never thrown, so that one source's failure
// leaves the others' answers standing.
struct SourceEvents {
    CalendarSourceKind kind;
    std::vector<EventModel> events;
    // Raw calendar ids, without their source; events() adds the kind.
    QSet<QString> missing;
    // Null when the source answered.
    std::exception_ptr error;
};

// The arguments are taken by value because the coroutine outlives the loop pass that starts it;
// its own copy of the pointer keeps the source alive across the await.
QCoro::Task<SourceEvents> askForEvents(std::shared_ptr<CalendarSource> source,
                                       CalendarSourceKind kind, platform::Date from,
                                       platform::Date to, QStringList calendarIds) {
    SourceEvents answer{kind, {}, {}, {}};
    try {
        // Sources that can report gaps are asked that way; for the others, missing stays empty, so
        // their answer counts as complete.
        if (const auto gaps = std::dynamic_pointer_cast<GapReportingSource>(source)) {
            EventsWithGaps read = co_await gaps->eventsReportingGaps(from, to, calendarIds);
            answer.events = std::move(read.events);
            answer.missing = std::move(read.missing);
        } else {
            answer.events = co_await source->events(from, to, calendarIds);
        }
    } catch (...) {
        answer.error = std::current_exception();
    }
    co_return answer;
}

// Events are the same appointment when their lower-cased titles and both instants agree.
struct MergeKey {
    QString lowercasedTitle;
    platform::Date start;
    platform::Date end;

    // Instants are compared exactly, so a difference of a fraction of a second makes two
    // appointments.
    static MergeKey of(const EventModel& event) {
        return {event.title.toLower(), event.start, event.end};
    }
    friend bool operator==(const MergeKey&, const MergeKey&) = default;
};

// Hashes the same three fields that equality compares; a field added to one must be added to the
// other, or equal keys could miss each other.
struct MergeKeyHash {
    std::size_t operator()(const MergeKey& key) const noexcept {
        return Hasher()
            .combine(key.lowercasedTitle)
            .combine(key.start.secondsSince1970())
            .combine(key.end.secondsSince1970())
            .finalize();
    }
};

} // namespace

// Null entries are skipped, and of two sources of the same kind the first is kept; the later one
// is neither read nor observed.
AgendaStore::AgendaStore(const std::vector<std::shared_ptr<CalendarSource>>& sources)
    : generations_(std::make_shared<ChangeGenerations>()) {
    platform::assertMainThread();
    for (const auto& candidate : sources) {
        if (!candidate)
            continue;
        const CalendarSourceKind kind = candidate->kind();
        if (sources_.contains(kind))
            continue;
        sources_.emplace(kind, candidate);
        order_.push_back(kind);
        sourceObservations_.push_back(
            candidate->observeChanges([generations = std::weak_ptr(generations_)] {
                if (const auto alive = generations.lock())
                    alive->sourceChanged();
            }));
    }
}

AgendaStore::~AgendaStore() = default;

// Null when the store has no source of this kind.
std::shared_ptr<CalendarSource> AgendaStore::source(CalendarSourceKind kind) const {
    const auto found = sources_.find(kind);
    return found == sources_.end() ? nullptr : found->second;
}

std::shared_ptr<AgendaObservation> AgendaStore::observeChanges(std::function<void()> handler) {
    return generations_->observe(std::move(handler));
}

QCoro::AsyncGenerator<std::monostate> AgendaStore::changeStream() {
    return generations_->stream();
}

long long AgendaStore::writeGeneration() const {
    return generations_->writeGeneration();
}

// Returns shared pointers in visiting order, so a caller that holds the list keeps the sources
// alive without the store.
std::vector<std::pair<CalendarSourceKind, std::shared_ptr<CalendarSource>>>
AgendaStore::keptSources() const {
    std::vector<std::pair<CalendarSourceKind, std::shared_ptr<CalendarSource>>> kept;
    kept.reserve(order_.size());
    for (const CalendarSourceKind kind : order_)
        kept.emplace_back(kind, sources_.at(kind));
    return kept;
}

QCoro::Task<AgendaCalendars> AgendaStore::calendars() {
    platform::assertMainThread();
    // Taken before the first await: the store may be gone when a source answers.
    const auto visits = keptSources();
    AgendaCalendars result;
    for (const auto& [kind, source] : visits) {
        try {
            std::vector<CalendarModel> answer = co_await source->calendars();
            result.calendars.insert(result.calendars.end(), std::make_move_iterator(answer.begin()),
                                    std::make_move_iterator(answer.end()));
        } catch (...) {
            // The calendars already gathered stay in the result, and the loop goes on to the next
            // source.
            result.failures[kind] = std::current_exception();
        }
    }
    co_return result;
}

QCoro::Task<AgendaFetch> AgendaStore::events(platform::Date from, platform::Date to,
                                             std::vector<CalendarID> calendars) {
    platform::assertMainThread();
    // Sorts the requested ids by source, because each source is given its own raw ids only.
    std::map<CalendarSourceKind, QStringList> requested;
    for (const CalendarID& calendar : calendars)
        requested[calendar.source].push_back(calendar.rawValue);

    // Every source starts before the first is awaited, so they work at the same time.
    std::vector<QCoro::Task<SourceEvents>> asks;
    for (const auto& [kind, source] : keptSources()) {
        // A source with no requested calendar is not asked. Calendars whose source the store lacks
        // are passed over without an entry in failures.
        const auto ids = requested.find(kind);
        if (ids != requested.end() && !ids->second.isEmpty())
            asks.push_back(askForEvents(source, kind, from, to, ids->second));
    }

    AgendaFetch fetch;
    std::map<CalendarSourceKind, std::vector<EventModel>> read;
    for (auto& ask : asks) {
        // The source's exception arrives as a value, so one failure does not stop the remaining
        // tasks from being awaited.
        SourceEvents answer = co_await ask;
        if (answer.error) {
            fetch.failures[answer.kind] = answer.error;
            continue;
        }
        for (const QString& missing : std::as_const(answer.missing))
            fetch.incomplete.insert(CalendarID{answer.kind, missing});
        read[answer.kind] = std::move(answer.events);
    }
    // A source that was not asked or that failed has no entry yet; indexing creates an empty list,
    // so merge still gets two lists.
    fetch.events = merge(read[CalendarSourceKind::eventKit], read[CalendarSourceKind::microsoft]);
    co_return fetch;
}

QCoro::Task<AgendaFetch> AgendaStore::reminders(platform::Date dueBefore,
                                                std::optional<std::vector<CalendarID>> calendars) {
    platform::assertMainThread();
    const auto visits = keptSources();
    AgendaFetch fetch;
    for (const auto& [kind, source] : visits) {
        // Sources that do not keep reminders are skipped and do not count as failures.
        const auto keeper = std::dynamic_pointer_cast<ReminderSource>(source);
        if (!keeper)
            continue;
        // Without a calendar filter this stays empty and is passed on as such. With one, only this
        // source's ids are passed, and an empty filter means that no source is asked.
        std::optional<QStringList> ids;
        if (calendars) {
            ids.emplace();
            for (const CalendarID& calendar : *calendars) {
                if (calendar.source == kind)
                    ids->push_back(calendar.rawValue);
            }
            if (ids->isEmpty())
                continue;
        }
        try {
            std::vector<EventModel> answer = co_await keeper->reminders(dueBefore, ids);
            fetch.events.insert(fetch.events.end(), std::make_move_iterator(answer.begin()),
                                std::make_move_iterator(answer.end()));
        } catch (...) {
            fetch.failures[kind] = std::current_exception();
        }
    }
    co_return fetch;
}

// Where both lists hold the same appointment, the Microsoft one is kept. The result is the
// remaining local items followed by all Microsoft ones, each in its incoming order and not sorted
// by time. Duplicates within one list stay.
std::vector<EventModel> AgendaStore::merge(const std::vector<EventModel>& local,
                                           const std::vector<EventModel>& microsoft) {
    if (microsoft.empty())
        return local;

    // An empty external id says nothing about identity: many local events have none.
    QSet<QString> externalIds;
    std::unordered_set<MergeKey, MergeKeyHash> keys;
    keys.reserve(microsoft.size());
    for (const EventModel& event : microsoft) {
        if (!event.externalId.isEmpty())
            externalIds.insert(event.externalId);
        keys.insert(MergeKey::of(event));
    }

    const auto alsoInMicrosoft = [&](const EventModel& item) {
        // Items that are not events are kept even if title and times match.
        if (!item.type.isEvent())
            return false;
        if (!item.externalId.isEmpty() && externalIds.contains(item.externalId))
            return true;
        // Also reached when external ids are present but differ. A local "Standup" from 9:00 to
        // 9:15 is dropped for a Microsoft "standup" at the same times, but stays if that one ends
        // at 9:30.
        return keys.contains(MergeKey::of(item));
    };

    std::vector<EventModel> merged;
    merged.reserve(local.size() + microsoft.size());
    for (const EventModel& item : local) {
        if (!alsoInMicrosoft(item))
            merged.push_back(item);
    }
    merged.insert(merged.end(), microsoft.begin(), microsoft.end());
    return merged;
}

} // namespace orvo::core
