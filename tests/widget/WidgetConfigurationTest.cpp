/*
 * Checks how calendar choices, saved widget records and preferences are read, and what becomes of
 * bad input. Queries look ids up in an agenda snapshot, records are written and read back or
 * decoded from raw JSON, and preferences are only read. One rule runs through the cases: a
 * document that cannot be read gives no value or the defaults, while a bad item inside a readable
 * list is skipped and the rest kept.
 */
#include "widget/CalendarEntities.h"
#include "widget/WidgetIntents.h"
#include "widget/WidgetPreferences.h"
#include "widget/WidgetRecord.h"

#include "tests/widget/WidgetTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::core::AgendaSnapshot;
using orvo::test::calendarInfo;
using orvo::test::utc;
using namespace orvo::widget;

namespace {

// Event calendars and reminder lists share one list; the true flag marks R as a reminder list, and
// the two queries divide the entries by it.
AgendaSnapshot snapshotWithCalendars() {
    return AgendaSnapshot(utc(0), {},
                          std::vector{calendarInfo("A", "Alpha", false, "Acc"),
                                      calendarInfo("B", "Beta", false, "Acc"),
                                      calendarInfo("R", "Errands", true, "Acc")},
                          std::nullopt);
}

TEST(WidgetConfiguration, QueriesOfferAndResolveTheirOwnKindInOrder) {
    const std::optional<AgendaSnapshot> snapshot = snapshotWithCalendars();
    const auto calendars = EventCalendarQuery::suggested(snapshot);
    ASSERT_EQ(calendars.size(), 2u);
    EXPECT_EQ(calendars[0], (CalendarOptionEntity{"A", "Alpha", "Acc"}));
    EXPECT_EQ(ReminderListQuery::suggested(snapshot),
              (std::vector{ReminderListEntity{"R", "Errands", "Acc"}}));
    // Asked order kept, unknown ids and the other kind dropped.
    const auto resolved = EventCalendarQuery::entities({"B", "gone", "A", "R"}, snapshot);
    ASSERT_EQ(resolved.size(), 2u);
    EXPECT_EQ(resolved[0].id, "B");
    EXPECT_EQ(resolved[1].id, "A");
    EXPECT_TRUE(ReminderListQuery::entities({"A"}, snapshot).empty());
    EXPECT_TRUE(EventCalendarQuery::suggested(std::nullopt).empty());
    // A snapshot without a calendar list must offer the same as no snapshot: nothing. The change
    // is made on a copy because snapshot is const.
    AgendaSnapshot noCalendars = *snapshot;
    noCalendars.calendars.reset();
    EXPECT_TRUE(EventCalendarQuery::suggested(noCalendars).empty());
}

// No choice and an emptied choice both give no id set, which means no filter; an empty set would
// instead match no calendar. An id chosen twice counts once.
TEST(WidgetConfiguration, EmptiedChoiceMeansEverything) {
    AgendaWidgetIntent intent;
    EXPECT_FALSE(intent.selectedIDs());
    EXPECT_TRUE(intent.allDayEvents);
    intent.calendars = std::vector<CalendarOptionEntity>{};
    EXPECT_FALSE(intent.selectedIDs());
    intent.calendars =
        std::vector{CalendarOptionEntity{"A", "", ""}, CalendarOptionEntity{"A", "", ""}};
    EXPECT_EQ(intent.selectedIDs(), (QSet<QString>{"A"}));
}

// The first record has a position and a configuration, the second an empty string and no position,
// so both forms must survive the round trip. The config folder does not exist yet, so write has to
// create it.
TEST(WidgetRecords, ReadsBackWhatItWrites) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("config/widgets.json"));
    const std::vector<WidgetRecord> records{
        {"w1",
         WidgetKind::agenda,
         WidgetFamily::medium,
         "HDMI-1",
         QPoint(40, 60),
         {QStringList{"A"}, false}},
        {"w2", WidgetKind::reminders, WidgetFamily::small, "", std::nullopt, {}},
    };
    WidgetRecords::write(path, records);
    EXPECT_EQ(WidgetRecords::read(path), records);
    EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

// A count of std::nullopt means the whole document is refused; 0 means it was read but held no
// usable record. Two copies of the good record count as 1 because they share an id, and the lone
// surrogate in the id case has no valid UTF-8 form to be written in.
TEST(WidgetRecords, BadInputIsSkippedOrLeavesTheFileUnreadable) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<std::size_t> count;
    };
    const QByteArray good =
        R"({"id":"ok","kind":"com.mavelin.orvo.agenda.widget.agenda","family":"small"})";
    QByteArray many = "{\"widgets\":[";
    // Thirty records with ids w0 to w29, all different, so that the limit of twenty cuts the list
    // and not the duplicate rule.
    for (int index = 0; index < 30; ++index) {
        const QByteArray id = QByteArray("\"w") + QByteArray::number(index) + QByteArray("\"");
        many += QByteArray(index ? "," : "") + QByteArray(good).replace(QByteArray("\"ok\""), id);
    }
    many += "]}";
    const Case cases[] = {
        {"not JSON", "{\"widgets\": [", std::nullopt},
        {"not an object", "[]", std::nullopt},
        {"no widget list", "{}", std::nullopt},
        {"larger than 64 KiB", "{\"widgets\":[],\"pad\":\"" + QByteArray(70'000, 'x') + "\"}",
         std::nullopt},
        {"unknown kind, bad family, no id and a duplicate skipped",
         "{\"widgets\":[" + good +
             R"(,{"id":"x","kind":"other","family":"small"},{"id":"y","kind":"com.mavelin.orvo.agenda.widget.agenda","family":"huge"},{"kind":"com.mavelin.orvo.agenda.widget.agenda","family":"small"},)" +
             good + "]}",
         1},
        {"bad configuration skipped",
         R"({"widgets":[{"id":"c","kind":"com.mavelin.orvo.agenda.widget.agenda","family":"small","configuration":{"ids":[1]}}]})",
         0},
        {"an id that would not read back the same once written",
         R"({"widgets":[{"id":"\ud800","kind":"com.mavelin.orvo.agenda.widget.agenda","family":"small"}]})",
         0},
        {"at most twenty", many, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = WidgetRecords::decode(c.bytes);
        ASSERT_EQ(decoded.has_value(), c.count.has_value());
        if (decoded) {
            EXPECT_EQ(decoded->size(), *c.count);
        }
    }
}

// 1e300 fits no int coordinate, so the position goes but the record stays. The family extraLarge
// is taken as large, unlike an unknown one such as huge, which costs the whole record.
TEST(WidgetRecords, PositionsOutsideAnyScreenAreDropped) {
    const auto decoded = WidgetRecords::decode(
        R"({"widgets":[{"id":"p","kind":"com.mavelin.orvo.agenda.widget.reminders","family":"extraLarge","position":{"x":1e300,"y":5}}]})");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1u);
    EXPECT_FALSE((*decoded)[0].position);
    EXPECT_EQ((*decoded)[0].family, WidgetFamily::large);
}

} // namespace

namespace {

// Values are not converted: the number 3 is left out of the list while A and B stay, and a bare
// string is not taken for a list of one. Unreadable and missing files give the defaults.
TEST(WidgetPreferences, ReadsTheStoreFolderAndSwitchedOffCalendarsStrictly) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    struct Case {
        const char* name;
        QByteArray bytes;
        WidgetPreferences expected;
    };
    const Case cases[] = {
        {"both set",
         R"({"orvo.localStore.path":"/srv/cal","disabled_calendars":["A",3,"B"]})",
         {QStringLiteral("/srv/cal"), QStringList{"A", "B"}}},
        {"wrong types ignored", R"({"orvo.localStore.path":5,"disabled_calendars":"A"})", {}},
        {"not JSON", "{\"disabled_calendars\": [", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(orvo::test::writeBytes(path, c.bytes));
        EXPECT_EQ(WidgetPreferences::read(path), c.expected);
        // Only read: a file the widget cannot read stays for the application to deal with.
        EXPECT_EQ(orvo::test::fileBytes(path), c.bytes);
    }
    EXPECT_EQ(WidgetPreferences::read(folder.filePath(QStringLiteral("missing.json"))),
              WidgetPreferences{});
}

} // namespace
