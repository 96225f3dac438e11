/*
 * Runs the delta store against a real temporary folder and checks the files it leaves, not only
 * the states it returns. States go out through save() or saveInBackground() and come back through
 * load(). The background calls are awaited before any file is looked at, as their effect is
 * settled only then. The month window and the file names, which need no folder, are tested apart
 * from the fixture.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"

#include "RoridoDizi/Microsoft/Delta/GraphSyncWindow.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Delta/DeltaTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using orvo::core::GraphDeltaState;
using orvo::core::GraphDeltaStore;
using orvo::core::GraphEvent;
using orvo::core::GraphSyncWindow;
using orvo::platform::Date;
using orvo::test::deltaEventJson;
using orvo::test::gregorian;
using orvo::test::modeOf;
using orvo::test::utc;
using orvo::test::wallTime;

namespace {

GraphDeltaState sampleState() {
    GraphDeltaState state;
    state.accountKey = QString(64, u'a');
    state.window = {utc(2024, 4, 1), utc(2024, 9, 1)};
    state.deltaLink =
        QStringLiteral("https://graph.microsoft.com/v1.0/me/calendarView/delta?$deltatoken=x");
    // The fraction .125 is exact in binary, so equality after a round trip does not hang on
    // rounding.
    state.syncedAt = Date::fromSecondsSince1970(1'715'000'000.125);
    // The first id holds a slash, a plus and an equals sign, which have to survive as a JSON key.
    for (const char* id : {"AAMk/1+=", "b"}) {
        GraphEvent event = GraphEvent::fromJson(
            deltaEventJson(QString::fromLatin1(id), QStringLiteral("2024-05-02T09:00:00.0000000")));
        // Keyed by the id read from the JSON, so key and event agree.
        state.events.emplace(event.id, event);
    }
    return state;
}

// The folder must exist already, because QFile does not create it. A failed ASSERT leaves only
// this helper, not the test that called it. The contents are flushed when the file object goes out
// of scope.
void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

class GraphDeltaStoreTest : public ::testing::Test {
protected:
    // Two levels below the temporary root and not created here, so tests can see whether the store
    // makes the folder itself.
    QString folder() const { return root.filePath(QStringLiteral("data/com.mavelin.orvo.agenda")); }
    QString inFolder(const QString& name) const { return QDir(folder()).filePath(name); }
    // Gives a new store on each call, so a test keeps the one it gets when the order of its work
    // matters.
    std::shared_ptr<GraphDeltaStore> primary() const {
        return std::make_shared<GraphDeltaStore>(folder(), GraphDeltaStore::primaryFileName);
    }

    // Deletes the whole tree when the fixture is destroyed, so no test sees another one's files.
    QTemporaryDir root;
};

TEST(GraphSyncWindow, AroundCoversWholeMonthsOfTheCalendarsOwnZone) {
    const auto utcCalendar = gregorian("UTC");
    const auto saoPaulo = gregorian("America/Sao_Paulo");
    struct Case {
        const char* why;
        orvo::platform::Calendar calendar;
        Date date;
        int before;
        int after;
        GraphSyncWindow expected;
    };
    // The end is the start of the month after the last one covered: one before and three after May
    // 2024 span April to August and end on 1 September. In the last case 01:00 UTC on 1 June is
    // 22:00 on 31 May in Sao Paulo, so the window is May, bounded by local midnights.
    const Case cases[] = {
        {"no months around: the month itself",
         utcCalendar,
         utc(2024, 5, 15, 12),
         0,
         0,
         {utc(2024, 5, 1), utc(2024, 6, 1)}},
        {"one before and three after: five months",
         utcCalendar,
         utc(2024, 5, 15, 12),
         1,
         3,
         {utc(2024, 4, 1), utc(2024, 9, 1)}},
        {"across the turn of the year",
         utcCalendar,
         utc(2024, 1, 10),
         1,
         3,
         {utc(2023, 12, 1), utc(2024, 5, 1)}},
        {"the last evening of May in Sao Paulo is June in UTC but May here",
         saoPaulo,
         utc(2024, 6, 1, 1),
         0,
         0,
         {wallTime(saoPaulo, 2024, 5, 1), wallTime(saoPaulo, 2024, 6, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(GraphSyncWindow::around(c.date, c.calendar, c.before, c.after), c.expected);
    }
}

TEST(GraphSyncWindow, ContainsBothEnds) {
    // A range equal to the window still counts as inside, while one second more at either end does
    // not.
    const GraphSyncWindow window{utc(2024, 4, 1), utc(2024, 9, 1)};
    EXPECT_TRUE(window.contains(window.start, window.end));
    EXPECT_FALSE(window.contains(window.start, window.end.addingSeconds(1)));
    EXPECT_FALSE(window.contains(window.start.addingSeconds(-1), window.end));
}

TEST(GraphDeltaStore, SecondaryNamesAreAHashOfTheIdNeverTheIdItself) {
    // An id used directly as a name could lead out of the folder through its "/../".
    const QString name = GraphDeltaStore::secondaryFileName(QStringLiteral("AAMkAD/../x"));
    // 16 characters of prefix, 32 hexadecimal digits and 5 of ".json" make 53. The digits are the
    // first half of the SHA-256 hash.
    EXPECT_EQ(name.size(), 53);
    EXPECT_TRUE(name.startsWith(u"graph-delta-cal-"));
    EXPECT_TRUE(name.endsWith(u".json"));
    EXPECT_FALSE(name.contains(u"AAMk"));
    EXPECT_FALSE(name.mid(16, 32).contains(u'/'));
    EXPECT_EQ(name, GraphDeltaStore::secondaryFileName(QStringLiteral("AAMkAD/../x")));
    // SHA-256 of "abc" begins ba7816bf8f01cfea414140de5dae2223.
    EXPECT_EQ(GraphDeltaStore::secondaryFileName(QStringLiteral("abc")),
              QStringLiteral("graph-delta-cal-ba7816bf8f01cfea414140de5dae2223.json"));
    // Ids that differ only in capitals belong to different calendars and must not share a file.
    EXPECT_NE(GraphDeltaStore::secondaryFileName(QStringLiteral("Cal")),
              GraphDeltaStore::secondaryFileName(QStringLiteral("cal")));
}

TEST_F(GraphDeltaStoreTest, ASavedStateLoadsBackEqualFromAPrivateFolderAndFile) {
    const auto store = primary();
    // No file yet is an ordinary state that loads as nothing, not an error.
    EXPECT_FALSE(store->load());
    store->save(sampleState());

    EXPECT_EQ(store->load(), sampleState());
    // Owner-only access on both levels keeps calendar data from other users of the machine.
    EXPECT_EQ(modeOf(folder()), 0700);
    EXPECT_EQ(modeOf(store->filePath()), 0600);
    EXPECT_EQ(store->filePath(), inFolder(QStringLiteral("graph-delta.json")));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(GraphDeltaStoreTest, FilesThatAreNotAStateOfThisFormatLoadAsNothingAndStay) {
    const auto store = primary();
    // save() has not run yet in this test, so the folder has to be made before files can be put in
    // it.
    QDir().mkpath(folder());
    QByteArray otherVersion = sampleState().toJson();
    // Relies on the compact form without a blank after the colon. If the text were not found, the
    // file would still be version 1, would load, and the case would fail.
    otherVersion.replace("\"version\":1", "\"version\":2");
    struct Case {
        const char* why;
        QByteArray contents;
    };
    // One bad part is enough to refuse the whole file: the last case fails because its single
    // event has neither start nor end. Loading part of a state would lose events that its delta
    // link takes as known.
    const Case cases[] = {
        {"another format version", otherVersion},
        {"not JSON", "{not json"},
        {"a member missing",
         R"({"version":1,"accountKey":"k","deltaLink":"l","events":{},"syncedAt":1})"},
        {"a member of the wrong type",
         R"({"version":1,"accountKey":"k","window":{"start":"x","end":1},"deltaLink":"l","events":{},"syncedAt":1})"},
        {"an event that does not read",
         R"({"version":1,"accountKey":"k","window":{"start":0,"end":1},"deltaLink":"l","events":{"a":{"id":"a"}},"syncedAt":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        writeFile(store->filePath(), c.contents);
        EXPECT_FALSE(store->load());
        // Loading only reads; a file it cannot use stays until the next save replaces it, as the
        // lines after the loop show.
        EXPECT_TRUE(QFile::exists(store->filePath()));
    }
    store->save(sampleState());
    EXPECT_EQ(store->load(), sampleState());
}

TEST_F(GraphDeltaStoreTest, AStateOfAnotherAccountStillLoads) {
    const auto store = primary();
    GraphDeltaState other = sampleState();
    // The store does not compare account keys, so whoever loads a state has to check that it
    // belongs to the current account.
    other.accountKey = QString(64, u'b');
    store->save(other);
    EXPECT_EQ(store->load(), other);
}

TEST_F(GraphDeltaStoreTest, ALinkInPlaceOfTheFileIsNeitherFollowedNorReplaced) {
    const auto store = primary();
    QDir().mkpath(folder());
    const QString target = root.filePath(QStringLiteral("elsewhere"));
    writeFile(target, "precious");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                        QFile::encodeName(store->filePath()).constData()),
              0);
    // The two outcomes to rule out leave different traces. Writing through the link would change
    // the target's text, and replacing the link by a file would let load() return the state.
    store->save(sampleState());
    EXPECT_FALSE(store->load());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
}

TEST_F(GraphDeltaStoreTest, PruningRemovesOnlySecondaryFilesItNamedAndNotKept) {
    const auto store = primary();
    store->save(sampleState());
    const QString kept = GraphDeltaStore::secondaryFileName(QStringLiteral("kept"));
    const QString dropped = GraphDeltaStore::secondaryFileName(QStringLiteral("dropped"));
    // Near misses: the prefix with something that is no hash, and 32 characters in capitals, while
    // the store's own digits are lower case. A looser pattern would delete files it did not write.
    const QStringList others = {QStringLiteral("graph-delta-cal-notahash.json"),
                                QStringLiteral("graph-delta-cal-") + QString(32, u'A') + u".json",
                                QStringLiteral("notes.txt")};
    for (const QString& name : QStringList{kept, dropped} + others)
        writeFile(inFolder(name), "{}");

    // Takes calendar ids, not file names; the kept one is matched through the name derived from
    // it.
    store->clearSecondaries({QStringLiteral("kept")});
    EXPECT_TRUE(QFile::exists(inFolder(kept)));
    EXPECT_FALSE(QFile::exists(inFolder(dropped)));
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(inFolder(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(store->filePath()));

    // With nothing to keep, all secondary files go, but the primary file is still left alone.
    store->clearSecondaries();
    EXPECT_FALSE(QFile::exists(inFolder(kept)));
    EXPECT_TRUE(QFile::exists(store->filePath()));
}

TEST_F(GraphDeltaStoreTest, ClearingAMissingFileDoesNothing) {
    const auto store = primary();
    store->clear();
    store->clearSecondaries();
    // Clearing must not create the folder just to find it empty.
    EXPECT_FALSE(QDir(folder()).exists());
}

TEST_F(GraphDeltaStoreTest, BackgroundWorkTakesEffectInTheOrderItWasAskedFor) {
    const auto store = primary();
    // Shared and constant, so the background work can hold on to the state while the test still
    // compares against it.
    const auto state = std::make_shared<const GraphDeltaState>(sampleState());
    store->saveInBackground(state);
    store->clearInBackground(false);
    // waitFor() runs an event loop until the task is done. Looking at the file any earlier would
    // depend on timing.
    QCoro::waitFor(store->backgroundWorkFinished());
    EXPECT_FALSE(QFile::exists(store->filePath()));

    // The same two calls the other way round. Together the two halves show that order decides, not
    // a preference for saving or for clearing.
    store->clearInBackground(false);
    store->saveInBackground(state);
    QCoro::waitFor(store->backgroundWorkFinished());
    EXPECT_EQ(store->load(), *state);
    // The background load answers with a pointer, where null stands for no state.
    EXPECT_EQ(QCoro::waitFor(store->loadInBackground()) != nullptr, true);
}

TEST_F(GraphDeltaStoreTest, AnAccountChangeDropsEveryWriteOfTheFolderAskedForBefore) {
    const auto store = primary();
    // A second store on the same folder with a file of its own; the two must agree on what an
    // account change cancels.
    const auto secondary = GraphDeltaStore::beside(
        *store, GraphDeltaStore::secondaryFileName(QStringLiteral("shared")));
    const auto state = std::make_shared<const GraphDeltaState>(sampleState());
    store->saveInBackground(state);
    secondary->saveInBackground(state);
    // Asked of the primary store, yet it must also undo the save requested through the secondary
    // one, or the old account's events would reappear after the change.
    store->clearInBackground(/*secondariesToo=*/true);
    QCoro::waitFor(store->backgroundWorkFinished());
    // Each store is awaited separately, so that neither can still write after the files are
    // checked.
    QCoro::waitFor(secondary->backgroundWorkFinished());
    EXPECT_FALSE(QFile::exists(store->filePath()));
    EXPECT_FALSE(QFile::exists(secondary->filePath()));

    // Only earlier writes are dropped; a save asked for after the clearing goes through as usual.
    secondary->saveInBackground(state);
    QCoro::waitFor(secondary->backgroundWorkFinished());
    EXPECT_TRUE(QFile::exists(secondary->filePath()));
}

} // namespace
