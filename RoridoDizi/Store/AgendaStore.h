#pragma once

#include "RoridoDizi/AgendaObservation.h"
#include "RoridoDizi/Events/EventDeletionScope.h"
#include "RoridoDizi/Events/EventModel.h"
#include "RoridoDizi/Events/EventStatus.h"
#include "RoridoDizi/Events/EventUpdate.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/MeetingResult.h"
#include "RoridoDizi/Recurrence/EventRecurrence.h"
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/Sources/CalendarSourceKind.h"
#include "RoridoDizi/Store/AgendaCalendars.h"
#include "RoridoDizi/Store/AgendaFetch.h"
#include "RoridoDizi/Store/CalendarSource.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::core {

class ChangeGenerations;
class OnlineMeetingProviding;

// The one agenda the application reads and writes: at most one source per kind, read as a
// merged whole and written through the source that an identifier names.
//
// Reads never throw: each source's error is kept under its kind beside the other sources'
// answers. Writes take identifiers in their application form ("ms:" in front for Microsoft
// items), hand the source the raw id, and throw the source's error unchanged, or
// CalendarSourceError::notFound when no source of the needed kind is kept.
//
// Main thread only. Operations interleave at their awaits; a running operation keeps what it
// needs alive, so it may outlive the store.
class AgendaStore {
public:
    // The first source of each kind is kept; a later one of the same kind is neither read,
    // observed nor written. Null entries are skipped.
    explicit AgendaStore(const std::vector<std::shared_ptr<CalendarSource>>& sources);
    ~AgendaStore();
    AgendaStore(const AgendaStore&) = delete;
    AgendaStore& operator=(const AgendaStore&) = delete;

    std::shared_ptr<CalendarSource> source(CalendarSourceKind kind) const;
    // The kinds of the kept sources, in the order they were given; reads visit them so.
    const std::vector<CalendarSourceKind>& sourceKinds() const { return order_; }

    // `handler` runs on the main thread once for every change the store announces: each
    // successful write, and each source notice (held back while writes are in flight).
    [[nodiscard]] std::shared_ptr<AgendaObservation> observeChanges(std::function<void()> handler);
    // The same announcements as a sequence buffered without bound; each call registers anew.
    QCoro::AsyncGenerator<std::monostate> changeStream();

    // Count of successful writes; only grows.
    long long writeGeneration() const;

    // --- reads ---

    // Source by source.
    QCoro::Task<AgendaCalendars> calendars();
    // All sources at once. Calendars of a kind without a source are left out silently.
    QCoro::Task<AgendaFetch> events(platform::Date from, platform::Date to,
                                    std::vector<CalendarID> calendars);
    // Source by source, from sources that keep reminders; none means every list. Not merged.
    QCoro::Task<AgendaFetch> reminders(platform::Date dueBefore,
                                       std::optional<std::vector<CalendarID>> calendars);

    // The local items, less the events the Microsoft list also holds (same non-empty
    // external id, or same lower-cased title, start and end), then every Microsoft event.
    // Reminders and birthdays are always kept; neither list is deduplicated within itself.
    static std::vector<EventModel> merge(const std::vector<EventModel>& local,
                                         const std::vector<EventModel>& microsoft);

    // --- writes ---

    // The draft's calendarId is an application id. A Teams meeting in a local calendar gets
    // its online meeting from the first source able to create one (when any is), then the
    // event with the join link; the result has that link and the new event's identifiers.
    // When the event cannot be saved after the meeting was made, OrphanedOnlineMeetingError
    // carries the source's error and the link.
    QCoro::Task<MeetingResult> createEvent(MeetingDraft draft);
    // Turning Teams on for a local event creates the meeting first, as createEvent does.
    QCoro::Task<void> updateEvent(QString id, platform::Date occurrence, EventUpdate update,
                                  EventDeletionScope scope);
    QCoro::Task<void> deleteEvent(QString id, platform::Date occurrence, EventDeletionScope scope);
    QCoro::Task<void> respond(QString eventId, platform::Date occurrence, EventStatus status);
    // Always the local source's; the id is passed on as it is, whatever its prefix.
    QCoro::Task<void> completeReminder(QString id, bool complete);

    // A Microsoft event's recurrence as the Microsoft source reports it; none for any other
    // id, without asking a source.
    QCoro::Task<std::optional<EventRecurrence>> recurrence(QString ofEventId);

private:
    struct Target {
        CalendarSourceKind kind;
        std::shared_ptr<CalendarSource> source;
        QString rawId;
    };

    std::vector<std::pair<CalendarSourceKind, std::shared_ptr<CalendarSource>>> keptSources() const;
    // The source an application id belongs to, or notFound naming the missing subject.
    Target target(const QString& appId, const QString& missingInPortuguese,
                  const QString& missingInEnglish) const;
    std::shared_ptr<OnlineMeetingProviding> onlineMeetingProvider() const;

    std::shared_ptr<ChangeGenerations> generations_;
    std::map<CalendarSourceKind, std::shared_ptr<CalendarSource>> sources_;
    std::vector<CalendarSourceKind> order_;
    std::vector<std::shared_ptr<AgendaObservation>> sourceObservations_;
};

} // namespace orvo::core
