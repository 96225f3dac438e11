/*
 * Checks the record of recently completed reminders: how long a completed id stays hidden, when
 * old entries are dropped, how the record is stored as JSON, and what hiding does to a snapshot.
 * Instants are passed in, so the limits can be tested to the second. Recording is the step that
 * prunes; asking for hidden ids leaves the record as it was.
 */
#include "RoridoDizi/Snapshot/CompletedReminders.h"

#include "platform/calendarstore/CalendarStoreError.h"
#include "tests/RoridoDizi/Snapshot/SnapshotTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using orvo::core::AgendaSnapshot;
using orvo::core::CompletedReminders;
using orvo::test::fileBytes;
using orvo::test::snapshotReminder;
using orvo::test::utc;
using orvo::test::writeBytes;

namespace {

// 2024-06-10T06:13:20Z, a whole second, as the file format below needs.
constexpr double completed = 1718000000;

TEST(CompletedReminders, HidesForTenMinutesEitherSideOfTheCompletion) {
    CompletedReminders record;
    record.record("r", utc(completed));
    // The offset is the current instant minus the completion. The window includes its early edge,
    // -600, and excludes its late edge, +600.
    for (const double offset : {0.0, 599.0, -600.0})
        EXPECT_TRUE(record.hiddenIDs(utc(completed + offset)).contains("r")) << offset;
    for (const double offset : {600.0, -601.0})
        EXPECT_FALSE(record.hiddenIDs(utc(completed + offset)).contains("r")) << offset;
}

TEST(CompletedReminders, RecordingReplacesAndPrunesRelativeToTheNewInstant) {
    CompletedReminders record;
    // The order matters, because each call prunes relative to its own instant. Recording "later"
    // last would put "old" and "kept" more than a day behind it and drop both.
    record.record("later", utc(completed + 5000));
    record.record("old", utc(completed - 86400));
    record.record("kept", utc(completed - 86399));
    (void)record.hiddenIDs(utc(completed + 1e9));
    // A query far in the future has removed nothing.
    EXPECT_EQ(record.completedAt.size(), 3u);
    // An age of exactly 86400 seconds is dropped and 86399 is kept. Entries later than the new
    // instant stay as well.
    record.record("new", utc(completed));
    EXPECT_FALSE(record.completedAt.contains("old"));
    EXPECT_TRUE(record.completedAt.contains("kept"));
    EXPECT_TRUE(record.completedAt.contains("later"));
    record.record("new", utc(completed + 10));
    EXPECT_EQ(record.completedAt.at("new"), utc(completed + 10));
}

TEST(CompletedReminders, FileRoundTripsAndBadFilesReadEmpty) {
    QTemporaryDir root;
    // The folder "missing" does not exist yet, so write has to create it.
    const QString path = root.filePath(QStringLiteral("missing/widget-concluidos.json"));
    CompletedReminders record;
    record.record("b/1", utc(completed));
    record.record("a", utc(completed - 60));
    record.write(path);
    // The exact bytes matter: ids are sorted although "b/1" was recorded first, the slash is
    // escaped, and times are in UTC with whole seconds.
    EXPECT_EQ(fileBytes(path),
              QByteArray(R"({"completedAt":{"a":"2024-06-10T06:12:20Z","b\/1":"2024-06-10T06:13:20Z"}})"));
    EXPECT_EQ(CompletedReminders::read(path), record);

    // One unreadable part empties the whole record: a missing key, a fraction of a second, or text
    // that is not JSON.
    for (const QByteArray& bad : {QByteArray(R"({"other":{}})"),
                                 QByteArray(R"({"completedAt":{"a":"2024-06-10T06:12:20.5Z"}})"),
                                 QByteArray("not json")}) {
        ASSERT_TRUE(writeBytes(path, bad));
        EXPECT_TRUE(CompletedReminders::read(path).completedAt.empty()) << bad.constData();
    }
    // Without a path, reading gives an empty record but writing throws, so a lost completion does
    // not go unnoticed.
    EXPECT_TRUE(CompletedReminders::read(std::nullopt).completedAt.empty());
    EXPECT_THROW(record.write(std::nullopt), orvo::platform::calendarstore::CalendarStoreError);
}

TEST(CompletedReminders, HidingKeepsTheRestOfTheSnapshot) {
    AgendaSnapshot snapshot(utc(completed), {}, std::nullopt,
                            std::vector<AgendaSnapshot::Reminder>{snapshotReminder("a", "A", 1),
                                                                  snapshotReminder("b", "B", 2)});
    CompletedReminders record;
    EXPECT_EQ(snapshot.hidingCompletedReminders(record, utc(completed)), snapshot);
    record.record("a", utc(completed));
    record.record("b", utc(completed));
    const AgendaSnapshot hidden = snapshot.hidingCompletedReminders(record, utc(completed));
    // Hiding the last reminder leaves an empty list, not an absent one. The assertion stops the
    // test before the dereference below.
    ASSERT_TRUE(hidden.reminders);
    EXPECT_TRUE(hidden.reminders->empty());
    EXPECT_EQ(hidden.generatedAt, snapshot.generatedAt);
    // An absent list stays absent, even with ids to hide.
    AgendaSnapshot noReminders = snapshot;
    noReminders.reminders.reset();
    EXPECT_EQ(noReminders.hidingCompletedReminders(record, utc(completed)), noReminders);
}

} // namespace
