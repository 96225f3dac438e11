// The writes of the agenda store: routing by identifier, the online meeting of a Teams
// event in a local calendar, and the change generations around every write.
#include "RoridoDizi/Store/AgendaStore.h"

#include "RoridoDizi/Meetings/MeetingInvite.h"
#include "RoridoDizi/Sources/AppId.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "RoridoDizi/Store/ChangeGenerations.h"
#include "RoridoDizi/Store/EventRecurrenceProviding.h"
#include "RoridoDizi/Store/OnlineMeetingProviding.h"
#include "RoridoDizi/Store/OrphanedOnlineMeetingError.h"
#include "RoridoDizi/Store/ReminderSource.h"
#include "platform/async/AsyncConventions.h"

#include <QUrl>

#include <exception>

namespace orvo::core {
namespace {

// An online meeting made for an event that could then not be saved stays on the server:
// the caller learns of it. A cancellation is no failure to report and passes unchanged.
[[noreturn]] void rethrowTellingOfMeeting(const std::exception_ptr& saveError,
                                          const std::optional<QUrl>& joinURL) {
    try {
        std::rethrow_exception(saveError);
    } catch (const platform::Cancelled&) {
        throw;
    } catch (...) {
        throw OrphanedOnlineMeetingError(saveError, joinURL);
    }
}

QString linkText(const QUrl& joinURL) {
    return QString::fromUtf8(joinURL.toEncoded());
}

QCoro::Task<MeetingResult> createWithOnlineMeeting(std::shared_ptr<CalendarSource> source,
                                                   std::shared_ptr<OnlineMeetingProviding> provider,
                                                   MeetingDraft draft, QString rawCalendarId) {
    const std::optional<QUrl> joinURL =
        co_await provider->createOnlineMeeting(draft.title, draft.start, draft.end);

    MeetingDraft withMeeting = draft;
    if (joinURL) {
        withMeeting.url = *joinURL;
        withMeeting.notes = MeetingInvite::notes(draft.notes, *joinURL);
    }
    MeetingResult saved;
    std::exception_ptr saveError;
    try {
        saved = co_await source->createEvent(std::move(withMeeting), rawCalendarId);
    } catch (...) {
        saveError = std::current_exception();
    }
    if (saveError)
        rethrowTellingOfMeeting(saveError, joinURL);
    // The source knows the new event's identifiers; the invitation sent for it needs them.
    co_return MeetingResult{joinURL, saved.eventId, saved.externalId};
}

QCoro::Task<void> updateWithOnlineMeeting(std::shared_ptr<CalendarSource> source,
                                          std::shared_ptr<OnlineMeetingProviding> provider,
                                          QString rawId, platform::Date occurrence,
                                          EventUpdate update, EventDeletionScope scope) {
    const platform::Date start = update.start.value_or(occurrence);
    const platform::Date end = update.end.value_or(start.addingSeconds(3600));
    const std::optional<QUrl> joinURL =
        co_await provider->createOnlineMeeting(update.title.value_or(QString()), start, end);

    EventUpdate withMeeting = update;
    withMeeting.isTeamsMeeting.reset();
    if (joinURL) {
        withMeeting.url = linkText(*joinURL);
        // Without new notes the event keeps its own; only new notes carry the invitation.
        if (update.notes)
            withMeeting.notes = MeetingInvite::notes(update.notes, *joinURL);
    }
    std::exception_ptr saveError;
    try {
        co_await source->updateEvent(rawId, occurrence, std::move(withMeeting), scope);
    } catch (...) {
        saveError = std::current_exception();
    }
    if (saveError)
        rethrowTellingOfMeeting(saveError, joinURL);
}

const QString& eventSubject() {
    static const QString subject = QStringLiteral("o evento");
    return subject;
}

const QString& eventSubjectInEnglish() {
    static const QString subject = QStringLiteral("the event");
    return subject;
}

} // namespace

AgendaStore::Target AgendaStore::target(const QString& appId, const QString& missingInPortuguese,
                                        const QString& missingInEnglish) const {
    auto [kind, rawId] = AppId::parse(appId);
    auto found = source(kind);
    if (!found)
        throw CalendarSourceError::notFound(missingInPortuguese, missingInEnglish);
    return {kind, std::move(found), std::move(rawId)};
}

std::shared_ptr<OnlineMeetingProviding> AgendaStore::onlineMeetingProvider() const {
    for (const auto& [kind, candidate] : keptSources()) {
        auto provider = std::dynamic_pointer_cast<OnlineMeetingProviding>(candidate);
        if (provider && provider->canCreateOnlineMeetings())
            return provider;
    }
    return nullptr;
}

// Each write settles everything it needs before its first await, and its Write ends the
// write on every way out; after an await only locals are touched, so the store may be gone.

QCoro::Task<MeetingResult> AgendaStore::createEvent(MeetingDraft draft) {
    platform::assertMainThread();
    const Target chosen =
        target(draft.calendarId, QStringLiteral("o calendário ") + draft.calendarId,
               QStringLiteral("the calendar ") + draft.calendarId);
    // A Microsoft calendar makes its own Teams meeting with the event.
    const auto provider = draft.isTeamsMeeting && chosen.kind != CalendarSourceKind::microsoft
                              ? onlineMeetingProvider()
                              : nullptr;

    ChangeGenerations::Write write(generations_);
    // Not one conditional expression with a co_await in each branch: g++ 12 destroys the
    // arguments of the awaited call twice there.
    MeetingResult result;
    if (provider)
        result = co_await createWithOnlineMeeting(chosen.source, provider, std::move(draft),
                                                  chosen.rawId);
    else
        result = co_await chosen.source->createEvent(std::move(draft), chosen.rawId);
    write.succeeded(*chosen.source);
    co_return result;
}

QCoro::Task<void> AgendaStore::updateEvent(QString id, platform::Date occurrence,
                                           EventUpdate update, EventDeletionScope scope) {
    platform::assertMainThread();
    const Target chosen = target(id, eventSubject(), eventSubjectInEnglish());
    const auto provider =
        update.isTeamsMeeting.value_or(false) && chosen.kind != CalendarSourceKind::microsoft
            ? onlineMeetingProvider()
            : nullptr;

    ChangeGenerations::Write write(generations_);
    if (provider)
        co_await updateWithOnlineMeeting(chosen.source, provider, chosen.rawId, occurrence,
                                         std::move(update), scope);
    else
        co_await chosen.source->updateEvent(chosen.rawId, occurrence, std::move(update), scope);
    write.succeeded(*chosen.source);
}

QCoro::Task<void> AgendaStore::deleteEvent(QString id, platform::Date occurrence,
                                           EventDeletionScope scope) {
    platform::assertMainThread();
    const Target chosen = target(id, eventSubject(), eventSubjectInEnglish());
    ChangeGenerations::Write write(generations_);
    co_await chosen.source->deleteEvent(chosen.rawId, occurrence, scope);
    write.succeeded(*chosen.source);
}

QCoro::Task<void> AgendaStore::respond(QString eventId, platform::Date occurrence,
                                       EventStatus status) {
    platform::assertMainThread();
    const Target chosen = target(eventId, eventSubject(), eventSubjectInEnglish());
    ChangeGenerations::Write write(generations_);
    co_await chosen.source->respond(chosen.rawId, occurrence, status);
    write.succeeded(*chosen.source);
}

QCoro::Task<void> AgendaStore::completeReminder(QString id, bool complete) {
    platform::assertMainThread();
    const auto keeper =
        std::dynamic_pointer_cast<ReminderSource>(source(CalendarSourceKind::eventKit));
    if (!keeper)
        throw CalendarSourceError::notFound(QStringLiteral("o lembrete"),
                                            QStringLiteral("the reminder"));
    ChangeGenerations::Write write(generations_);
    co_await keeper->completeReminder(id, complete);
    write.succeeded(*keeper);
}

QCoro::Task<std::optional<EventRecurrence>> AgendaStore::recurrence(QString ofEventId) {
    platform::assertMainThread();
    const auto [kind, rawId] = AppId::parse(ofEventId);
    if (kind != CalendarSourceKind::microsoft)
        co_return std::nullopt;
    const auto provider = std::dynamic_pointer_cast<EventRecurrenceProviding>(source(kind));
    if (!provider)
        co_return std::nullopt;
    co_return co_await provider->recurrence(rawId);
}

} // namespace orvo::core
