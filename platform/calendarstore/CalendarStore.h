#pragma once

#include "platform/calendarstore/Account.h"
#include "platform/calendarstore/AuthorizationStatus.h"
#include "platform/calendarstore/EntityType.h"
#include "platform/calendarstore/LocalAccountFolder.h"
#include "platform/calendarstore/Event.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/calendarstore/MalformedFile.h"
#include "platform/calendarstore/Reminder.h"
#include "platform/calendarstore/Span.h"
#include "platform/calendarstore/StoreCalendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::platform::calendarstore {

// How a CalendarStore is set up; the defaults serve the application.
struct CalendarStoreOptions {
    // Asks the user whether the application may use one kind of item; true grants. Throws
    // platform::Cancelled when the question ended unanswered (the program is ending): the
    // kind then stays not determined.
    using AccessPrompt = std::function<QCoro::Task<bool>(EntityType)>;
    // Reads one item file whole, as readWholeFile does.
    using ItemFileReader = std::function<std::optional<ReadFile>(
        const QString& path, std::int64_t limit, ReadFailure* failure)>;

    // Empty: $XDG_DATA_HOME/com.mavelin.orvo.agenda/calendars.
    QString rootPath;
    // Empty: $XDG_DATA_HOME/com.mavelin.orvo.agenda/calendar-access.json.
    QString consentPath;
    // The index of the files' spans. Empty: $XDG_CACHE_HOME/com.mavelin.orvo.agenda/calendar-index.
    QString indexPath;
    // The user's own addresses, besides the `email` file of each account: an attendee with
    // one of them is the user.
    QStringList userEmails;
    // The quiet time before a change is announced.
    std::chrono::milliseconds changeDebounce{250};
    std::int64_t maximumFileSize = 10 * 1024 * 1024;
    // How long a read of a window waits for files still being parsed before it answers with
    // the others; the late files are announced as a change once they are parsed.
    std::chrono::milliseconds slowFileWait{1000};
    // The zone of floating times and all-day dates; none: the system's zone at each use.
    std::optional<TimeZone> floatingTimeZone;
    // The clock that stamps changes; none: the system clock.
    std::function<Date()> clock;
    bool watchForChanges = true;
    AccessPrompt accessPrompt;
    // None: from disk.
    ItemFileReader readItemFile;
};

// The local calendar store: the user's events and reminders in a folder of calendars.
//
//     <root>/<account>/            displayname, type (local, caldav…), email
//     <root>/<account>/<calendar>/ displayname, color, components (VEVENT, VTODO),
//                                  readonly, subscribed, availability (busy free…),
//                                  and one .ics file per series or reminder
//     <root>/<calendar>/           the same, for a calendar directly in the root (a plain
//                                  vdir), in the root's own account "."
//     <root>/default-event-calendar, <root>/default-reminder-calendar  (a calendar id)
//
// A calendar without `components` holds the kinds its files hold, events when it is empty.
// A symbolic link to an account or calendar folder counts as that folder.
//
// Reads may come from any thread. Parsed files are cached and parsed again only after they
// change; files are parsed in parallel, and an index in the cache folder lets a read skip the
// files whose span cannot meet its window without parsing them. A window read answers after
// about a second with the files parsed by then, and announces the rest when they are read.
// The accounts, calendars and defaults are answered from memory, and no lock is held while a
// file is parsed or expanded, so the store's thread never waits for a read. Writes are serialised and atomic, and never
// replace a file that another program changed since it was read. Every change, ours or
// another program's, is announced once through `changed` on the store's thread, after a
// short quiet interval.
//
// Access is the user's consent per kind of item, kept in a small file: until the user
// decides it is "not determined", and without full access reads are empty and writes fail.
class CalendarStore : public QObject {
    Q_OBJECT

public:
    using AccessPrompt = CalendarStoreOptions::AccessPrompt;
    using Options = CalendarStoreOptions;

    explicit CalendarStore(Options options = {}, QObject* parent = nullptr);
    ~CalendarStore() override;

    // The application is ending: reads under way stop parsing files and answer nothing, and
    // so do later ones. Done by itself when the application is about to quit; any thread.
    void stopReading();

    static QString defaultRootPath();
    static QString defaultConsentPath();
    QString rootPath() const;

    // Access.
    AuthorizationStatus authorizationStatus(EntityType type) const;
    // Asks the user through the prompt when the kind is not determined yet, and keeps the
    // answer; otherwise answers the current status without asking.
    QCoro::Task<AuthorizationStatus> requestAccess(EntityType type);
    // The user's explicit request to decide again (from the settings): asks through the
    // prompt also after a refusal, and keeps the new answer. Full access is answered as it is.
    QCoro::Task<AuthorizationStatus> requestAccessAgain(EntityType type);
    // The user's decision made without a prompt (Allow or Revoke in the settings): kept as
    // the consent and announced as a change, so every reader reads again. Throws
    // CalendarStoreError when the decision cannot be kept.
    void setAccess(EntityType type, bool granted);

    // Accounts and calendars, in the order of their folder names. These four answer from
    // memory, as the store last saw its folders, and never wait for a read.
    std::vector<Account> accounts() const;
    std::vector<StoreCalendar> calendars(EntityType type) const;
    std::optional<StoreCalendar> calendar(const QString& id) const;
    // The calendar the root's default file names when it may take new items of that kind,
    // else the first that may.
    std::optional<StoreCalendar> defaultCalendar(EntityType type) const;

    // The occurrences of events that overlap [from, to), in the given calendars (none: every
    // calendar), ordered by start.
    std::vector<Event>
    events(Date from, Date to,
           const std::optional<std::vector<QString>>& calendarIds = std::nullopt) const;
    // QObject's event handler stays reachable beside the lookups that share its name.
    using QObject::event;
    // The event with this id, at its first occurrence.
    std::optional<Event> event(const QString& id) const;
    // Its occurrence that starts exactly at this instant.
    std::optional<Event> event(const QString& id, Date occurrenceStart) const;
    // Creates the event (empty id) or changes the occurrence the value names (its
    // `occurrenceDate`), with the given span. Returns the id of the saved event: a new one
    // when the series was split at the occurrence. Throws CalendarStoreError.
    QString saveEvent(const Event& event, Span span = Span::thisEvent);
    void removeEvent(const Event& event, Span span = Span::thisEvent);

    // Reminders not completed, due in [dueFrom, dueTo) (an absent bound is open; with both
    // absent, also those without a due date), ordered by due date.
    std::vector<Reminder> incompleteReminders(
        std::optional<Date> dueFrom, std::optional<Date> dueTo,
        const std::optional<std::vector<QString>>& calendarIds = std::nullopt) const;
    // Reminders completed in [from, to), ordered by completion.
    std::vector<Reminder>
    completedReminders(std::optional<Date> completedFrom, std::optional<Date> completedTo,
                       const std::optional<std::vector<QString>>& calendarIds = std::nullopt) const;
    std::optional<Reminder> reminder(const QString& id) const;
    QString saveReminder(const Reminder& reminder);
    void removeReminder(const Reminder& reminder);

    // Adds a local account with one calendar and one list of reminders, written whole in one
    // step (see LocalAccountFolder.h); needs access to events. Returns the account's id.
    // Throws CalendarStoreError.
    QString createLocalAccount(const NewLocalAccount& account);

    // The files skipped because they cannot be read as one item, or because their repeat
    // rules need more work than a read may spend, with the reason.
    std::vector<MalformedFile> malformedFiles() const;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<AuthorizationStatus> askForAccess(EntityType type, AuthorizationStatus askedWhen);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orvo::platform::calendarstore
