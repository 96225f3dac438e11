#include "platform/calendarstore/StoreIndex.h"

#include "tests/platform/calendarstore/StoreFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <limits>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;

namespace {

const QString storeRoot = QStringLiteral("/home/user/calendars");

IndexEntries twoEntries() {
    IndexEntries entries;
    entries.insert(QStringLiteral("work/team/a.ics"),
                   IndexEntry{FileSignature{120, 1'700'000'000'123'456'789, 42},
                              ItemComponent::Kind::event,
                              {100, 200}});
    entries.insert(QStringLiteral("./tasks/b%20c.ics"),
                   IndexEntry{FileSignature{7, -5, 0},
                              ItemComponent::Kind::reminder,
                              {std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max()}});
    return entries;
}

// The body with a checksum that holds, so that only what the lines say is judged.
QByteArray signedIndex(const QByteArray& body) {
    return body + "sha256 " + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() +
           '\n';
}

QByteArray bodyWith(const QByteArray& line) {
    return "orvo-calendar-index 1\nroot %2Fhome%2Fuser%2Fcalendars\n" + line;
}

TEST(StoreIndex, EntriesReadBackAsWritten) {
    const IndexEntries entries = twoEntries();
    const auto decoded = StoreIndex::decode(StoreIndex::encode(storeRoot, entries), storeRoot);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, entries);
    EXPECT_TRUE(decoded->value(QStringLiteral("work/team/a.ics")).hasKnownSpan());
    EXPECT_FALSE(decoded->value(QStringLiteral("./tasks/b%20c.ics")).hasKnownSpan());
}

TEST(StoreIndex, AnythingOddMakesTheWholeIndexUntrusted) {
    const QByteArray good = StoreIndex::encode(storeRoot, twoEntries());
    QByteArray flipped = good;
    flipped[good.indexOf("120")] = '9';
    struct Case {
        const char* what;
        QByteArray contents;
    } cases[] = {
        {"empty", {}},
        {"cut short", good.left(good.size() - 10)},
        {"one byte changed", flipped},
        {"another version", QByteArray(good).replace("index 1", "index 2")},
        {"no checksum", good.left(good.lastIndexOf("sha256"))},
        {"a line too many fields", signedIndex(bodyWith("a/b/c.ics 1 2 3 e 4 5 6\n"))},
        {"a kind that is none", signedIndex(bodyWith("a/b/c.ics 1 2 3 x 4 5\n"))},
        {"a number with a sign", signedIndex(bodyWith("a/b/c.ics +1 2 3 e 4 5\n"))},
        {"a number too large", signedIndex(bodyWith("a/b/c.ics 99999999999999999999 2 3 e 4 5\n"))},
        {"a negative size", signedIndex(bodyWith("a/b/c.ics -1 2 3 e 4 5\n"))},
        {"a span that ends first", signedIndex(bodyWith("a/b/c.ics 1 2 3 e 5 4\n"))},
        {"an id that leaves the store", signedIndex(bodyWith("../b/c.ics 1 2 3 e 4 5\n"))},
        {"an id that is no file", signedIndex(bodyWith("a/b 1 2 3 e 4 5\n"))},
        {"one id twice", signedIndex(bodyWith("a/b/c.ics 1 2 3 e 4 5\na/b/c.ics 1 2 3 e 4 5\n"))},
        {"two spaces", signedIndex(bodyWith("a/b/c.ics  1 2 3 e 4 5\n"))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(StoreIndex::decode(c.contents, storeRoot)) << c.what;
    EXPECT_TRUE(StoreIndex::decode(signedIndex(bodyWith("a/b/c.ics 1 2 3 e 4 5\n")), storeRoot));
    EXPECT_FALSE(StoreIndex::decode(good, QStringLiteral("/elsewhere"))) << "another store's index";
}

// Counts the files the store reads to parse them.
class CountingReader {
public:
    CalendarStoreOptions::ItemFileReader reader() {
        return [this](const QString& path, std::int64_t limit, ReadFailure* failure) {
            std::lock_guard lock(mutex_);
            read_.insert(QFileInfo(path).fileName());
            return readWholeFile(path, limit, failure);
        };
    }
    std::set<QString> takeRead() {
        std::lock_guard lock(mutex_);
        return std::exchange(read_, {});
    }

private:
    std::mutex mutex_;
    std::set<QString> read_;
};

class StoreIndexOfAStore : public orvo::test::StoreFixture {
protected:
    void SetUp() override {
        grantAccess();
        calendar = makeCalendar(QStringLiteral("local"), QStringLiteral("home"),
                                {{QStringLiteral("components"), "VEVENT"}});
        writeFile(calendar + QLatin1String("/old.ics"), event("old", "20200301T090000Z", ""));
        writeFile(calendar + QLatin1String("/march.ics"), event("march", "20260310T090000Z", ""));
        writeFile(calendar + QLatin1String("/weekly.ics"),
                  event("weekly", "20250106T090000Z", "RRULE:FREQ=WEEKLY\r\n"));
        writeFile(
            calendar + QLatin1String("/ended.ics"),
            event("ended", "20200106T090000Z", "RRULE:FREQ=DAILY;UNTIL=20200301T000000Z\r\n"));
    }

    static QByteArray event(const char* uid, const char* start, const char* rule) {
        const QByteArray component = QByteArray("BEGIN:VEVENT\r\nUID:") + uid +
                                     "\r\nDTSTART:" + start + "\r\n" + rule + "SUMMARY:" + uid +
                                     "\r\nEND:VEVENT\r\n";
        return calendarText(component.constData());
    }

    QString indexPath() const {
        return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
               QLatin1String("/com.mavelin.orvo.agenda/calendar-index");
    }

    // A start of the store that reads March 2026; answers the files it parsed.
    std::set<QString> startAndReadMarch(std::size_t expectedEvents = 6) {
        auto options = this->options();
        options.readItemFile = counter.reader();
        auto store = makeStore(options);
        EXPECT_EQ(store->events(utc(2026, 3, 1), utc(2026, 4, 1)).size(), expectedEvents);
        return counter.takeRead();
    }

    QString calendar;
    CountingReader counter;
};

TEST_F(StoreIndexOfAStore, ALaterStartParsesOnlyTheFilesThatCanMeetTheWindow) {
    const std::set<QString> all{"ended.ics", "march.ics", "old.ics", "weekly.ics"};
    EXPECT_EQ(startAndReadMarch(), all) << "the first start knows no span";
    EXPECT_EQ(modeOf(indexPath()), 0600u);
    EXPECT_EQ(modeOf(QFileInfo(indexPath()).absolutePath()), 0700u);

    EXPECT_EQ(startAndReadMarch(), (std::set<QString>{"march.ics", "weekly.ics"}));

    // A file changed since the index was written is parsed again, whatever the index says.
    writeFile(calendar + QLatin1String("/old.ics"), event("old", "20260311T090000Z", ""));
    EXPECT_EQ(startAndReadMarch(7), (std::set<QString>{"march.ics", "old.ics", "weekly.ics"}));
}

// The parse gives way to the interface: every file is read on a thread running at a lower
// priority than the one that asked.
TEST_F(StoreIndexOfAStore, FilesAreParsedAtALowerPriorityThanTheReader) {
    for (int index = 0; index < 40; ++index)
        writeFile(calendar + QStringLiteral("/many-%1.ics").arg(index),
                  event("many", "20260312T090000Z", ""));
    std::mutex mutex;
    std::vector<int> niceness;
    auto options = this->options();
    options.readItemFile = [&](const QString& path, std::int64_t limit, ReadFailure* failure) {
        const int own = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
        std::lock_guard lock(mutex);
        niceness.push_back(own);
        return readWholeFile(path, limit, failure);
    };
    const int reader = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    auto store = makeStore(options);
    EXPECT_EQ(store->events(utc(2026, 3, 1), utc(2026, 4, 1)).size(), 46u);
    ASSERT_EQ(niceness.size(), 44u);
    for (const int each : niceness)
        EXPECT_GT(each, reader);
}

TEST_F(StoreIndexOfAStore, ADamagedIndexIsRebuiltNotTrusted) {
    startAndReadMarch();
    const QByteArray good = readFile(indexPath());
    struct Case {
        const char* what;
        QByteArray contents;
    } cases[] = {
        {"garbage", "not an index at all"},
        {"cut short", good.left(good.size() / 2)},
        {"a changed span", QByteArray(good).replace(" e ", " e 1")},
    };
    for (const Case& c : cases) {
        writeFile(indexPath(), c.contents);
        EXPECT_EQ(startAndReadMarch().size(), 4u) << c.what << ": every file parsed again";
        EXPECT_TRUE(StoreIndex::decode(readFile(indexPath()), QDir::cleanPath(root())))
            << c.what << ": rebuilt";
    }
}

} // namespace

namespace {

// A file whose rules cost too much to expand over a window is found only when a read
// expands it, after the (parallel) parse has taken it in, whether or not the index knew its
// span; a rule that never matches is found by that parse itself.
TEST_F(StoreIndexOfAStore, AFileTooCostlyToExpandIsSkippedWithItsReasonAndTheReadGoesOn) {
    // Enough files that the parse is spread over several threads.
    constexpr int plainFiles = 48;
    for (int i = 0; i < plainFiles; ++i) {
        const QByteArray uid = "plain" + QByteArray::number(i);
        writeFile(calendar + u'/' + QString::fromLatin1(uid) + QLatin1String(".ics"),
                  event(uid.constData(), "20260320T090000Z", ""));
    }
    const QByteArray everySecond = event("seconds", "20260301T090000Z", "RRULE:FREQ=SECONDLY\r\n");
    writeFile(calendar + QLatin1String("/seconds.ics"), everySecond);
    writeFile(
        calendar + QLatin1String("/never.ics"),
        event("never", "20260101T090000Z", "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30\r\n"));
    const std::size_t readable = 6 + plainFiles;
    const auto reported = [](const CalendarStore& store) {
        std::set<QString> names;
        for (const MalformedFile& file : store.malformedFiles())
            if (!file.reason.isEmpty())
                names.insert(file.path.section(u'/', -1));
        return names;
    };
    const std::set<QString> bothHostileFiles{"never.ics", "seconds.ics"};

    for (const char* start :
         {"the first start knows no span", "a later start takes the span from the index"}) {
        auto options = this->options();
        options.readItemFile = counter.reader();
        auto store = makeStore(options);
        EXPECT_EQ(store->events(utc(2026, 3, 1), utc(2026, 4, 1)).size(), readable) << start;
        EXPECT_EQ(reported(*store), bothHostileFiles) << start;
        EXPECT_TRUE(counter.takeRead().count(QStringLiteral("seconds.ics"))) << start;

        // Skipped until it changes: neither read nor expanded again, and no window of it is
        // kept to hide it.
        EXPECT_EQ(store->events(utc(2026, 3, 1), utc(2026, 4, 1)).size(), readable) << start;
        EXPECT_EQ(reported(*store), bothHostileFiles) << start;
        EXPECT_TRUE(counter.takeRead().empty()) << start;
        EXPECT_FALSE(store->event(QStringLiteral("local/home/seconds.ics"), utc(2026, 3, 1, 9)))
            << start;
    }
    EXPECT_EQ(readFile(calendar + QLatin1String("/seconds.ics")), everySecond);

    // A lookup of one occurrence, before any window, finds the cost the same way.
    {
        auto store = makeStore();
        EXPECT_FALSE(store->event(QStringLiteral("local/home/seconds.ics"), utc(2026, 3, 20, 9)));
        EXPECT_EQ(reported(*store), bothHostileFiles);
    }

    // Once the file changes it is read again.
    writeFile(calendar + QLatin1String("/seconds.ics"),
              event("seconds", "20260301T090000Z", "RRULE:FREQ=DAILY;COUNT=3\r\n"));
    auto store = makeStore();
    EXPECT_EQ(store->events(utc(2026, 3, 1), utc(2026, 4, 1)).size(), readable + 3);
    EXPECT_EQ(reported(*store), (std::set<QString>{"never.ics"}));
}

} // namespace
