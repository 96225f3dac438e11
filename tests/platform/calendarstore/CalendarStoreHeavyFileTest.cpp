// A file that takes long to read, or is refused only after a long look, holds up neither the
// other calendars nor the application's end, and is never rewritten.
#include "tests/platform/calendarstore/StoreFixture.h"

#include "tests/fakes/GatedItemFileReader.h"

#include <algorithm>
#include <thread>

using namespace orvo::platform::calendarstore;
using orvo::test::GatedItemFileReader;
using orvo::test::utc;
using namespace std::chrono_literals;

namespace {

// Files of many short lines, each under the store's size limit of 10 MiB.
QByteArray manyShortLines() {
    QByteArray body;
    body.reserve(1'500'000 * 6);
    for (int line = 0; line < 1'500'000; ++line)
        body.append("X-A:1\n");
    return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//EN\nBEGIN:VEVENT\nUID:heavy\n"
           "DTSTART:20260301T100000Z\nSUMMARY:Heavy\n" +
           body + "END:VEVENT\nEND:VCALENDAR\n";
}

QByteArray manyCategoryLines() {
    QByteArray line("CATEGORIES:a");
    for (char value = 'b'; value < 'b' + 29; ++value)
        line.append(',').append(value);
    line.append('\n');
    QByteArray body;
    body.reserve(145'000 * line.size());
    for (int at = 0; at < 145'000; ++at)
        body.append(line);
    return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//EN\nBEGIN:VEVENT\nUID:heavy\n"
           "DTSTART:20260301T100000Z\nSUMMARY:Heavy\n" +
           body + "END:VEVENT\nEND:VCALENDAR\n";
}

QByteArray manySiblingComponents() {
    QByteArray body;
    body.reserve(655'000 * 14);
    for (int at = 0; at < 655'000; ++at)
        body.append("BEGIN:X\nEND:X\n");
    return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//t//EN\nBEGIN:VEVENT\nUID:heavy\n"
           "DTSTART:20260301T100000Z\nSUMMARY:Heavy\n" +
           body + "END:VEVENT\nEND:VCALENDAR\n";
}

const QString heavyName = QStringLiteral("0-heavy.ics");

class CalendarStoreHeavyFile : public orvo::test::StoreFixture {
protected:
    void SetUp() override {
        grantAccess();
        home = makeCalendar(QStringLiteral("local"), QStringLiteral("home"));
        for (const char* name : {"Breakfast", "Lunch", "Dinner"})
            writeFile(home + u'/' + QString::fromLatin1(name).toLower() + QLatin1String(".ics"),
                      event(name));
    }

    // The heavy file sorts first in its calendar: a batch parsed in order would reach the
    // good files only after it.
    void writeHeavy(const QByteArray& contents) { writeFile(home + u'/' + heavyName, contents); }

    static QByteArray event(const char* title) {
        const QByteArray component = QByteArray("BEGIN:VEVENT\r\nUID:") + title +
                                     "\r\nDTSTART:20260301T090000Z\r\nSUMMARY:" + title +
                                     "\r\nEND:VEVENT\r\n";
        return calendarText(component.constData());
    }

    static std::vector<QString> titlesOf(const std::vector<Event>& events) {
        std::vector<QString> titles;
        for (const Event& found : events)
            titles.push_back(found.title);
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    static std::vector<QString> goodTitles() {
        return {QStringLiteral("Breakfast"), QStringLiteral("Dinner"), QStringLiteral("Lunch")};
    }

    static std::vector<Event> eventsOf(CalendarStore& store) {
        return store.events(utc(2026, 3, 1), utc(2026, 3, 2));
    }

    static std::optional<MalformedFile> heavyAmong(const std::vector<MalformedFile>& files) {
        for (const MalformedFile& file : files)
            if (file.path.endsWith(heavyName))
                return file;
        return std::nullopt;
    }

    QString home;
};

// On the real parsing threads, from disk: each shape is refused with its reason, the good
// files show, and the heavy file is left as it was.
TEST_F(CalendarStoreHeavyFile, ManyShortLinesAreRefusedAndTheGoodFilesShow) {
    const struct {
        const char* shape;
        QByteArray (*make)();
        const char* reason;
    } cases[] = {
        {"a million and a half short lines", manyShortLines, "more properties"},
        {"145,000 lines of 30 categories", manyCategoryLines, "more properties"},
        {"655,000 sibling components", manySiblingComponents, "more components"},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.shape);
        const QByteArray heavy = shape.make();
        ASSERT_LT(heavy.size(), 10 * 1024 * 1024) << "under the size limit, so it is parsed";
        writeHeavy(heavy);
        auto store = makeStore();

        EXPECT_EQ(titlesOf(eventsOf(*store)), goodTitles());
        const auto refused = heavyAmong(store->malformedFiles());
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->reason.contains(QLatin1String(shape.reason)))
            << refused->reason.toStdString();
        EXPECT_TRUE(readFile(home + u'/' + heavyName) == heavy) << "the file is left as it was";
    }
}

// A read answers after a while with the files parsed by then; the others are announced one by
// one as they are parsed, not after the slowest of them.
TEST_F(CalendarStoreHeavyFile, GoodFilesAreAnnouncedWhileAHeavyOneIsStillInHand) {
    const QByteArray heavy = manyShortLines();
    writeHeavy(heavy);
    auto heavyGate = std::make_shared<GatedItemFileReader>(heavyName);
    auto goodGate = std::make_shared<GatedItemFileReader>();
    auto gatedOptions = options();
    gatedOptions.slowFileWait = 50ms;
    gatedOptions.readItemFile = [heavyRead = heavyGate->reader(), goodRead = goodGate->reader()](
                                    const QString& path, std::int64_t limit, ReadFailure* failure) {
        return path.endsWith(u'/' + heavyName) ? heavyRead(path, limit, failure)
                                               : goodRead(path, limit, failure);
    };
    auto store = makeStore(std::move(gatedOptions));
    int notices = 0;
    QObject::connect(store.get(), &CalendarStore::changed, [&] { ++notices; });

    std::vector<Event> first{Event{}};
    std::thread reading([&] { first = eventsOf(*store); });
    reading.join();
    EXPECT_TRUE(first.empty()) << "every file was still held when the read answered";

    goodGate->open();
    ASSERT_TRUE(runUntil([&] { return notices > 0; }, 20s));
    EXPECT_EQ(titlesOf(eventsOf(*store)), goodTitles());
    EXPECT_TRUE(heavyGate->isHolding()) << "the good files came while the heavy one was in hand";

    heavyGate->open();
    ASSERT_TRUE(runUntil([&] { return heavyAmong(store->malformedFiles()).has_value(); }, 20s));
    EXPECT_EQ(titlesOf(eventsOf(*store)), goodTitles());
    EXPECT_EQ(heavyGate->reads(), 1) << "the heavy file was read once";
    EXPECT_TRUE(readFile(home + u'/' + heavyName) == heavy);
}

// Quitting waits for no parse: the stop lets every read go at once, the store's end does not
// wait for the parse in hand either, and that parse ends later on its own, letting go of
// what it held without touching the store.
TEST_F(CalendarStoreHeavyFile, QuittingDoesNotWaitForAParseInHand) {
    const struct {
        const char* read;
        std::function<bool(CalendarStore&)> answersNothing;
    } cases[] = {
        {"a window read", [](CalendarStore& store) { return eventsOf(store).empty(); }},
        {"a read of the heavy item",
         [](CalendarStore& store) {
             return !store.event(QStringLiteral("local/home/") + heavyName).has_value();
         }},
        {"a read of the malformed files",
         [](CalendarStore& store) { return store.malformedFiles().empty(); }},
    };
    writeHeavy(manyShortLines());
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.read);
        auto gate = std::make_shared<GatedItemFileReader>(heavyName);
        auto gatedOptions = options();
        gatedOptions.readItemFile = gate->reader();
        // Only the stop ends the wait of a window read.
        gatedOptions.slowFileWait = 600s;
        auto store = makeStore(std::move(gatedOptions));

        bool answeredNothing = false;
        std::thread reading([&] { answeredNothing = shape.answersNothing(*store); });
        ASSERT_TRUE(gate->waitUntilHolding());
        store->stopReading();
        reading.join();
        EXPECT_TRUE(answeredNothing);
        EXPECT_TRUE(gate->isHolding()) << "the read ended while the parse was in hand";

        store.reset();
        EXPECT_TRUE(gate->isHolding()) << "the store ended while the parse was in hand";

        gate->open();
        EXPECT_TRUE(runUntil([&] { return gate.use_count() == 1; }, 30s))
            << "the parse let go of what it held once it ended";
    }
}

} // namespace
