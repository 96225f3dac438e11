/*
 * Lays out folders on disk in several shapes, opens a store on them and checks which calendars,
 * kinds and events it reports. Files are written before the store is made, and ids are then
 * compared as text: account, calendar folder and file name joined by slashes, with a dot as the
 * account of a folder that lies directly under the root. The helpers build small events and to-dos
 * in March 2026 and reduce what the store returns to lists of ids, so one comparison covers a
 * whole layout.
 */
#include "tests/platform/calendarstore/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;

namespace {

// The folders other programs make: plain vdirs, collections linked in from elsewhere,
// calendars without our `components` file, accounts without our `email` file.
class CalendarStoreLayout : public orvo::test::StoreFixture {
protected:
    void SetUp() override { grantAccess(); }

    // The uid serves as the title too. Whatever is passed as extra goes in just before END:VEVENT,
    // so each of its lines has to bring its own line ending.
    static QByteArray event(const char* uid, const char* extra = "") {
        const QByteArray component = QByteArray("BEGIN:VEVENT\r\nUID:") + uid +
                                     "\r\nDTSTART:20260301T090000Z\r\nDTEND:20260301T100000Z\r\nSUMMARY:" + uid +
                                     "\r\n" + extra + "END:VEVENT\r\n";
        return calendarText(component.constData());
    }

    static QByteArray todo(const char* uid) {
        const QByteArray component =
            QByteArray("BEGIN:VTODO\r\nUID:") + uid + "\r\nDUE:20260301T090000Z\r\nEND:VTODO\r\n";
        return calendarText(component.constData());
    }

    static std::vector<QString> idsOf(const std::vector<StoreCalendar>& calendars) {
        std::vector<QString> ids;
        for (const StoreCalendar& calendar : calendars)
            ids.push_back(calendar.id);
        return ids;
    }

    // Events made by event() all start at the same moment, so the ids are sorted here to keep the
    // comparison free of the order the store gives them in.
    std::vector<QString> eventIdsInMarch(CalendarStore& store) const {
        std::vector<QString> ids;
        for (const Event& found : store.events(utc(2026, 3, 1), utc(2026, 4, 1)))
            ids.push_back(found.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(CalendarStoreLayout, APlainVdirRootListsTheCollectionsInItBesideAccounts) {
    writeFile(root() + QLatin1String("/personal/displayname"), "Personal");
    writeFile(root() + QLatin1String("/personal/color"), "#3366ff");
    // No file here says which kinds are held: the one event makes personal an event calendar, and
    // the one to-do below makes chores a reminder calendar.
    writeFile(root() + QLatin1String("/personal/a.ics"), event("a"));
    writeFile(root() + QLatin1String("/chores/t.ics"), todo("t"));
    writeFile(makeCalendar(QStringLiteral("work"), QStringLiteral("team"), {{QStringLiteral("components"), "VEVENT"}}) +
                  QLatin1String("/w.ics"),
              event("w"));
    auto store = makeStore();

    EXPECT_EQ(idsOf(store->calendars(EntityType::event)), (std::vector<QString>{"./personal", "work/team"}));
    EXPECT_EQ(idsOf(store->calendars(EntityType::reminder)), (std::vector<QString>{"./chores"}));
    EXPECT_EQ(store->calendar(QStringLiteral("./personal"))->title, QStringLiteral("Personal"));
    EXPECT_EQ(eventIdsInMarch(*store), (std::vector<QString>{"./personal/a.ics", "work/team/w.ics"}));
    ASSERT_TRUE(store->event(QStringLiteral("./personal/a.ics")));

    // A new event goes into the collection where it belongs.
    Event added;
    added.calendarId = QStringLiteral("./personal");
    added.title = QStringLiteral("Added");
    added.start = utc(2026, 3, 2, 9);
    added.end = utc(2026, 3, 2, 10);
    const QString id = store->saveEvent(added);
    EXPECT_TRUE(id.startsWith(QLatin1String("./personal/")));
    // The prefix ./personal/ is 11 characters long, so mid(11) leaves the bare file name, which
    // has to exist in that folder on disk.
    EXPECT_TRUE(QFile::exists(root() + QLatin1String("/personal/") + id.mid(11)));
}

TEST_F(CalendarStoreLayout, LinkedCollectionsAreReadUnlessTheyLeadBackIntoTheStore) {
    QTemporaryDir elsewhere;
    writeFile(elsewhere.path() + QLatin1String("/shared/s.ics"), event("s"));
    writeFile(elsewhere.path() + QLatin1String("/loose/l.ics"), event("l"));
    const QString home = makeCalendar(QStringLiteral("local"), QStringLiteral("home"));
    writeFile(home + QLatin1String("/h.ics"), event("h"));
    ASSERT_TRUE(QFile::link(elsewhere.path() + QLatin1String("/shared"), root() + QLatin1String("/local/shared")));
    ASSERT_TRUE(QFile::link(elsewhere.path() + QLatin1String("/loose"), root() + QLatin1String("/loose")));
    // Links back into the store: a second copy of a calendar, and a loop through the root.
    ASSERT_TRUE(QFile::link(home, root() + QLatin1String("/local/again")));
    // local/round makes the root its own grandchild; a walk that followed it would come to
    // local/round again without end.
    ASSERT_TRUE(QFile::link(root(), root() + QLatin1String("/local/round")));
    ASSERT_TRUE(QFile::link(root(), root() + QLatin1String("/round")));
    auto store = makeStore();

    // Five links were made and two are listed: again repeats local/home under another name, while
    // round leads to the root from both levels.
    EXPECT_EQ(idsOf(store->calendars(EntityType::event)),
              (std::vector<QString>{"./loose", "local/home", "local/shared"}));
    EXPECT_EQ(eventIdsInMarch(*store),
              (std::vector<QString>{"./loose/l.ics", "local/home/h.ics", "local/shared/s.ics"}));
}

TEST_F(CalendarStoreLayout, WithoutComponentsAFolderHoldsTheKindsOfItsFiles) {
    // The last two flags are the kinds expected. A folder with no files counts as an event
    // calendar and not as a reminder one.
    struct Case {
        const char* folder;
        std::vector<QByteArray> files;
        bool events;
        bool reminders;
    } cases[] = {
        {"events", {event("e1"), event("e2")}, true, false},
        {"tasks", {todo("t1")}, false, true},
        {"both", {event("e3"), todo("t2")}, true, true},
        {"empty", {}, true, false},
    };
    for (const Case& c : cases) {
        const QString path = makeCalendar(QStringLiteral("sync"), QString::fromLatin1(c.folder));
        int index = 0;
        for (const QByteArray& contents : c.files)
            writeFile(path + QStringLiteral("/%1.ics").arg(index++), contents);
    }
    auto store = makeStore();
    const auto events = idsOf(store->calendars(EntityType::event));
    const auto reminders = idsOf(store->calendars(EntityType::reminder));
    for (const Case& c : cases) {
        const QString id = QLatin1String("sync/") + QLatin1String(c.folder);
        // Counting, rather than searching, also fails when a calendar is listed twice, as a folder
        // holding both kinds might be.
        EXPECT_EQ(std::count(events.begin(), events.end(), id), c.events ? 1 : 0) << c.folder;
        EXPECT_EQ(std::count(reminders.begin(), reminders.end(), id), c.reminders ? 1 : 0) << c.folder;
    }
}

TEST_F(CalendarStoreLayout, TheUserIsFoundAmongAttendeesByTheAddressesGiven) {
    writeFile(makeCalendar(QStringLiteral("sync"), QStringLiteral("work")) + QLatin1String("/m.ics"),
              event("m", "ORGANIZER:mailto:boss@example.com\r\n"
                         "ATTENDEE;PARTSTAT=ACCEPTED:mailto:boss@example.com\r\n"
                         "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:Me@Example.com\r\n"));
    // The matching address differs from the attendee's only in case and stands second in the list,
    // so both the comparison and the walk through the list are tried. The organizer, attendee 0,
    // must not match in either case.
    struct Case {
        const char* what;
        QStringList userEmails;
        bool found;
    } cases[] = {
        {"no address anywhere", {}, false},
        {"an address of the user's, in another case", {QStringLiteral("other@example.com"), QStringLiteral("me@example.COM")}, true},
    };
    for (const Case& c : cases) {
        // this-> is needed: the new variable hides the fixture's options() from the point where it
        // is declared, its own initializer included.
        auto options = this->options();
        options.userEmails = c.userEmails;
        auto store = makeStore(options);
        const auto read = store->event(QStringLiteral("sync/work/m.ics"));
        ASSERT_TRUE(read) << c.what;
        ASSERT_EQ(read->attendees.size(), 2u) << c.what;
        EXPECT_FALSE(read->attendees[0].isCurrentUser) << c.what;
        EXPECT_EQ(read->attendees[1].isCurrentUser, c.found) << c.what;
    }
}

} // namespace
