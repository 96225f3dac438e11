#pragma once

#include "RoridoDizi/ChangeBroadcaster.h"
#include "RoridoDizi/EventKit/ContactBirthdays.h"
#include "RoridoDizi/EventKit/EventKitAccess.h"
#include "RoridoDizi/EventKit/EventKitAuthorization.h"
#include "RoridoDizi/EventKit/EventKitReader.h"
#include "RoridoDizi/Store/ReminderSource.h"

#include <QObject>

#include <memory>
#include <variant>

namespace orvo::core {

// The agenda's source over the local calendar store: the user's own calendars, events and
// reminders, whatever account folders the store holds. Reads and writes run on worker
// threads and resume on the main thread; the store's change notice, and the source's own
// reminder writes and access requests, reach the observers on the main thread.
//
// Main thread only.
class EventKitSource final : public ReminderSource {
public:
    using AuthorizationStatusFunction = EventKitReader::AuthorizationStatusFunction;

    // Without a status function the store's own consent answers.
    EventKitSource(std::shared_ptr<platform::calendarstore::CalendarStore> store,
                   std::shared_ptr<const EventKitPrivateExtras> extras,
                   std::shared_ptr<const DateProviding> dateProvider, QString othersAccountTitle,
                   AuthorizationStatusFunction authorizationStatus = {});
    ~EventKitSource() override;
    EventKitSource(const EventKitSource&) = delete;
    EventKitSource& operator=(const EventKitSource&) = delete;

    const std::shared_ptr<platform::calendarstore::CalendarStore>& store() const {
        return reader_.store();
    }

    // The address book's birthdays as one more calendar, read only; none leaves them out.
    void setBirthdays(std::shared_ptr<const ContactBirthdays> birthdays) {
        birthdays_ = std::move(birthdays);
    }

    // --- access ---

    // Read afresh at every call.
    EventKitAuthorization authorization() const;
    // Asks for each kind still undecided, then announces a change (also when nothing was
    // asked) and answers the access as it now is.
    QCoro::Task<EventKitAuthorization> requestAccess();
    // Asks for the one kind and answers its access afterwards; announces nothing. Throws the
    // store's CalendarStoreError when the answer cannot be kept, for the caller to show.
    QCoro::Task<EventKitAccess> requestAccess(platform::calendarstore::EntityType to);
    // The user's explicit request to decide again: asks for the kind also after a refusal,
    // announces one change and answers its access afterwards. Throws as `requestAccess`.
    QCoro::Task<EventKitAccess> requestAccessAgain(platform::calendarstore::EntityType to);

    // --- CalendarSource ---

    CalendarSourceKind kind() const override { return CalendarSourceKind::eventKit; }
    QCoro::Task<std::vector<CalendarModel>> calendars() override;
    QCoro::Task<std::vector<EventModel>> events(platform::Date from, platform::Date to,
                                                QStringList calendarIds) override;
    // The store keeps its parsed files up to date by itself; nothing here to drop.
    void invalidate() override {}
    [[nodiscard]] std::shared_ptr<AgendaObservation>
    observeChanges(std::function<void()> handler) override;
    QCoro::Task<MeetingResult> createEvent(MeetingDraft draft, QString calendarId) override;
    QCoro::Task<void> updateEvent(QString id, platform::Date occurrence, EventUpdate update,
                                  EventDeletionScope scope) override;
    QCoro::Task<void> deleteEvent(QString id, platform::Date occurrence,
                                  EventDeletionScope scope) override;
    QCoro::Task<void> respond(QString eventId, platform::Date occurrence,
                              EventStatus status) override;

    // --- ReminderSource ---

    QCoro::Task<std::vector<EventModel>> reminders(platform::Date dueBefore,
                                                   std::optional<QStringList> calendarIds) override;
    QCoro::Task<void> completeReminder(QString id, bool complete) override;

    // --- for the application's calendar service ---

    QCoro::Task<std::vector<CalendarModel>>
    writableCalendars(platform::calendarstore::EntityType type);
    QCoro::Task<std::optional<CalendarModel>>
    defaultCalendar(platform::calendarstore::EntityType type);
    // Safe from any thread.
    std::optional<CalendarModel>
    currentDefaultCalendar(platform::calendarstore::EntityType type) const;
    // Both announce a change once saved.
    QCoro::Task<void> createReminder(QString title, QString calendarId, platform::Date date,
                                     bool isAllDay, std::optional<QString> notes);
    QCoro::Task<void> rescheduleReminder(QString id, platform::Date to, bool isAllDay);

    // --- mapping of single store values ---

    CalendarModel calendarModel(const platform::calendarstore::StoreCalendar& calendar) const;
    std::optional<EventModel> eventModel(const platform::calendarstore::Event& event) const;
    std::optional<EventModel>
    reminderModel(const platform::calendarstore::Reminder& reminder) const;

private:
    using Changes = ChangeBroadcaster<std::monostate>;

    EventKitReader reader_;
    AuthorizationStatusFunction authorizationStatus_;
    std::shared_ptr<const DateProviding> dateProvider_;
    std::shared_ptr<const ContactBirthdays> birthdays_;
    std::shared_ptr<Changes> changes_;
    // Owns the connection to the store's notice, so that it ends with the source.
    std::unique_ptr<QObject> storeObserver_;
};

} // namespace orvo::core
