/*
 * Pins the stored form of AgendaSnapshot and the rules its values follow. A golden JSON file and
 * goldenSnapshot() describe the same snapshot, so encoding must give those bytes and decoding must
 * give that value, while small edits to the bytes show what the reader refuses or tolerates. The
 * middle tests cover sorting on construction, comparison, age, the reduced copy and link schemes.
 * The file tests write into temporary folders and check permissions, when a write is skipped and
 * where the files live.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "RoridoDizi/Snapshot/InternetDateTime.h"
#include "platform/foundation/Error.h"
#include "tests/RoridoDizi/Snapshot/SnapshotTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using orvo::core::AgendaSnapshot;
using orvo::core::InternetDateTime;
using orvo::test::fileBytes;
using orvo::test::goldenSnapshot;
using orvo::test::snapshotEvent;
using orvo::test::snapshotReminder;
using orvo::test::utc;
using orvo::test::writeBytes;

namespace {

// The folder comes from a macro that the build must define as a string literal, since it is joined
// to the file name at compile time.
QByteArray golden() {
    return fileBytes(QStringLiteral(ORVO_SNAPSHOT_GOLDEN_DIR "/agenda-snapshot.json"));
}

// Returns just the permission bits, without the file type. A failed lookup gives 0, which matches
// none of the modes expected below, so a file that was not created fails the comparison.
unsigned modeOf(const QString& path) {
    // The struct keyword is needed because stat is also the name of the function called next.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777u;
}

// --- the file form ---

TEST(AgendaSnapshotFormat, EncodesExactlyAsTheGoldenFile) {
    // Stops first on empty golden bytes, so a file that could not be read is not reported as an
    // encoding difference.
    ASSERT_FALSE(golden().isEmpty());
    // The comparison is byte for byte, so key order and the escaping of slashes as \/ belong to
    // the form, not only the values.
    EXPECT_EQ(goldenSnapshot().encoded(), golden());
}

// The opposite direction needs its own test: equal bytes on writing say nothing about whether each
// field is read back.
TEST(AgendaSnapshotFormat, DecodesTheGoldenFileToTheSameSnapshot) {
    const std::optional<AgendaSnapshot> decoded = AgendaSnapshot::decode(golden());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, goldenSnapshot());
}

TEST(AgendaSnapshotFormat, KeepsTheStoredOrderOnReading) {
    // Titles out of order on purpose: the reader must not sort again.
    const QByteArray bytes =
        R"({"events":[)"
        R"({"colorHex":"#000000","end":"2024-06-10T11:00:00Z","id":"b","isAllDay":false,"start":"2024-06-10T10:00:00Z","title":"B"},)"
        R"({"colorHex":"#000000","end":"2024-06-10T11:00:00Z","id":"a","isAllDay":false,"start":"2024-06-10T09:00:00Z","title":"A"}],)"
        R"("generatedAt":"2024-06-10T08:30:00Z","version":1})";
    // Building a snapshot from these two events would put "a" first, as it starts at 09:00 and "b"
    // at 10:00. Reading has to leave "b" in front.
    const auto decoded = AgendaSnapshot::decode(bytes);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->events.size(), 2u);
    EXPECT_EQ(decoded->events[0].id, QStringLiteral("b"));
    // Keys left out of the file come back as absent values, not as empty lists.
    EXPECT_FALSE(decoded->calendars);
    EXPECT_FALSE(decoded->reminders);
    EXPECT_FALSE(decoded->coversUntil);
}

// Each row changes one thing in the golden file; every one of them makes it unreadable.
TEST(AgendaSnapshotFormat, RefusesEveryInputOutsideTheForm) {
    // A row swaps one piece of the golden text for another. The pieces must match the file's
    // bytes, including its escaped slashes, and the label names the row when it fails.
    struct Case {
        const char* what;
        QByteArray from;
        QByteArray to;
    };
    // The rows cover the JSON structure, the version, the strict date form, required keys, and
    // types that must not be converted, such as a number given as text. The version row with no
    // replacement takes the comma before the key too, so the result is still valid JSON and fails
    // for the absent key alone.
    const std::vector<Case> cases{
        {"not JSON", "{\"calendars\"", "{calendars"},
        {"a list at the top", "{\"calendars\"", "[{\"calendars\""},
        {"version 2", "\"version\":1", "\"version\":2"},
        {"version as text", "\"version\":1", "\"version\":\"1\""},
        {"version not whole", "\"version\":1", "\"version\":1.5"},
        {"no version", ",\"version\":1", ""},
        {"no generatedAt", "\"generatedAt\":\"2024-06-10T08:30:00Z\",", ""},
        {"null generatedAt", "\"generatedAt\":\"2024-06-10T08:30:00Z\"", "\"generatedAt\":null"},
        {"fractional seconds", "2024-06-10T08:30:00Z", "2024-06-10T08:30:00.5Z"},
        {"an offset", "2024-06-10T08:30:00Z", "2024-06-10T08:30:00+00:00"},
        {"lower-case z", "2024-06-10T08:30:00Z", "2024-06-10T08:30:00z"},
        {"a date alone", "\"2024-06-10T08:30:00Z\"", "\"2024-06-10\""},
        {"a day that is not real", "2024-06-10T08:30:00Z", "2024-02-30T08:30:00Z"},
        {"a second past 59", "2024-06-10T08:30:00Z", "2024-06-10T08:30:60Z"},
        {"a date as a number", "\"2024-06-10T08:30:00Z\"", "1718008200"},
        {"bad coversUntil", "2024-06-12T03:00:00Z", "tomorrow"},
        {"events not a list", "\"events\":[", "\"events\":{\"x\":["},
        {"an event without id", "\"id\":\"E2|1718064000.0\",", ""},
        {"an event id as a number", "\"id\":\"E2|1718064000.0\"", "\"id\":2"},
        {"isAllDay as text", "\"isAllDay\":true", "\"isAllDay\":\"true\""},
        {"an event without colour", "\"colorHex\":\"#3499FF\",\"end\"", "\"end\""},
        {"a calendar without account", "\"account\":\"Casa\",", ""},
        {"a reminder without isFlagged", "\"isFlagged\":true,", ""},
        {"priority as text", "\"priority\":1", "\"priority\":\"1\""},
        {"priority not whole", "\"priority\":1", "\"priority\":1.5"},
        {"a location as a number", "\"location\":\"Sala 3\\/B\"", "\"location\":3"},
        {"a link that is no link", "https:\\/\\/teams.microsoft.com", "https:\\/\\/tea ms.microsoft.com"},
        {"a link with half a character", "meetup-join", "meetup-jo\\ud800in"},
        {"an empty link", "\"https:\\/\\/teams.microsoft.com\\/l\\/meetup-join\\/abc?x=1\"", "\"\""},
        {"an event that is not an object", "{\"calendarID\":\"cal-1\"", "7,{\"calendarID\":\"cal-1\""},
    };
    const QByteArray base = golden();
    // The unchanged bytes must decode first; otherwise each row below would pass for a reason that
    // has nothing to do with its edit.
    ASSERT_TRUE(AgendaSnapshot::decode(base));
    for (const Case& row : cases) {
        QByteArray changed = base;
        // Guards the next step: if the golden file changes and a piece is no longer in it, the row
        // stops here instead of testing an edit that never took place.
        ASSERT_TRUE(changed.contains(row.from)) << row.what;
        // Replaces the first match only, so a piece that occurs several times still makes a single
        // change.
        changed.replace(changed.indexOf(row.from), row.from.size(), row.to);
        EXPECT_FALSE(AgendaSnapshot::decode(changed)) << row.what;
    }
    EXPECT_FALSE(AgendaSnapshot::decode(QByteArray()));
}

// An optional value may be null as well as left out, unlike generatedAt, where null makes the file
// unreadable. Unknown keys are skipped, so a file with extra keys can still be read.
TEST(AgendaSnapshotFormat, ReadsNullOptionalsAsAbsentAndIgnoresUnknownKeys) {
    QByteArray bytes = golden();
    bytes.replace("\"coversUntil\":\"2024-06-12T03:00:00Z\"", "\"coversUntil\":null,\"extra\":[1]");
    bytes.replace("\"location\":\"Sala 3\\/B\"", "\"location\":null");
    const auto decoded = AgendaSnapshot::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->coversUntil);
    EXPECT_FALSE(decoded->events[1].location);
}

// A readable link with a scheme that is not allowed costs only the link; the event and the rest of
// the file survive. That is milder than a malformed link, which makes the whole file unreadable.
TEST(AgendaSnapshotFormat, DropsAStoredMeetingLinkOfASchemeNotAllowed) {
    for (const char* link : {"javascript:alert(1)", "file:\\/\\/\\/etc\\/passwd", "mailto:a@b.c"}) {
        QByteArray bytes = golden();
        bytes.replace("https:\\/\\/teams.microsoft.com\\/l\\/meetup-join\\/abc?x=1", link);
        const auto decoded = AgendaSnapshot::decode(bytes);
        ASSERT_TRUE(decoded) << link;
        EXPECT_FALSE(decoded->events[1].meetingURL) << link;
        EXPECT_EQ(decoded->events[1].title, goldenSnapshot().events[1].title);
    }
}

// Fractions are rounded down, not towards zero: 1718008200.75 gives 08:30:00, and -0.5 gives the
// last second of 1969 where cutting off the fraction would give 1970. Times that do not fit the
// form give no text.
TEST(AgendaSnapshotFormat, WritesWholeSecondsInUtcAndReadsOnlyThatForm) {
    EXPECT_EQ(InternetDateTime::text(utc(1718008200.75)), QStringLiteral("2024-06-10T08:30:00Z"));
    EXPECT_EQ(InternetDateTime::text(utc(-0.5)), QStringLiteral("1969-12-31T23:59:59Z"));
    EXPECT_EQ(InternetDateTime::text(utc(951782400)), QStringLiteral("2000-02-29T00:00:00Z"));
    EXPECT_FALSE(InternetDateTime::text(utc(1e300)));
    EXPECT_FALSE(InternetDateTime::text(utc(std::nan(""))));
    EXPECT_EQ(InternetDateTime::date(u"2000-02-29T00:00:00Z"), utc(951782400));
    // 1900 was no leap year, since it divides by 100 but not by 400; 2000 divides by both, so its
    // 29 February is accepted.
    EXPECT_FALSE(InternetDateTime::date(u"1900-02-29T00:00:00Z"));
    EXPECT_FALSE(InternetDateTime::date(u"2024-06-10 08:30:00Z"));
}

// 1e13 seconds lie about 317,000 years after 1970, so no date text exists for them. Encoding
// throws instead of leaving the required key out, which would produce a file the reader refuses.
TEST(AgendaSnapshotFormat, ASnapshotWithADateBeyondTheFormCannotBeEncoded) {
    AgendaSnapshot snapshot = goldenSnapshot();
    snapshot.generatedAt = utc(1e13);
    EXPECT_THROW((void)snapshot.encoded(), orvo::Error);
}

TEST(AgendaSnapshotFormat, KeepsALoneSurrogateThroughTheFile) {
    AgendaSnapshot snapshot(utc(0), {snapshotEvent("s", QStringLiteral("a") + QChar(0xD800) + "b", 1, 2)},
                            std::nullopt, std::nullopt);
    const QByteArray bytes = snapshot.encoded();
    EXPECT_TRUE(bytes.contains(R"("title":"a\ud800b")")) << bytes.constData();
    EXPECT_EQ(AgendaSnapshot::decode(bytes), snapshot);
}

// --- values ---

TEST(AgendaSnapshot, SortsEachListOnConstruction) {
    // All-day events come first, so "day" leads although it starts last. Then the start decides,
    // and then the title: "t1" and "t1-again" come before "t2" at the same start.
    const AgendaSnapshot snapshot(
        utc(0),
        {snapshotEvent("t2", "B", 100, 200), snapshotEvent("t1", "A", 100, 200),
         snapshotEvent("early", "Z", 50, 60), snapshotEvent("day", "Z", 500, 600, true),
         snapshotEvent("t1-again", "A", 100, 300)},
        std::nullopt,
        std::vector<AgendaSnapshot::Reminder>{
            snapshotReminder("none", "A", 10), snapshotReminder("p10", "A", 10, 10),
            snapshotReminder("p5", "A", 10, 5), snapshotReminder("earlier", "Z", 5)});
    std::vector<QString> eventIds;
    for (const auto& event : snapshot.events)
        eventIds.push_back(event.id);
    EXPECT_EQ(eventIds, (std::vector<QString>{"day", "early", "t1", "t1-again", "t2"}));
    std::vector<QString> reminderIds;
    for (const auto& reminder : *snapshot.reminders)
        reminderIds.push_back(reminder.id);
    // Reminders go by due time first. At equal due times a lower priority number comes first, and
    // one with no priority ranks after 5 and before 10.
    EXPECT_EQ(reminderIds, (std::vector<QString>{"earlier", "p5", "none", "p10"}));
}

TEST(AgendaSnapshot, OrdersTitlesByCodePointsAfterNormalising) {
    // "É" written as E + combining accent equals the composed "É", which sorts after "Z" by
    // code point; a character beyond the basic plane sorts after U+FFFD.
    const AgendaSnapshot snapshot(
        utc(0),
        {snapshotEvent("astral", QString::fromUtf8("😀"), 1, 2),
         snapshotEvent("decomposed", QStringLiteral("E\u0301"), 1, 2),
         snapshotEvent("replacement", QStringLiteral("\uFFFD"), 1, 2),
         snapshotEvent("z", QStringLiteral("Z"), 1, 2),
         snapshotEvent("lower", QStringLiteral("a"), 1, 2)},
        std::nullopt, std::nullopt);
    std::vector<QString> ids;
    for (const auto& event : snapshot.events)
        ids.push_back(event.id);
    // Comparing UTF-16 units would put the emoji before U+FFFD, as its first unit is D83D. Without
    // normalising, the decomposed title would sort by its plain E, ahead of "Z".
    EXPECT_EQ(ids, (std::vector<QString>{"z", "lower", "decomposed", "replacement", "astral"}));
}

// Equality compares everything, while sameContent leaves out version and date. write relies on
// that difference to skip a file whose content has not changed.
TEST(AgendaSnapshot, SameContentIgnoresVersionAndDateButNotAbsentAgainstEmpty) {
    AgendaSnapshot first = goldenSnapshot();
    AgendaSnapshot later = first;
    later.generatedAt = utc(2e9);
    later.version = 7;
    EXPECT_TRUE(first.sameContent(later));
    EXPECT_FALSE(first == later);
    AgendaSnapshot withoutReminders = first;
    withoutReminders.reminders.reset();
    AgendaSnapshot noReminders = first;
    noReminders.reminders.emplace();
    // An absent reminder list means no access and an empty one means nothing to do, so moving from
    // one to the other counts as a change.
    EXPECT_FALSE(withoutReminders.sameContent(noReminders));
}

// The limit of 129,600 seconds, or 36 hours, is exclusive: one second less is still fresh. A date
// slightly ahead of the clock is tolerated, here by 60 seconds, but one a full day ahead is not.
TEST(AgendaSnapshot, FreshForThirtySixHoursButNotFromTheFuture) {
    AgendaSnapshot snapshot;
    snapshot.generatedAt = utc(1'000'000);
    EXPECT_TRUE(snapshot.isFresh(utc(1'000'000)));
    EXPECT_TRUE(snapshot.isFresh(utc(1'000'000 + 129'599)));
    EXPECT_FALSE(snapshot.isFresh(utc(1'000'000 + 129'600)));
    EXPECT_TRUE(snapshot.isFresh(utc(1'000'000 - 60)));
    EXPECT_FALSE(snapshot.isFresh(utc(1'000'000 - 86'400)));
}

// The reduced copy still has both events with place and meeting link. What goes is the calendar
// list, the reminders, the covered end and, within the events, the calendar id and service name.
TEST(AgendaSnapshot, ReducedCopyDropsCalendarsServicesRemindersAndEnd) {
    const AgendaSnapshot reduced = goldenSnapshot().forOrvoVelkar();
    EXPECT_EQ(reduced.version, 1);
    EXPECT_FALSE(reduced.calendars);
    EXPECT_FALSE(reduced.reminders);
    EXPECT_FALSE(reduced.coversUntil);
    ASSERT_EQ(reduced.events.size(), 2u);
    EXPECT_FALSE(reduced.events[1].calendarID);
    EXPECT_FALSE(reduced.events[1].meetingService);
    EXPECT_TRUE(reduced.events[1].meetingURL);
    EXPECT_EQ(reduced.events[1].location, QStringLiteral("Sala 3/B"));
}

// The reminder-list mark puts each calendar on one side or the other. Without calendars both calls
// return empty lists, so callers need no separate check for absence.
TEST(AgendaSnapshot, SplitsCalendarsIntoEventCalendarsAndReminderLists) {
    const AgendaSnapshot snapshot = goldenSnapshot();
    ASSERT_EQ(snapshot.eventCalendars().size(), 1u);
    EXPECT_EQ(snapshot.eventCalendars()[0].id, QStringLiteral("cal-1"));
    ASSERT_EQ(snapshot.reminderLists().size(), 1u);
    EXPECT_EQ(snapshot.reminderLists()[0].id, QStringLiteral("ms:AAA/b"));
    EXPECT_TRUE(AgendaSnapshot().eventCalendars().empty());
    EXPECT_TRUE(AgendaSnapshot().reminderLists().empty());
}

// The host and the rest of the link play no part, and upper case in the scheme is accepted. A link
// without a scheme is refused, even if it has a host.
TEST(AgendaSnapshot, AllowsMeetingLinksByTheirSchemeAlone) {
    struct Case {
        const char* link;
        bool allowed;
    };
    for (const Case row : {Case{"MSTEAMS:/l/meetup-join/x", true}, Case{"https://example.com", true},
                           Case{"zoommtg://zoom.us/join?confno=1", true},
                           Case{"mailto:ana@example.com", false}, Case{"tel:+351", false},
                           Case{"//no-scheme.example/x", false}, Case{"javascript:x", false}}) {
        const QUrl url(QString::fromLatin1(row.link));
        EXPECT_EQ(AgendaSnapshot::allowedMeetingURL(url).has_value(), row.allowed) << row.link;
    }
    // No link in gives no link out, so an optional value can be passed straight through.
    EXPECT_FALSE(AgendaSnapshot::allowedMeetingURL(std::nullopt));
}

// --- files ---

TEST(AgendaSnapshotFiles, WritesIntoNewOwnerOnlyFoldersAsAnOwnerOnlyFile) {
    QTemporaryDir root;
    // Neither folder exists yet, so write has to create both levels itself.
    const QString path = root.filePath(QStringLiteral("group/inner/agenda-snapshot.json"));
    // True means that the file was written; false covers both a skipped write and no path to write
    // to.
    EXPECT_TRUE(goldenSnapshot().write(path));
    EXPECT_EQ(fileBytes(path), golden());
    // The agenda is private data, so only the owner may read the file or enter the folders created
    // for it, at both levels.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("group"))), 0700u);
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("group/inner"))), 0700u);
    // Just the finished file may be left in the folder, with no second one from the writing.
    EXPECT_EQ(QDir(root.filePath(QStringLiteral("group/inner"))).entryList(QDir::Files).size(), 1);
}

// Only the date differs, so the second write is skipped and the file keeps its old generatedAt.
// The modification time is compared as well, because rewriting identical bytes would leave the
// content check satisfied.
TEST(AgendaSnapshotFiles, LeavesAFileWithTheSameContentUntouched) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("agenda-snapshot.json"));
    ASSERT_TRUE(goldenSnapshot().write(path));
    const auto before = QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
    AgendaSnapshot later = goldenSnapshot();
    later.generatedAt = utc(1718090000);
    EXPECT_FALSE(later.write(path));
    EXPECT_EQ(fileBytes(path), golden());
    EXPECT_EQ(QFileInfo(path).fileTime(QFileDevice::FileModificationTime), before);
}

TEST(AgendaSnapshotFiles, RewritesAFileOfAnotherVersionOrWithOtherContent) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("agenda-snapshot.json"));
    // The reader refuses version 2, so the stored file cannot count as the same content and is
    // replaced, although nothing but the version differs.
    QByteArray otherVersion = golden();
    otherVersion.replace("\"version\":1", "\"version\":2");
    ASSERT_TRUE(writeBytes(path, otherVersion));
    EXPECT_TRUE(goldenSnapshot().write(path));
    EXPECT_EQ(fileBytes(path), golden());

    AgendaSnapshot fractional = goldenSnapshot();
    // The file will hold 10:00:00Z, which reads back as 1718013600 without the half second.
    fractional.events[1].start = utc(1718013600.5);
    EXPECT_TRUE(fractional.write(path));
    EXPECT_TRUE(fractional.write(path)); // stored to whole seconds, so never the same content
}

TEST(AgendaSnapshotFiles, ReadsNothingFromNoPathAMissingOrAnOversizedFile) {
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("agenda-snapshot.json"));
    // No path is an ordinary case for both calls: reading gives nothing and writing returns false,
    // with no exception.
    EXPECT_FALSE(AgendaSnapshot::read(std::nullopt));
    EXPECT_FALSE(AgendaSnapshot::read(path));
    EXPECT_FALSE(AgendaSnapshot().write(std::nullopt));

    QByteArray padded = golden();
    // The padding goes in as an unknown key right after the opening brace, so the JSON stays valid
    // and would be read if it were smaller. Its value alone is as long as the limit, so size is
    // the only ground for refusal.
    padded.insert(1, "\"padding\":\"" + QByteArray(AgendaSnapshot::maxFileSize, 'x') + "\",");
    ASSERT_TRUE(writeBytes(path, padded));
    EXPECT_FALSE(AgendaSnapshot::read(path));
    ASSERT_TRUE(writeBytes(path, golden()));
    // The same path reads well once the file is small again, which ties the refusal above to the
    // size.
    EXPECT_EQ(AgendaSnapshot::read(path), goldenSnapshot());
}

TEST(AgendaSnapshotFiles, LivesInTheGroupContainerAndTheSharedDataFolder) {
    QTemporaryDir root;
    // Points the user's data folder at the temporary one, so the expected paths are known and the
    // real folder stays out of the test.
    const orvo::test::ScopedEnvironment environment(
        {{"XDG_DATA_HOME", root.path().toUtf8().constData()}});
    EXPECT_EQ(AgendaSnapshot::defaultURL(AgendaSnapshot::platformAppGroup),
              root.path() + QStringLiteral("/Q4T7W2R9X5.com.mavelin.orvo.agenda/agenda-snapshot.json"));
    EXPECT_EQ(AgendaSnapshot::sharedURL(),
              root.path() + QStringLiteral("/Orvo/Rovore/agenda-snapshot.json"));
    // The group name becomes one folder directly below the data folder. Names such as ".." or
    // "a/b" would lead somewhere else, so they give no path at all.
    for (const char* group : {"", ".", "..", "../elsewhere", "a/b"})
        EXPECT_FALSE(AgendaSnapshot::defaultURL(QString::fromLatin1(group))) << group;
}

} // namespace
