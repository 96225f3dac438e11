// The reminder editor and the reminder menu over the live calendar service, on a folder of
// calendars in a temporary directory: what they write is read back with libical.
#include "Tivani/CalendarService/AgendaStoreCalendarService.h"
#include "Tivani/CalendarService/LocalSourceCalendarBackend.h"
#include "Tivani/EventDetails/ContextMenuFactory.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/ReminderEditor/ReminderEditorViewModel.h"

#include "RoridoDizi/EventKit/EventKitSource.h"
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/IcalSupport.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/MainThreadScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/Tivani/EventDetails/EventMenuFixture.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <gtest/gtest.h>

using namespace orvo;
using app::ContextCallbackAction;
using app::ContextMenuFactory;
using app::ContextMenuSource;
using app::ReminderAction;
using app::ReminderEditorViewModel;
using platform::Date;
using test::gregorian;
using test::processEventsUntil;
using test::wallTime;

namespace {

// Due dates, the store's floating zone and the fixed clock all use this calendar, so the expected
// wall times do not depend on the zone of the machine running the tests.
const platform::Calendar saoPaulo = gregorian("America/Sao_Paulo");

// The year is fixed at 2026, so at(3, 2, 10, 30) is 10:30 on 2 March 2026 in São Paulo.
Date at(int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return wallTime(saoPaulo, 2026, month, day, hour, minute, second);
}

// A VTODO as another reader sees it.
struct ReadReminder {
    QString summary;
    // Empty optional when the file has no DESCRIPTION at all, which differs from a DESCRIPTION
    // with empty text.
    std::optional<QString> description;
    QString due;     // "20260302T103000" or "20260302" for a date
    QString dueZone; // TZID of DUE; empty for a date
    bool dueIsDate = false;
    bool completed = false;      // STATUS:COMPLETED
    bool hasCompletedAt = false; // a COMPLETED property
    std::vector<Date> alarms;    // absolute triggers
    int otherAlarms = 0;         // relative triggers
};

// libical returns null for a text that is not there; that becomes a null QString here. The bytes
// are copied, so the result does not depend on libical's memory.
QString text(const char* value) {
    return value ? QString::fromUtf8(value) : QString();
}

// Reads the file from disk and not through the store, so the tests check what was really written.
// It looks at the first VTODO and gives nullopt when the file cannot be opened, does not parse or
// holds no VTODO.
std::optional<ReadReminder> readReminder(const QString& path) {
    platform::calendarstore::configureLibical();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(
        icalparser_parse_string(bytes.constData()), icalcomponent_free);
    if (!calendar)
        return std::nullopt;
    icalcomponent* todo = icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT);
    if (!todo)
        return std::nullopt;
    ReadReminder read;
    read.summary = text(icalcomponent_get_summary(todo));
    // The property is looked up first, because the summary getter's way of mapping null to an
    // empty text would lose the difference between no notes and empty notes.
    if (icalcomponent_get_first_property(todo, ICAL_DESCRIPTION_PROPERTY))
        read.description = text(icalcomponent_get_description(todo));
    if (icalproperty* due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
        const icaltimetype time = icalproperty_get_due(due);
        read.dueIsDate = time.is_date != 0;
        // libical formats into a temporary buffer that it reuses later, so the text is copied at
        // once. A date gives eight digits, a date with time adds "T" and six more.
        read.due = text(icaltime_as_ical_string(time));
        if (icalparameter* zone = icalproperty_get_first_parameter(due, ICAL_TZID_PARAMETER))
            read.dueZone = text(icalparameter_get_tzid(zone));
    }
    if (icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY))
        read.completed = icalproperty_get_status(status) == ICAL_STATUS_COMPLETED;
    read.hasCompletedAt = icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY);
    for (icalcomponent* alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT);
         alarm; alarm = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT)) {
        // A VALARM may come without a TRIGGER; the null time used below then sends it to
        // otherAlarms.
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        const icaltriggertype value =
            trigger ? icalproperty_get_trigger(trigger) : icaltriggertype{icaltime_null_time(), {}};
        // A trigger holds either an absolute time or a duration, and with a duration the time is
        // null. Absolute triggers are in UTC, so the conversion takes no zone: an alarm at 10:30
        // in São Paulo is read as 13:30 UTC and compares equal to at(3, 2, 10, 30) as an instant.
        if (trigger && !icaltime_is_null_time(value.time))
            read.alarms.push_back(Date::fromSecondsSince1970(
                static_cast<double>(icaltime_as_timet_with_zone(value.time, nullptr))));
        else
            ++read.otherAlarms;
    }
    return read;
}

// One local account with one reminder list "Tarefas", the live service over it, and the
// clock at 2026-03-02 09:10 in São Paulo.
class ReminderEditorLiveStoreTest : public ::testing::Test {
protected:
    // Puts the folder of calendars and the consent file on disk first, then builds from the bottom
    // up: the store on those paths, the source over the store, and the service over the source.
    // ImmediateScheduler serves as the service's main thread.
    ReminderEditorLiveStoreTest() {
        write(QStringLiteral("calendars/local/tasks/displayname"), "Tarefas");
        write(QStringLiteral("calendars/local/tasks/components"), "VTODO");
        write(QStringLiteral("consent.json"), R"({"events": "granted", "reminders": "granted"})");
        platform::calendarstore::CalendarStoreOptions options;
        options.rootPath = directory.filePath(QStringLiteral("calendars"));
        options.consentPath = directory.filePath(QStringLiteral("consent.json"));
        options.indexPath = directory.filePath(QStringLiteral("cache/calendar-index"));
        options.floatingTimeZone = saoPaulo.timeZone();
        // The same moment as in the date provider below. The two clocks are set separately, so a
        // change to one has to be made to the other as well.
        options.clock = [] { return at(3, 2, 9, 10); };
        // Without watching, the store is not told by a watcher when a test changes the folder
        // behind its back, as the last test does.
        options.watchForChanges = false;
        store = std::make_shared<platform::calendarstore::CalendarStore>(options);
        // One source is shared: the agenda store takes it as its single calendar source, and the
        // local backend works on the same object.
        auto source = std::make_shared<core::EventKitSource>(
            store, std::make_shared<core::LocalStorePrivateExtras>(store), dates,
            QStringLiteral("Others"));
        app::AgendaStoreCalendarService::Collaborators collaborators;
        collaborators.store = std::make_shared<core::AgendaStore>(
            std::vector<std::shared_ptr<core::CalendarSource>>{source});
        collaborators.local = std::make_shared<app::LocalSourceCalendarBackend>(source);
        collaborators.localStorage = &storage;
        collaborators.mainThread = platform::rx::ImmediateScheduler::instance();
        service = app::AgendaStoreCalendarService::make(std::move(collaborators));
    }

    // Returns void because ASSERT_TRUE needs it; on failure it leaves this helper, not the
    // constructor that called it. Missing parent folders are created, and an existing file is
    // replaced.
    void write(const QString& relativePath, const QByteArray& contents) {
        const QString path = directory.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    // Types into a new editor and saves; true once the window was let go.
    bool saveInEditor(Date due, const QString& title, bool allDay, const QString& notes) {
        // The model lives on the stack, so the function has to wait for the outcome of the save
        // before it returns. This editor uses the real main-thread scheduler, which is why answers
        // come in while events are processed.
        ReminderEditorViewModel model(due, *service, platform::rx::MainThreadScheduler::instance());
        bool closed = false;
        model.onCloseConfirmed = [&closed] { closed = true; };
        // The lists arrive later, and saveReminder() does nothing while no list is selected.
        // Saving before this wait would leave the folder empty and the second wait would run out.
        if (!processEventsUntil([&] { return model.selectedCalendarId().has_value(); }))
            return false;
        model.setTitle(title);
        model.setAllDay(allDay);
        model.setNotes(notes);
        model.saveReminder();
        // An error ends the wait early instead of letting it run out. The last term then turns
        // both an error and a timeout into false.
        return processEventsUntil([&] { return closed || model.isErrorVisible(); }) && closed;
    }

    // The reminder files of the list.
    QStringList files() const {
        // The filter leaves out "displayname" and "components", which the constructor put in the
        // same folder.
        return QDir(directory.filePath(QStringLiteral("calendars/local/tasks")))
            .entryList({QStringLiteral("*.ics")}, QDir::Files);
    }
    // Gives nullopt unless the list holds exactly one file. A test that reads again after an
    // action so also proves that the action changed the reminder in place and did not add a second
    // file.
    std::optional<ReadReminder> readOnly() const {
        const QStringList found = files();
        if (found.size() != 1)
            return std::nullopt;
        return readReminder(directory.filePath(QStringLiteral("calendars/local/tasks/")) +
                            found.front());
    }

    std::vector<core::EventModel> remindersOfMarch() {
        // Stays empty until the first answer, so an answer without events can be told from none
        // yet. After a timeout the caller gets an empty vector, which the size checks of the tests
        // catch.
        std::optional<std::vector<core::EventModel>> found;
        // Asks from 1 March to 1 April for the list "local/tasks", named after its account folder
        // and its own folder. The subscription is held in a variable through the wait below.
        const auto subscription =
            service->events(at(3, 1), at(4, 1), {QStringLiteral("local/tasks")})
                .subscribe([&](const std::vector<core::EventModel>& events) { found = events; });
        processEventsUntil([&] { return found.has_value(); });
        return found.value_or(std::vector<core::EventModel>{});
    }

    // Chooses the entry of the reminder's list-row menu, and waits until it has run.
    void choose(const core::EventModel& reminder, const ReminderAction& action) {
        // Filled by the observer given to the menu model and used as the sign that the action has
        // finished. The observer refers to this local, so the function waits for it before
        // returning.
        std::vector<ContextCallbackAction> reported;
        app::EventActionServices services;
        services.dateProvider = dates;
        services.calendarService = service.get();
        services.alert = alert;
        auto model = ContextMenuFactory::makeViewModel(
            reminder, services, ContextMenuSource::calendar,
            platform::rx::Observer<ContextCallbackAction>::make(
                [&](const ContextCallbackAction& done) { reported.push_back(done); }));
        ASSERT_NE(model, nullptr);
        const auto entries = model->entries();
        // Entries are matched by the action's title, so a title that the menu does not offer fails
        // the assertion below and prints that title.
        const auto chosen = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return !entry.isSeparator && entry.title == action.title();
        });
        ASSERT_NE(chosen, entries.end()) << action.title().toStdString();
        // The index counts separators too, since trigger() is given a position in the full list of
        // entries. Leaving the separators out before searching would choose the wrong entry.
        model->trigger(std::size_t(chosen - entries.begin()));
        // The report is awaited for actions that fail as well: the last test comes through here
        // with a move that ends in an alert.
        ASSERT_TRUE(processEventsUntil([&] { return !reported.empty(); }));
    }

    // Declared first, so it is destroyed last and the folder outlasts the store and the service.
    // It is also ready when the constructor body starts to write files.
    QTemporaryDir directory;
    std::shared_ptr<test::FixedDateProvider> dates =
        std::make_shared<test::FixedDateProvider>(saoPaulo, at(3, 2, 9, 10));
    std::shared_ptr<test::RecordingAlert> alert = std::make_shared<test::RecordingAlert>();
    // The service gets a plain pointer to this object, so it has to stay declared above the
    // service in order to outlive it.
    app::LocalStorageProvider storage{std::make_shared<platform::InMemoryUserDefaults>()};
    std::shared_ptr<platform::calendarstore::CalendarStore> store;
    std::shared_ptr<app::AgendaStoreCalendarService> service;
};

TEST_F(ReminderEditorLiveStoreTest, ATimedReminderIsWrittenListedMovedToTomorrowAndCompleted) {
    // The blanks and the line break around the notes are there to be trimmed; the inner spaces
    // have to survive.
    ASSERT_TRUE(saveInEditor(at(3, 2, 10, 30), QStringLiteral("Ligar para a Ana"), false,
                             QStringLiteral("  Sobre a proposta \n")));
    auto written = readOnly();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->summary, QStringLiteral("Ligar para a Ana"));
    EXPECT_EQ(written->description, QStringLiteral("Sobre a proposta"));
    EXPECT_FALSE(written->dueIsDate);
    // Wall time without a trailing "Z": the zone is named beside it in TZID.
    EXPECT_EQ(written->due, QStringLiteral("20260302T103000"));
    EXPECT_EQ(written->dueZone, QStringLiteral("America/Sao_Paulo"));
    EXPECT_EQ(written->alarms, std::vector<Date>{at(3, 2, 10, 30)});
    EXPECT_EQ(written->otherAlarms, 0);
    EXPECT_FALSE(written->completed);

    auto listed = remindersOfMarch();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().title, QStringLiteral("Ligar para a Ana"));
    EXPECT_EQ(listed.front().start, at(3, 2, 10, 30));

    // One day is added to the due time and not to the clock, which stands at 09:10: 2 March 10:30
    // becomes 3 March 10:30, and the alarm moves with it.
    platform::DateComponents oneDay;
    oneDay.day = 1;
    choose(listed.front(), ReminderAction::remind(oneDay));
    written = readOnly();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->due, QStringLiteral("20260303T103000"));
    EXPECT_EQ(written->alarms, std::vector<Date>{at(3, 3, 10, 30)});

    // Listed again because the menu is built from the model it is given, and the earlier one still
    // has the due time from before the move.
    listed = remindersOfMarch();
    ASSERT_EQ(listed.size(), 1u);
    choose(listed.front(), ReminderAction::complete(listed.front().calendar.colorValue));
    written = readOnly();
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->completed);
    EXPECT_TRUE(written->hasCompletedAt);
    listed = remindersOfMarch();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.front().type.reminderCompleted(), true);
    EXPECT_TRUE(alert->shown.empty());
}

TEST_F(ReminderEditorLiveStoreTest, AnAllDayReminderIsADateWithoutAnAlarmAndStaysOneTomorrow) {
    // The time 10:30 is passed on purpose: an all-day reminder has to drop it from the file and
    // write no alarm for it.
    ASSERT_TRUE(saveInEditor(at(3, 2, 10, 30), QStringLiteral("Pagar o aluguel"), true, {}));
    auto written = readOnly();
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->dueIsDate);
    EXPECT_EQ(written->due, QStringLiteral("20260302"));
    EXPECT_FALSE(written->description.has_value());
    EXPECT_TRUE(written->alarms.empty());
    EXPECT_EQ(written->otherAlarms, 0);

    const auto listed = remindersOfMarch();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed.front().isAllDay);
    platform::DateComponents oneDay;
    oneDay.day = 1;
    choose(listed.front(), ReminderAction::remind(oneDay));
    written = readOnly();
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->dueIsDate);
    // Still a date after the move: one day later, with no time and no alarm brought in.
    EXPECT_EQ(written->due, QStringLiteral("20260303"));
    EXPECT_TRUE(written->alarms.empty());
}

// Deleted by another program while the menu was open: the move fails and nothing is written.
TEST_F(ReminderEditorLiveStoreTest, MovingAReminderDeletedMeanwhileWritesNothing) {
    ASSERT_TRUE(saveInEditor(at(3, 2, 10, 30), QStringLiteral("Ligar"), false, {}));
    const auto listed = remindersOfMarch();
    ASSERT_EQ(listed.size(), 1u);
    // Removed after listing, so the menu below works from a model whose file no longer exists.
    ASSERT_TRUE(QFile::remove(directory.filePath(QStringLiteral("calendars/local/tasks/")) +
                              files().front()));
    platform::DateComponents fiveMinutes;
    fiveMinutes.minute = 5;
    choose(listed.front(), ReminderAction::remind(fiveMinutes));
    // The failed move must not write the reminder back from the model it holds; the user is told
    // by one alert.
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(alert->shown.size(), 1u);
}

} // namespace
