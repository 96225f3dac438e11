/*
 * Drives the calendar backend over a real CalendarStore whose files lie in a temporary folder. The
 * fixture writes the calendar folders and the consent file, then stacks store, EventKitSource and
 * backend, so a call to the backend passes through the source down to the files. Tests change
 * those files or give the store other options, then check the answers, the type of a failure, or
 * what the store now holds. Tasks are run to their end by await(), or by waitForOutcome() where an
 * error is expected.
 */
#include "Tivani/CalendarService/LocalSourceCalendarBackend.h"

#include "RoridoDizi/EventKit/EventKitSource.h"
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"
#include "RoridoDizi/Sources/CalendarSourceError.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/GatedItemFileReader.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo;
using orvo::app::CalendarEntityType;
using orvo::app::LocalSourceCalendarBackend;
using orvo::test::waitForOutcome;
namespace store = orvo::platform::calendarstore;

namespace {

// A local store on a temporary folder with one event calendar and one reminder list, and
// the backend over its source.
class LocalSourceCalendarBackendTest : public ::testing::Test {
protected:
    // Calendars and consent are written first, so the store finds them when it is built. The
    // components file decides what a folder holds: VEVENT makes personal/home an event calendar,
    // VTODO makes personal/tasks a reminder list. The path below the root becomes the calendar's
    // id.
    LocalSourceCalendarBackendTest() {
        write(QStringLiteral("personal/home/components"), "VEVENT");
        write(QStringLiteral("personal/tasks/components"), "VTODO");
        grant(R"({"events": "granted", "reminders": "granted"})");
        store::CalendarStoreOptions options;
        options.rootPath = directory.path() + QLatin1String("/calendars");
        options.consentPath = directory.path() + QLatin1String("/consent.json");
        options.indexPath = directory.path() + QLatin1String("/cache/calendar-index");
        options.floatingTimeZone = orvo::test::zone("Europe/Prague");
        // No watching, so that changes to the files by a test do not set off work in the
        // background.
        options.watchForChanges = false;
        // The source and its extras share this one store, and tests read it directly to see what
        // the backend wrote.
        calendarStore = std::make_shared<store::CalendarStore>(options);
        backend =
            std::make_unique<LocalSourceCalendarBackend>(std::make_shared<core::EventKitSource>(
                calendarStore, std::make_shared<core::LocalStorePrivateExtras>(calendarStore),
                std::make_shared<orvo::test::FixedDateProvider>(
                    orvo::test::gregorian("Europe/Prague"), orvo::test::utc(2026, 1, 15)),
                QStringLiteral("Others")));
    }

    // QFile does not create folders, hence mkpath() first. ASSERT_TRUE leaves just this function,
    // which is why it returns void; the caller goes on.
    void write(const QString& relativePath, const QByteArray& contents) {
        const QString path = directory.path() + QLatin1String("/calendars/") + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }
    // Replaces the whole consent file, so a test can call it again to change an earlier answer.
    void grant(const QByteArray& consent) {
        QFile file(directory.path() + QLatin1String("/consent.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(consent);
    }
    // Runs the task to its end and hands out its value. A failure is thrown again here, so it ends
    // the test unless caught; tests that expect an error use waitForOutcome() and look at its
    // error instead. A void task has no value to move out.
    template <typename T> static T await(QCoro::Task<T> task) {
        auto outcome = waitForOutcome(std::move(task));
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*outcome.value);
    }
    // Wall time in Prague in 2026, midnight unless an hour is given: prague(2, 2, 9) is 8:00 UTC.
    static platform::Date prague(int month, int day, int hour = 0) {
        return orvo::test::wallTime(orvo::test::gregorian("Europe/Prague"), 2026, month, day, hour);
    }

    // Declared first and so destroyed last: the folder is still there while backend and store shut
    // down.
    QTemporaryDir directory;
    std::shared_ptr<store::CalendarStore> calendarStore;
    std::unique_ptr<LocalSourceCalendarBackend> backend;
};

TEST_F(LocalSourceCalendarBackendTest, AccessCalendarsAndDefaultsComeFromTheLocalSource) {
    EXPECT_TRUE(await(backend->requestAccess(CalendarEntityType::event)));
    EXPECT_TRUE(await(backend->requestAccess(CalendarEntityType::reminder)));
    const auto lists = await(backend->writableCalendars(CalendarEntityType::reminder));
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.front().id, QStringLiteral("personal/tasks"));
    EXPECT_EQ(backend->currentDefaultCalendar(CalendarEntityType::event)->id,
              QStringLiteral("personal/home"));

    // The new answer counts although watching is off, since the next request returns false. A
    // refusal is no error: there is then no default calendar and the list of writable ones is
    // empty.
    grant(R"({"events": "denied", "reminders": "granted"})");
    EXPECT_FALSE(await(backend->requestAccess(CalendarEntityType::event)));
    EXPECT_FALSE(backend->currentDefaultCalendar(CalendarEntityType::event));
    EXPECT_TRUE(await(backend->writableCalendars(CalendarEntityType::event)).empty());
}

// An answer the store cannot keep is no quiet refusal: the request fails with the store's reason,
// for the caller to show.
TEST_F(LocalSourceCalendarBackendTest, AnAnswerTheStoreCannotKeepFailsTheRequest) {
    // A plain file where the consent path needs a folder. Nothing can be created below it, so
    // saving blocked/consent.json fails.
    QFile blocker(directory.path() + QLatin1String("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    store::CalendarStoreOptions options;
    options.rootPath = directory.path() + QLatin1String("/calendars");
    options.consentPath = directory.path() + QLatin1String("/blocked/consent.json");
    options.indexPath = directory.path() + QLatin1String("/cache/blocked-index");
    options.watchForChanges = false;
    // Says yes at once. The request then gets as far as saving the answer, which is the step that
    // has to fail.
    options.accessPrompt = [](store::EntityType) -> QCoro::Task<bool> { co_return true; };
    const auto blockedStore = std::make_shared<store::CalendarStore>(options);
    LocalSourceCalendarBackend blocked(std::make_shared<core::EventKitSource>(
        blockedStore, std::make_shared<core::LocalStorePrivateExtras>(blockedStore),
        std::make_shared<orvo::test::FixedDateProvider>(orvo::test::gregorian("Europe/Prague"),
                                                        orvo::test::utc(2026, 1, 15)),
        QStringLiteral("Others")));

    // Both ways of asking have to report the failure, and the second still does after the first
    // has failed.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "asked again" : "asked");
        auto outcome = waitForOutcome(again ? blocked.requestAccessAgain(CalendarEntityType::event)
                                            : blocked.requestAccess(CalendarEntityType::event));
        EXPECT_TRUE(orvo::test::holds<store::CalendarStoreError>(outcome.error));
    }
}

TEST_F(LocalSourceCalendarBackendTest, RemindersAreCreatedAndMoved) {
    await(backend->createReminder(QStringLiteral("Call"), QStringLiteral("personal/tasks"),
                                  prague(2, 2, 9), false, QStringLiteral("About the offer")));
    // No bounds on either side, so the reminder is found whatever its due date.
    const auto open = calendarStore->incompleteReminders(std::nullopt, std::nullopt);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front().notes, QStringLiteral("About the offer"));
    await(backend->rescheduleReminder(open.front().id, prague(2, 3), true));
    const auto moved = calendarStore->reminder(open.front().id);
    EXPECT_EQ(moved->due->day, 3);
    // Moved to a whole day, the due date keeps the day but loses the 9:00 it was made with.
    EXPECT_FALSE(moved->due->hour);

    const auto error =
        waitForOutcome(backend->createReminder(QStringLiteral("x"), QStringLiteral("personal/none"),
                                               prague(2, 2), true, std::nullopt))
            .error;
    // An unknown list is refused with the source's own error type, not with the CalendarStoreError
    // that a failed save gives.
    EXPECT_TRUE(orvo::test::holds<core::CalendarSourceError>(error));
}

// What the service asks synchronously is answered from memory: a read of the local store
// busy with its files keeps it waiting for nothing.
TEST_F(LocalSourceCalendarBackendTest, TheDefaultCalendarsAnswerWhileAReadIsBusy) {
    write(QStringLiteral("personal/home/a.ics"),
          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
          "DTSTART:20260302T090000Z\r\nSUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Holds the reading of item files until open() is called, which keeps a read busy for as long
    // as the test needs.
    auto gate = std::make_shared<orvo::test::GatedItemFileReader>();
    store::CalendarStoreOptions options;
    options.rootPath = directory.path() + QLatin1String("/calendars");
    options.consentPath = directory.path() + QLatin1String("/consent.json");
    options.indexPath = directory.path() + QLatin1String("/cache/calendar-index");
    options.floatingTimeZone = orvo::test::zone("Europe/Prague");
    options.watchForChanges = false;
    options.readItemFile = gate->reader();
    auto gatedStore = std::make_shared<store::CalendarStore>(options);
    auto source = std::make_shared<core::EventKitSource>(
        gatedStore, std::make_shared<core::LocalStorePrivateExtras>(gatedStore),
        std::make_shared<orvo::test::FixedDateProvider>(orvo::test::gregorian("Europe/Prague"),
                                                        orvo::test::utc(2026, 1, 15)),
        QStringLiteral("Others"));
    const LocalSourceCalendarBackend gatedBackend(source);

    // Starts the read without waiting for it. The event on 2 March lies in the range, so its file
    // has to be read and the read stops at the gate.
    auto reading = source->events(prague(3, 1), prague(4, 1), {QStringLiteral("personal/home")});
    // The defaults are asked once the read is known to be held; asked earlier, they could answer
    // before the store was busy.
    ASSERT_TRUE(gate->waitUntilHolding());
    EXPECT_EQ(gatedBackend.currentDefaultCalendar(CalendarEntityType::event)->id,
              QStringLiteral("personal/home"));
    EXPECT_EQ(gatedBackend.currentDefaultCalendar(CalendarEntityType::reminder)->id,
              QStringLiteral("personal/tasks"));
    EXPECT_TRUE(gate->isHolding()) << "both answered while the read was held";

    // Has to come before await(), which would otherwise wait for a read that is still held. The
    // one event found shows that the read went on to its end.
    gate->open();
    EXPECT_EQ(await(std::move(reading)).size(), 1u);
}

} // namespace
