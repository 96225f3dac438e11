// An event that another program rewrites while it is open in the editor, over the live
// calendar service and a watched folder of calendars: saving keeps the other program's change
// and refuses, in the error alert, to overwrite a field both changed.
#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/CalendarService/AgendaStoreCalendarService.h"
#include "Tivani/CalendarService/LocalSourceCalendarBackend.h"
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "RoridoDizi/EventKit/EventKitSource.h"
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/MainThreadScheduler.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using platform::Calendar;
using platform::Date;
using test::gregorian;
using test::processEventsUntil;
using test::wallTime;

const Calendar prague = gregorian("Europe/Prague");

// Builds one event whose UID, title and times stay fixed, so two results differ in place and notes
// alone and count as versions of the same event. The values go in unescaped, so pass text without
// commas, semicolons, backslashes or line breaks. Lines end in CRLF, as iCalendar requires.
QByteArray eventFile(const char* location, const char* notes) {
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Other//EN\r\n"
                      "BEGIN:VEVENT\r\nUID:review-1\r\nDTSTAMP:20261201T090000Z\r\n"
                      "DTSTART;TZID=Europe/Prague:20261217T100000\r\n"
                      "DTEND;TZID=Europe/Prague:20261217T110000\r\nSUMMARY:Review\r\n"
                      "LOCATION:") +
           location + "\r\nDESCRIPTION:" + notes + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Returns the rest of the first line that starts with the name and a colon, or an empty string if
// there is none. "LOCATION:Hall" gives "Hall", while DTSTART gives nothing because a parameter
// stands before its colon. The name becomes part of the pattern, so it must hold no regular
// expression characters.
QString property(const QByteArray& contents, const char* name) {
    const QRegularExpression line(QStringLiteral("^%1:([^\\r\\n]*)").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(contents)).captured(1);
}

// One local event calendar "Home" holding review.ics, watched as the application watches it,
// and the clock at 15 December 2026, 14:20 in Prague.
class EventEditorConflictTest : public ::testing::Test {
protected:
    EventEditorConflictTest() {
        // The folder, the consent and the event are written before the store is created, so it
        // finds them in place when it opens.
        write(QStringLiteral("calendars/local/home/displayname"), "Home");
        write(QStringLiteral("calendars/local/home/components"), "VEVENT");
        write(QStringLiteral("consent.json"), R"({"events": "granted", "reminders": "granted"})");
        write(eventPath, eventFile("Room", "Agenda"));

        platform::calendarstore::CalendarStoreOptions options;
        options.rootPath = directory.filePath(QStringLiteral("calendars"));
        options.consentPath = directory.filePath(QStringLiteral("consent.json"));
        options.indexPath = directory.filePath(QStringLiteral("cache/calendar-index"));
        options.floatingTimeZone = prague.timeZone();
        // Reads the fixture's clock at each call, so the store and the editor agree on the current
        // time.
        options.clock = [this] { return dates->now(); };
        // A short delay, since each outside rewrite in the test has to wait for the store to
        // notice it.
        options.changeDebounce = std::chrono::milliseconds(10);
        store = std::make_shared<platform::calendarstore::CalendarStore>(options);
        // The same source serves the agenda store and the local backend below, so listing and
        // saving work on one calendar store.
        auto source = std::make_shared<core::EventKitSource>(
            store, std::make_shared<core::LocalStorePrivateExtras>(store), dates,
            QStringLiteral("Others"));
        AgendaStoreCalendarService::Collaborators collaborators;
        collaborators.store = std::make_shared<core::AgendaStore>(
            std::vector<std::shared_ptr<core::CalendarSource>>{source});
        collaborators.local = std::make_shared<LocalSourceCalendarBackend>(source);
        // A plain pointer, so storage must outlive the service. It does, because it is declared
        // earlier and members are destroyed in reverse order.
        collaborators.localStorage = &storage;
        collaborators.mainThread = platform::rx::ImmediateScheduler::instance();
        service = AgendaStoreCalendarService::make(std::move(collaborators));
    }

    // Returns nothing because ASSERT_TRUE needs a void function. A failed assertion leaves just
    // this helper, and the caller goes on.
    void write(const QString& relativePath, const QByteArray& contents) {
        const QString path = directory.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Closed when it goes out of scope, so the contents have been handed to the file system
        // when write returns.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    QByteArray stored() const {
        QFile file(directory.filePath(eventPath));
        // A file that cannot be read gives empty bytes, which then fail the comparisons in the
        // test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::optional<core::EventModel> listedEvent() {
        // Declared before the subscription, whose callback writes to it, so it is destroyed after
        // it.
        std::optional<std::vector<core::EventModel>> found;
        const auto subscription =
            service
                ->events(wallTime(prague, 2026, 12, 1), wallTime(prague, 2026, 12, 31),
                         {QStringLiteral("local/home")})
                .subscribe([&](const std::vector<core::EventModel>& events) { found = events; });
        processEventsUntil([&] { return found.has_value(); });
        // No answer in time, no event or more than one all count as "not listed", so a caller can
        // simply ask again.
        if (!found || found->size() != 1)
            return std::nullopt;
        return found->front();
    }

    // Another program rewrites the file; true once the store has read the new contents.
    bool rewriteFromOutside(const QByteArray& contents, const QString& id) {
        write(eventPath, contents);
        // The new place is the sign that the file was read. It must therefore differ from the
        // previous one, as "Hall" does from "Room"; with an equal place this would return true
        // before the store had noticed anything.
        const QString location = property(contents, "LOCATION");
        return processEventsUntil([&] {
            const auto event = store->event(id);
            return event && event->location == location;
        });
    }

    // Opens the event over the live service, with title parsing switched off by the last
    // constructor argument. The model gets its own copy of the event, which later stands for what
    // the user saw before the other program wrote.
    std::unique_ptr<EventEditorViewModel> editor(const core::EventModel& editing) {
        EventEditorViewModel::Dependencies d;
        d.calendarService = service;
        d.dateProvider = dates;
        d.scheduler = platform::rx::MainThreadScheduler::instance();
        d.preferences = std::make_shared<platform::InMemoryUserDefaults>();
        d.linkOpener = std::make_shared<test::FakeLinkOpener>();
        d.invitationComposer = std::make_shared<test::FakeInvitationComposer>();
        d.isTeamsAppInstalled = [] { return false; };
        d.titleReader = test::immediateTitleReader();
        auto model =
            std::make_unique<EventEditorViewModel>(editing.start, editing, std::move(d), false);
        model->setOnCloseConfirmed([this] { ++closes; });
        // The calendars arrive through the event loop here, so the model is ready once one is
        // selected.
        processEventsUntil([&] { return model->selectedCalendarId().has_value(); });
        return model;
    }

    const QString eventPath = QStringLiteral("calendars/local/home/review.ics");
    // Removes the folder when destroyed. It is declared before the store and the service so that
    // they are gone by then.
    QTemporaryDir directory;
    std::shared_ptr<test::FixedDateProvider> dates =
        std::make_shared<test::FixedDateProvider>(prague, wallTime(prague, 2026, 12, 15, 14, 20));
    LocalStorageProvider storage{std::make_shared<platform::InMemoryUserDefaults>()};
    std::shared_ptr<platform::calendarstore::CalendarStore> store;
    std::shared_ptr<AgendaStoreCalendarService> service;
    int closes = 0;
};

// The other program moved the review to the hall and rewrote its agenda meanwhile.
TEST_F(EventEditorConflictTest, SavingKeepsAnotherProgramsChangeOrSaysWhyItCannot) {
    struct Case {
        const char* what;
        // A plain function pointer, so the edits below are lambdas without captures.
        void (*edit)(EventEditorViewModel&);
        bool saves;
        const char* title; // as stored afterwards
        const char* location;
    } cases[] = {
        {"the title changed here",
         [](EventEditorViewModel& m) { m.setTitle(QStringLiteral("Design review")); }, true,
         "Design review", "Hall"},
        {"the place changed on both sides",
         [](EventEditorViewModel& m) { m.setLocation(QStringLiteral("Kitchen")); }, false, "Review",
         "Hall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray theirs = eventFile("Hall", "Their agenda");
        // Both cases share one fixture, so the file is put back first. The second case starts with
        // "Hall" on disk, and the wait below makes sure the listed event shows "Room" again before
        // the editor opens.
        write(eventPath, eventFile("Room", "Agenda"));
        std::optional<core::EventModel> event;
        ASSERT_TRUE(processEventsUntil([&] {
            event = listedEvent();
            return event && event->location == QStringLiteral("Room");
        }));
        auto model = editor(*event);
        // The order matters: the editor already holds "Room" when the file changes to "Hall", and
        // the user's edit and the save come after that. Rewriting before the editor opened would
        // leave no conflict.
        ASSERT_TRUE(rewriteFromOutside(theirs, event->id));
        c.edit(*model);
        // The counter runs on across the cases, so closing is measured against its value before
        // this save.
        const int before = closes;
        model->saveEvent();
        // Saving is asynchronous and ends either with the window closing or with an error, so the
        // wait accepts both and the checks below tell them apart.
        ASSERT_TRUE(processEventsUntil([&] { return closes > before || model->isErrorVisible(); }));

        const QByteArray after = stored();
        EXPECT_EQ(property(after, "SUMMARY"), QLatin1String(c.title));
        EXPECT_EQ(property(after, "LOCATION"), QLatin1String(c.location));
        // The user never touched the notes, so the other program's text has to survive in both
        // cases. In the first, the new title joins "Hall" and "Their agenda" in one file.
        EXPECT_EQ(property(after, "DESCRIPTION"), QLatin1String("Their agenda"));
        if (c.saves) {
            EXPECT_EQ(closes, before + 1);
            continue;
        }
        // Refused: the file is the other program's, and the window stays with the user's input.
        EXPECT_EQ(after, theirs);
        EXPECT_EQ(closes, before);
        ASSERT_TRUE(model->error());
        EXPECT_TRUE(model->error()->message().contains(QLatin1String("another program")))
            << model->error()->message().toStdString();
        // The place went from "Room" to "Kitchen" here and to "Hall" there. The file keeps "Hall"
        // while the editor keeps "Kitchen", so the user's input is not lost.
        EXPECT_EQ(model->location(), QLatin1String("Kitchen"));
    }
}

} // namespace
} // namespace orvo::app
