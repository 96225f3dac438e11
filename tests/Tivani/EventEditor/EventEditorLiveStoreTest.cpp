// All-day events in the editor over the live calendar service, on a folder of calendars in a
// temporary directory: what the store reads from a file is what the editor opens, and what the
// editor saves is read back from the file as written.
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

Date day(int month, int dayOfMonth) {
    return wallTime(prague, 2026, month, dayOfMonth);
}

// The times of a VEVENT file as another reader sees them.
struct WrittenTimes {
    QString start; // DTSTART, with its parameters: "DTSTART;VALUE=DATE:20261217"
    QString end;
    std::optional<int> sequence;

    friend bool operator==(const WrittenTimes&, const WrittenTimes&) = default;
};

std::ostream& operator<<(std::ostream& out, const WrittenTimes& times) {
    return out << times.start.toStdString() << ' ' << times.end.toStdString() << " SEQUENCE "
               << (times.sequence ? std::to_string(*times.sequence) : std::string("absent"));
}

QString property(const QString& contents, const char* name) {
    const QRegularExpression line(QStringLiteral("^(%1[;:][^\\r\\n]*)").arg(QLatin1String(name)),
                                  QRegularExpression::MultilineOption);
    return line.match(contents).captured(1);
}

// The event's own times: a zone definition written beside it has DTSTART lines of its own.
WrittenTimes timesIn(const QString& file) {
    const QString event = file.mid(file.indexOf(QStringLiteral("BEGIN:VEVENT")));
    WrittenTimes times{property(event, "DTSTART"), property(event, "DTEND"), std::nullopt};
    const QString sequence = property(event, "SEQUENCE");
    if (!sequence.isEmpty())
        times.sequence = sequence.section(u':', 1).toInt();
    return times;
}

WrittenTimes allDay(const char* first, const char* dayAfter, std::optional<int> sequence) {
    return {QStringLiteral("DTSTART;VALUE=DATE:") + QLatin1String(first),
            QStringLiteral("DTEND;VALUE=DATE:") + QLatin1String(dayAfter), sequence};
}

// One local account with one event calendar "Home", the live service over it, an editor
// over that service, and the clock at 15 December 2026, 14:20 in Prague.
class EventEditorLiveStoreTest : public ::testing::Test {
protected:
    EventEditorLiveStoreTest() {
        write(QStringLiteral("calendars/local/home/displayname"), "Home");
        write(QStringLiteral("calendars/local/home/components"), "VEVENT");
        write(QStringLiteral("consent.json"), R"({"events": "granted", "reminders": "granted"})");
        startService();
    }

    // A new store and service over the folder, which read the files as they are now.
    void startService() {
        service.reset();
        store.reset();
        platform::calendarstore::CalendarStoreOptions options;
        options.rootPath = directory.filePath(QStringLiteral("calendars"));
        options.consentPath = directory.filePath(QStringLiteral("consent.json"));
        options.indexPath = directory.filePath(QStringLiteral("cache/calendar-index"));
        options.floatingTimeZone = prague.timeZone();
        options.clock = [this] { return dates->now(); };
        options.watchForChanges = false;
        store = std::make_shared<platform::calendarstore::CalendarStore>(options);
        auto source = std::make_shared<core::EventKitSource>(
            store, std::make_shared<core::LocalStorePrivateExtras>(store), dates,
            QStringLiteral("Others"));
        AgendaStoreCalendarService::Collaborators collaborators;
        collaborators.store = std::make_shared<core::AgendaStore>(
            std::vector<std::shared_ptr<core::CalendarSource>>{source});
        collaborators.local = std::make_shared<LocalSourceCalendarBackend>(source);
        collaborators.localStorage = &storage;
        collaborators.mainThread = platform::rx::ImmediateScheduler::instance();
        service = AgendaStoreCalendarService::make(std::move(collaborators));
    }

    void write(const QString& relativePath, const QByteArray& contents) {
        const QString path = directory.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    QString homeFolder() const {
        return directory.filePath(QStringLiteral("calendars/local/home"));
    }

    // Leaves the calendar with this one file, or none, read afresh.
    void replaceEvents(const std::optional<QByteArray>& contents) {
        QDir home(homeFolder());
        for (const QString& name : home.entryList({QStringLiteral("*.ics")}, QDir::Files))
            home.remove(name);
        if (contents)
            write(QStringLiteral("calendars/local/home/offsite.ics"), *contents);
        startService();
    }

    static QByteArray allDayEventFile(const QString& first, const QString& dayAfter) {
        return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:offsite-1\r\nDTSTAMP:20261201T090000Z\r\n"
                          "DTSTART;VALUE=DATE:") +
               first.toLatin1() + "\r\nDTEND;VALUE=DATE:" + dayAfter.toLatin1() +
               "\r\nSUMMARY:Offsite\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    }

    // The only event file of the calendar.
    std::optional<QString> onlyFile() const {
        const QDir folder(homeFolder());
        const QStringList found = folder.entryList({QStringLiteral("*.ics")}, QDir::Files);
        if (found.size() != 1)
            return std::nullopt;
        QFile file(folder.filePath(found.front()));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
    WrittenTimes written() const { return timesIn(onlyFile().value_or(QString())); }

    // The event as the service lists it, as the calendar's windows would open it.
    std::optional<core::EventModel> listedEvent() {
        std::optional<std::vector<core::EventModel>> found;
        const auto subscription =
            service->events(day(12, 1), day(12, 31), {QStringLiteral("local/home")})
                .subscribe([&](const std::vector<core::EventModel>& events) { found = events; });
        processEventsUntil([&] { return found.has_value(); });
        if (!found || found->size() != 1)
            return std::nullopt;
        return found->front();
    }

    // What an editor over the live service needs, as the window's opener hands it over.
    EventEditorViewModel::Dependencies dependencies() const {
        EventEditorViewModel::Dependencies d;
        d.calendarService = service;
        d.dateProvider = dates;
        d.scheduler = platform::rx::MainThreadScheduler::instance();
        d.preferences = std::make_shared<platform::InMemoryUserDefaults>();
        d.linkOpener = std::make_shared<test::FakeLinkOpener>();
        d.invitationComposer = std::make_shared<test::FakeInvitationComposer>();
        d.isTeamsAppInstalled = [] { return false; };
        d.titleReader = test::immediateTitleReader();
        return d;
    }

    std::unique_ptr<EventEditorViewModel> editor(Date start,
                                                 std::optional<core::EventModel> editing) {
        auto model = std::make_unique<EventEditorViewModel>(start, std::move(editing),
                                                            dependencies(), false);
        model->setOnCloseConfirmed([this] { ++closes; });
        processEventsUntil([&] { return model->selectedCalendarId().has_value(); });
        return model;
    }

    // Saves and waits until the window was let go; false when it stayed open.
    bool save(EventEditorViewModel& model) {
        const int before = closes;
        model.saveEvent();
        return processEventsUntil([&] { return closes > before || model.isErrorVisible(); }) &&
               closes > before;
    }

    QTemporaryDir directory;
    std::shared_ptr<test::FixedDateProvider> dates =
        std::make_shared<test::FixedDateProvider>(prague, wallTime(prague, 2026, 12, 15, 14, 20));
    LocalStorageProvider storage{std::make_shared<platform::InMemoryUserDefaults>()};
    std::shared_ptr<platform::calendarstore::CalendarStore> store;
    std::shared_ptr<AgendaStoreCalendarService> service;
    int closes = 0;
};

// Every all-day event, whether another program or the editor wrote it: it opens on its own
// days, an untouched save writes nothing, and moving both ends by a day keeps its length.
TEST_F(EventEditorLiveStoreTest, AnAllDayEventOpensOnItsDaysAndKeepsItsLengthWhenMoved) {
    struct Case {
        const char* what;
        int lastDay; // of December; the event starts on the 17th
        bool fromEditor;
        WrittenTimes stored, earlier, later;
    } cases[] = {
        {"one day from a file", 17, false, allDay("20261217", "20261218", std::nullopt),
         allDay("20261216", "20261217", 1), allDay("20261218", "20261219", 1)},
        {"three days from a file", 19, false, allDay("20261217", "20261220", std::nullopt),
         allDay("20261216", "20261219", 1), allDay("20261218", "20261221", 1)},
        {"one day from the editor", 17, true, allDay("20261217", "20261218", std::nullopt),
         allDay("20261216", "20261217", 1), allDay("20261218", "20261219", 1)},
        {"three days from the editor", 19, true, allDay("20261217", "20261220", std::nullopt),
         allDay("20261216", "20261219", 1), allDay("20261218", "20261221", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fromEditor) {
            replaceEvents(std::nullopt);
            auto created = editor(wallTime(prague, 2026, 12, 17, 9), std::nullopt);
            created->setTitle(QStringLiteral("Offsite"));
            created->setAllDay(true);
            created->setEndDate(day(12, c.lastDay));
            ASSERT_TRUE(save(*created));
        } else {
            replaceEvents(allDayEventFile(QStringLiteral("20261217"), c.stored.end.right(8)));
        }
        const std::optional<QString> original = onlyFile();
        ASSERT_TRUE(original);
        EXPECT_EQ(timesIn(*original), c.stored);

        struct Move {
            int days;
            WrittenTimes expected;
        } moves[] = {{0, c.stored}, {-1, c.earlier}, {1, c.later}};
        for (const Move& move : moves) {
            SCOPED_TRACE(move.days);
            // Each move starts again from the event as it was first stored.
            replaceEvents(original->toUtf8());
            const std::optional<core::EventModel> event = listedEvent();
            ASSERT_TRUE(event);
            ASSERT_TRUE(event->isAllDay);
            auto model = editor(event->start, event);
            EXPECT_EQ(model->startDate(), day(12, 17));
            EXPECT_EQ(model->endDate(), day(12, c.lastDay));
            EXPECT_FALSE(model->hasUnsavedChanges());
            // As the window's pickers would: each shown day moves by the same number of days.
            if (move.days != 0) {
                const auto moved = [&](Date date) {
                    return prague.dateByAdding(platform::CalendarComponent::day, move.days, date)
                        .value_or(date);
                };
                const Date end = moved(model->endDate());
                model->setStartDate(moved(model->startDate()));
                model->setEndDate(end);
            }
            ASSERT_TRUE(save(*model));
            EXPECT_EQ(written(), move.expected);
            if (move.days == 0) {
                EXPECT_EQ(onlyFile(), original);
            }
        }
    }
}

QByteArray timedEventFile(const char* start, const char* end) {
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                      "BEGIN:VEVENT\r\nUID:review-1\r\nDTSTAMP:20261201T090000Z\r\n"
                      "DTSTART;TZID=Europe/Prague:") +
           start + "\r\nDTEND;TZID=Europe/Prague:" + end +
           "\r\nSUMMARY:Review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

WrittenTimes timed(const char* start, const char* end, std::optional<int> sequence) {
    return {QStringLiteral("DTSTART;TZID=Europe/Prague:") + QLatin1String(start),
            QStringLiteral("DTEND;TZID=Europe/Prague:") + QLatin1String(end), sequence};
}

// All-day turned on and off again gives the event its times back: untouched, nothing is
// written; with its day moved meanwhile, it keeps its clock times and length on the new day.
TEST_F(EventEditorLiveStoreTest, AllDayOnAndOffAgainKeepsTheTimes) {
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        int movedDays; // while all-day
        WrittenTimes expected;
    } cases[] = {
        {"within a day", "20261217T103000", "20261217T120000", 0,
         timed("20261217T103000", "20261217T120000", std::nullopt)},
        {"over midnight", "20261217T230000", "20261218T010000", 0,
         timed("20261217T230000", "20261218T010000", std::nullopt)},
        {"moved a day while all-day", "20261217T103000", "20261217T120000", 1,
         timed("20261218T103000", "20261218T120000", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replaceEvents(timedEventFile(c.start, c.end));
        const std::optional<QString> original = onlyFile();
        const std::optional<core::EventModel> event = listedEvent();
        ASSERT_TRUE(event);
        auto model = editor(event->start, event);
        model->setAllDay(true);
        if (c.movedDays != 0)
            model->setStartDate(
                prague
                    .dateByAdding(platform::CalendarComponent::day, c.movedDays, model->startDate())
                    .value_or(model->startDate()));
        model->setAllDay(false);
        EXPECT_EQ(model->hasUnsavedChanges(), c.movedDays != 0);
        ASSERT_TRUE(save(*model));
        EXPECT_EQ(written(), c.expected);
        if (c.movedDays == 0) {
            EXPECT_EQ(onlyFile(), original);
        }
    }
}

// An event its file keeps in UTC, as servers and exports write it, is edited in the user's
// zone (Prague): its times move as the user moves them and its file keeps stating them in UTC;
// only a zone the user picks is written as that zone.
TEST_F(EventEditorLiveStoreTest, AnEventKeptInUtcIsEditedInTheUsersZone) {
    const QByteArray utcEvent("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n"
                              "BEGIN:VEVENT\r\nUID:sync-1\r\nDTSTAMP:20261201T090000Z\r\n"
                              "DTSTART:20261217T093000Z\r\nDTEND:20261217T103000Z\r\n"
                              "SUMMARY:Sync\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    struct Case {
        const char* what;
        int laterHours;
        const char* pickedZone; // none: as the editor opened
        WrittenTimes expected;
    } cases[] = {
        {"untouched",
         0,
         nullptr,
         {QStringLiteral("DTSTART:20261217T093000Z"), QStringLiteral("DTEND:20261217T103000Z"),
          std::nullopt}},
        {"an hour later",
         1,
         nullptr,
         {QStringLiteral("DTSTART:20261217T103000Z"), QStringLiteral("DTEND:20261217T113000Z"), 1}},
        {"another zone picked",
         0,
         "America/Sao_Paulo",
         {QStringLiteral("DTSTART;TZID=America/Sao_Paulo:20261217T103000"),
          QStringLiteral("DTEND;TZID=America/Sao_Paulo:20261217T113000"), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        replaceEvents(utcEvent);
        const std::optional<QString> original = onlyFile();
        const std::optional<core::EventModel> event = listedEvent();
        ASSERT_TRUE(event);
        auto model = editor(event->start, event);
        EXPECT_EQ(model->selectedTimeZoneIdentifier(), prague.timeZone().identifier());
        EXPECT_FALSE(model->hasUnsavedChanges());
        if (c.laterHours != 0) {
            const Date end = model->endDate().addingSeconds(3600.0 * c.laterHours);
            model->setStartDate(model->startDate().addingSeconds(3600.0 * c.laterHours));
            model->setEndDate(end);
        }
        if (c.pickedZone)
            model->setSelectedTimeZoneIdentifier(QString::fromLatin1(c.pickedZone));
        ASSERT_TRUE(save(*model));
        EXPECT_EQ(written(), c.expected);
        if (c.laterHours == 0 && !c.pickedZone) {
            EXPECT_EQ(onlyFile(), original);
        }
    }
}

// The copy goes where the original is, whichever calendar is the default for new events.
TEST_F(EventEditorLiveStoreTest, ADuplicateIsSavedInTheOriginalsCalendar) {
    write(QStringLiteral("calendars/local/work/displayname"), "Work");
    write(QStringLiteral("calendars/local/work/components"), "VEVENT");
    for (const char* folder : {"home", "work"}) {
        SCOPED_TRACE(folder);
        for (const char* each : {"home", "work"}) {
            QDir calendar(
                directory.filePath(QStringLiteral("calendars/local/") + QLatin1String(each)));
            for (const QString& name : calendar.entryList({QStringLiteral("*.ics")}, QDir::Files))
                calendar.remove(name);
        }
        write(QStringLiteral("calendars/local/") + QLatin1String(folder) +
                  QStringLiteral("/review.ics"),
              timedEventFile("20261217T103000", "20261217T120000"));
        startService();
        std::optional<std::vector<core::EventModel>> found;
        const auto subscription =
            service
                ->events(day(12, 1), day(12, 31),
                         {QStringLiteral("local/home"), QStringLiteral("local/work")})
                .subscribe([&](const std::vector<core::EventModel>& events) { found = events; });
        ASSERT_TRUE(processEventsUntil([&] { return found.has_value(); }));
        ASSERT_EQ(found->size(), 1u);
        const core::EventModel original = found->front();

        // As the opener makes it: the copy's fields are set before the calendars arrive.
        EventEditorViewModel copy(original.start, std::nullopt, dependencies(), false);
        copy.setOnCloseConfirmed([this] { ++closes; });
        copy.applyDuplicate(original);
        ASSERT_TRUE(processEventsUntil([&] { return !copy.calendarSections().empty(); }));
        EXPECT_EQ(copy.selectedCalendarId(), original.calendar.id);
        ASSERT_TRUE(save(copy));
        const QStringList copies =
            QDir(directory.filePath(QStringLiteral("calendars/local/") + QLatin1String(folder)))
                .entryList({QStringLiteral("*.ics")}, QDir::Files);
        EXPECT_EQ(copies.size(), 2) << "the original and its copy side by side";
    }
}

} // namespace
} // namespace orvo::app
