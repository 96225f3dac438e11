#include "tests/platform/calendarstore/StoreFixture.h"

#include "tests/fakes/GatedItemFileReader.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;
using namespace std::chrono_literals;

namespace {

class CalendarStoreChangeNotice : public orvo::test::StoreFixture {
protected:
    void SetUp() override {
        grantAccess();
        home = makeCalendar(QStringLiteral("local"), QStringLiteral("home"));
        writeFile(home + QLatin1String("/a.ics"), event("a", "First"));
        store = makeStore();
        QObject::connect(store.get(), &CalendarStore::changed, [this] { ++notices; });
    }

    static QByteArray event(const char* uid, const char* title) {
        const QByteArray component = QByteArray("BEGIN:VEVENT\r\nUID:") + uid +
                                     "\r\nDTSTART:20260301T090000Z\r\nSUMMARY:" + title +
                                     "\r\nEND:VEVENT\r\n";
        return calendarText(component.constData());
    }

    std::vector<QString> titles() const {
        std::vector<QString> result;
        for (const Event& found : store->events(utc(2026, 3, 1), utc(2026, 3, 2)))
            result.push_back(found.title);
        return result;
    }

    QString home;
    std::unique_ptr<CalendarStore> store;
    int notices = 0;
};

TEST_F(CalendarStoreChangeNotice, OurOwnWriteIsAnnouncedOnce) {
    Event first = store->event(QStringLiteral("local/home/a.ics")).value();
    first.title = QStringLiteral("Renamed");
    store->saveEvent(first);
    EXPECT_EQ(notices, 0) << "announced from the event loop, never inside the call";
    EXPECT_TRUE(runUntil([&] { return notices > 0; }));
    runFor(150ms);
    EXPECT_EQ(notices, 1);
}

TEST_F(CalendarStoreChangeNotice, ChangesByOtherProgramsAreAnnouncedAndRead) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<QString> expected;
    } cases[] = {
        {"a new file",
         [&] { writeFile(home + QLatin1String("/b.ics"), event("b", "Second")); },
         {QStringLiteral("First"), QStringLiteral("Second")}},
        {"a file rewritten in place",
         [&] {
             QFile file(home + QLatin1String("/b.ics"));
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(event("b", "Changed"));
         },
         {QStringLiteral("Changed"), QStringLiteral("First")}},
        {"a file replaced by another",
         [&] {
             writeFile(home + QLatin1String("/.b.tmp"), event("b", "Replaced"));
             ASSERT_EQ(std::rename((home + QLatin1String("/.b.tmp")).toUtf8().constData(),
                                   (home + QLatin1String("/b.ics")).toUtf8().constData()),
                       0);
         },
         {QStringLiteral("First"), QStringLiteral("Replaced")}},
        {"a file removed",
         [&] { QFile::remove(home + QLatin1String("/b.ics")); },
         {QStringLiteral("First")}},
        {"a new calendar",
         [&] {
             writeFile(makeCalendar(QStringLiteral("other"), QStringLiteral("cal")) +
                           QLatin1String("/c.ics"),
                       event("c", "Third"));
         },
         {QStringLiteral("First"), QStringLiteral("Third")}},
        {"a calendar removed",
         [&] { QDir(root() + QLatin1String("/other")).removeRecursively(); },
         {QStringLiteral("First")}},
    };
    for (const auto& c : cases) {
        notices = 0;
        c.change();
        EXPECT_TRUE(runUntil([&] { return notices > 0; })) << c.what;
        auto found = titles();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

TEST_F(CalendarStoreChangeNotice, ABurstOfChangesIsAnnouncedOnce) {
    for (int i = 0; i < 20; ++i)
        writeFile(home + QStringLiteral("/burst%1.ics").arg(i), event("burst", "Burst"));
    EXPECT_TRUE(runUntil([&] { return notices > 0; }));
    runFor(150ms);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(titles().size(), 21u);
}

TEST_F(CalendarStoreChangeNotice, ACalendarsNameChangedInPlaceIsAnnounced) {
    writeFile(home + QLatin1String("/displayname"), "Home");
    EXPECT_TRUE(runUntil([&] { return notices > 0; }));
    EXPECT_EQ(store->calendar(QStringLiteral("local/home"))->title, QStringLiteral("Home"));
    notices = 0;
    QFile file(home + QLatin1String("/displayname"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("Casa");
    file.close();
    EXPECT_TRUE(runUntil([&] { return notices > 0; }));
    EXPECT_EQ(store->calendar(QStringLiteral("local/home"))->title, QStringLiteral("Casa"));
}

TEST_F(CalendarStoreChangeNotice, AStoreGoneBeforeItsNoticeIsQuiet) {
    Event first = store->event(QStringLiteral("local/home/a.ics")).value();
    first.title = QStringLiteral("Renamed");
    store->saveEvent(first);
    writeFile(home + QLatin1String("/b.ics"), event("b", "Second"));
    store.reset();
    runFor(50ms);
    EXPECT_EQ(notices, 0);
}

// A read busy parsing its files holds nothing the store's thread needs: the accounts, the
// calendars, the default calendar and the change notice all answer meanwhile.
TEST_F(CalendarStoreChangeNotice, AReadBusyWithItsFilesKeepsNothingWaiting) {
    auto gate = std::make_shared<orvo::test::GatedItemFileReader>();
    auto gatedOptions = options();
    gatedOptions.readItemFile = gate->reader();
    auto gated = makeStore(std::move(gatedOptions));
    int gatedNotices = 0;
    QObject::connect(gated.get(), &CalendarStore::changed, [&] { ++gatedNotices; });
    std::thread reading([&] { gated->events(utc(2026, 3, 1), utc(2026, 3, 2)); });
    ASSERT_TRUE(gate->waitUntilHolding());

    EXPECT_EQ(gated->accounts().size(), 1u);
    EXPECT_EQ(gated->calendars(EntityType::event).size(), 1u);
    EXPECT_TRUE(gated->defaultCalendar(EntityType::event));
    writeFile(home + QLatin1String("/b.ics"), event("b", "Second"));
    EXPECT_TRUE(runUntil([&] { return gatedNotices > 0; }));
    EXPECT_TRUE(gate->isHolding()) << "all of the above answered while the read was held";

    gate->open();
    reading.join();
}

// Two reads that need the same file at once parse it once: the second waits for the first's
// parse instead of reading the file again.
TEST_F(CalendarStoreChangeNotice, TwoReadsAtOnceParseAFileOnce) {
    auto gate = std::make_shared<orvo::test::GatedItemFileReader>();
    auto gatedOptions = options();
    gatedOptions.readItemFile = gate->reader();
    auto gated = makeStore(std::move(gatedOptions));
    std::vector<Event> first;
    std::vector<Event> second;
    std::thread one([&] { first = gated->events(utc(2026, 3, 1), utc(2026, 3, 2)); });
    ASSERT_TRUE(gate->waitUntilHolding());
    std::thread other([&] { second = gated->events(utc(2026, 3, 1), utc(2026, 3, 2)); });
    // A second parse of the file would reach the gate within moments.
    EXPECT_FALSE(gate->waitUntilHolding(std::chrono::milliseconds(300), 2));

    gate->open();
    one.join();
    other.join();
    EXPECT_EQ(gate->reads(), 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.front().title, first.front().title);
}

// A file that takes long to parse does not keep the other calendars from showing: a window
// read answers after a while with the files parsed by then, and the late file is announced
// as a change once it is parsed, without being parsed again.
TEST_F(CalendarStoreChangeNotice, ASlowFileDoesNotHoldTheOtherCalendarsBack) {
    const QString work = makeCalendar(QStringLiteral("local"), QStringLiteral("work"));
    writeFile(work + QLatin1String("/slow.ics"), event("slow", "Slow"));
    auto gate = std::make_shared<orvo::test::GatedItemFileReader>(QStringLiteral("slow.ics"));
    auto gatedOptions = options();
    gatedOptions.readItemFile = gate->reader();
    gatedOptions.slowFileWait = 100ms;
    auto gated = makeStore(std::move(gatedOptions));
    int gatedNotices = 0;
    QObject::connect(gated.get(), &CalendarStore::changed, [&] { ++gatedNotices; });
    const auto titlesOf = [](const std::vector<Event>& events) {
        std::vector<QString> result;
        for (const Event& found : events)
            result.push_back(found.title);
        return result;
    };

    std::vector<Event> early;
    std::thread reading([&] { early = gated->events(utc(2026, 3, 1), utc(2026, 3, 2)); });
    reading.join();
    EXPECT_TRUE(gate->isHolding()) << "the read answered while the slow file was being parsed";
    EXPECT_EQ(titlesOf(early), std::vector<QString>{QStringLiteral("First")});

    gate->open();
    ASSERT_TRUE(runUntil([&] { return gatedNotices > 0; }));
    EXPECT_EQ(titlesOf(gated->events(utc(2026, 3, 1), utc(2026, 3, 2))),
              (std::vector<QString>{QStringLiteral("First"), QStringLiteral("Slow")}));
    EXPECT_EQ(gate->reads(), 1);
}

// Quitting does not wait for a read of a large folder: once the store stops, a read under way
// parses no further files and answers nothing, and later reads answer nothing at once.
TEST_F(CalendarStoreChangeNotice, AStoppedStoreEndsTheReadUnderWay) {
    constexpr int fileCount = 64;
    for (int i = 0; i < fileCount; ++i)
        writeFile(home + QStringLiteral("/many%1.ics").arg(i), event("many", "Many"));
    auto gate = std::make_shared<orvo::test::GatedItemFileReader>();
    auto gatedOptions = options();
    gatedOptions.readItemFile = gate->reader();
    auto gated = makeStore(std::move(gatedOptions));
    std::vector<Event> found{Event{}};
    std::thread reading([&] { found = gated->events(utc(2026, 3, 1), utc(2026, 3, 2)); });
    ASSERT_TRUE(gate->waitUntilHolding());

    gated->stopReading();
    gate->open();
    reading.join();
    EXPECT_TRUE(found.empty());
    EXPECT_LT(gate->reads(), fileCount / 2) << "the files after the stop were left unread";
    EXPECT_TRUE(gated->events(utc(2026, 3, 1), utc(2026, 3, 2)).empty());
}

// The files already parsed are expanded and made into events after the parse, and with tens
// of thousands of them that takes seconds for which the end of the program waits: a read
// stops between two files once the store stops, and answers nothing.
TEST_F(CalendarStoreChangeNotice, AStopEndsTheExpansionOfParsedFiles) {
    constexpr int fileCount = 1500;
    for (int i = 0; i < fileCount; ++i) {
        const QByteArray component = "BEGIN:VEVENT\r\nUID:daily" + QByteArray::number(i) +
                                     "\r\nDTSTART:20260301T090000Z\r\nRRULE:FREQ=DAILY\r\n"
                                     "SUMMARY:Daily\r\nEND:VEVENT\r\n";
        writeFile(home + QStringLiteral("/daily%1.ics").arg(i),
                  calendarText(component.constData()));
    }
    auto parsed = makeStore();
    // Every file parsed (the list of damaged files waits for them all, where a window read
    // answers with the files parsed within its wait); each read below uses a window of its
    // own, so none finds the occurrences of another already expanded.
    ASSERT_TRUE(parsed->malformedFiles().empty());
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(parsed->events(utc(2026, 3, 2), utc(2026, 4, 1)).size(), std::size_t{30 * fileCount});
    const auto whole = std::chrono::steady_clock::now() - began;

    std::atomic<bool> started{false};
    std::vector<Event> found{Event{}};
    std::chrono::steady_clock::duration took{};
    std::thread reading([&] {
        started = true;
        const auto from = std::chrono::steady_clock::now();
        found = parsed->events(utc(2026, 4, 2), utc(2026, 5, 2));
        took = std::chrono::steady_clock::now() - from;
    });
    while (!started)
        std::this_thread::yield();
    // Well inside the expansion: looking the files up and finding them parsed takes a moment.
    std::this_thread::sleep_for(whole / 4);
    parsed->stopReading();
    reading.join();
    EXPECT_TRUE(found.empty());
    EXPECT_LT(took, whole * 3 / 4) << "the read went on after the stop";
}

} // namespace
