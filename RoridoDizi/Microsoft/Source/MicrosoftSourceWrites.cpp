/*
 * Carries the user's changes to Graph through service_, along with the lookups that go with
 * editing an event. Each coroutine holds its own shared pointer to the source and expects to be
 * started on the main thread. The methods that write to events or answer invitations call
 * invalidate after the awaited request has succeeded, so a request that throws leaves the caches
 * as they were.
 */
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendarService.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "platform/async/AsyncConventions.h"
#include "platform/foundation/TimeZone.h"

namespace orvo::core {
namespace {

const QString teamsProvider = QStringLiteral("teamsForBusiness");

} // namespace

QCoro::Task<MeetingResult> MicrosoftSource::createEvent(MeetingDraft draft, QString calendarId) {
    // A coroutine stores only the bare this pointer. Without self in its frame, the source could
    // be destroyed during the await and invalidate would run on a dead object.
    auto self = shared_from_this();
    platform::assertMainThread();
    if (!account_)
        throw MicrosoftAuthError::notSignedIn();
    const GraphEvent created =
        co_await service_->createEvent(std::move(calendarId), std::move(draft));
    // Reached only when Graph accepted the event; an exception from the await passes this line by.
    invalidate();
    co_return MeetingResult{created.joinURL(), created.id, created.iCalUId};
}

QCoro::Task<void> MicrosoftSource::updateEvent(QString id, platform::Date occurrence,
                                               EventUpdate update, EventDeletionScope) {
    auto self = shared_from_this();
    platform::assertMainThread();
    if (!account_)
        throw MicrosoftAuthError::notSignedIn();
    co_await service_->updateEvent(std::move(id), std::move(update), occurrence);
    invalidate();
}

// No sign-in check of its own: without an account the Graph client's failure comes back.
QCoro::Task<void> MicrosoftSource::deleteEvent(QString id, platform::Date occurrence,
                                               EventDeletionScope scope) {
    auto self = shared_from_this();
    platform::assertMainThread();
    co_await service_->deleteEvent(std::move(id), occurrence, scope);
    invalidate();
}

// The id alone names what is answered. Graph has no way to take an answer back to "not
// answered", so such a request fails instead of passing for one that was sent.
QCoro::Task<void> MicrosoftSource::respond(QString eventId, platform::Date, EventStatus status) {
    auto self = shared_from_this();
    platform::assertMainThread();
    // Checked before anything is sent, so this refusal leaves both Graph and the caches untouched.
    if (status == EventStatus::pending || status == EventStatus::unknown)
        throw CalendarSourceError::unsupported(
            L10n::text(QStringLiteral("deixar um convite sem resposta"),
                       QStringLiteral("leaving an invitation unanswered")));
    co_await service_->respond(std::move(eventId), status);
    invalidate();
}

QCoro::Task<std::optional<QUrl>>
MicrosoftSource::createOnlineMeeting(QString subject, platform::Date start, platform::Date end) {
    auto self = shared_from_this();
    platform::assertMainThread();
    if (!account_)
        throw MicrosoftAuthError::notSignedIn();
    std::optional<QUrl> link =
        co_await service_->createOnlineMeeting(std::move(subject), start, end);
    // No invalidate here: the request makes a meeting link, not a calendar event.
    co_return link;
}

QCoro::Task<std::optional<EventRecurrence>> MicrosoftSource::recurrence(QString ofEventId) {
    auto self = shared_from_this();
    platform::assertMainThread();
    if (!account_)
        throw MicrosoftAuthError::notSignedIn();
    std::optional<EventRecurrence> rule =
        co_await service_->recurrence(std::move(ofEventId), platform::TimeZone::current());
    co_return rule;
}

// Leans towards yes while little is known: with an account, a calendar of another source or one
// missing from the cache gives true. A cached calendar without a provider list gives false, and
// one with a list must name teamsProvider.
bool MicrosoftSource::supportsTeams(const CalendarID& calendar) const {
    if (!account_)
        return false;
    if (calendar.source != CalendarSourceKind::microsoft)
        return true;
    const std::optional<GraphCalendar> cached = cachedGraphCalendar(calendar.rawValue);
    if (!cached)
        return true;
    if (!cached->allowedOnlineMeetingProviders)
        return false;
    return cached->allowedOnlineMeetingProviders->contains(teamsProvider);
}

// Suggestions are a convenience: any failure gives none.
QCoro::Task<std::vector<MeetingAttendee>> MicrosoftSource::searchPeople(QString query) {
    auto self = shared_from_this();
    platform::assertMainThread();
    if (!account_)
        co_return std::vector<MeetingAttendee>();
    std::vector<MeetingAttendee> people;
    try {
        people = co_await service_->searchPeople(std::move(query));
    } catch (const Error&) {
        people.clear();
    } catch (const platform::Cancelled&) {
        people.clear();
    }
    co_return people;
}

} // namespace orvo::core
