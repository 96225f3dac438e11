#include "platform/calendarstore/StoreIdentifier.h"

#include <gtest/gtest.h>

using namespace orvo::platform::calendarstore;

namespace {

TEST(StoreIdentifier, NamesRoundTripAndNeverLookLikeAnotherSourcesId) {
    const QStringList names[] = {
        {QStringLiteral("ms:work"), QStringLiteral("Team Plans"), QStringLiteral("a b.ics")},
        {QStringLiteral("São Paulo"), QStringLiteral("日历"), QStringLiteral("100%.ics")},
        {QStringLiteral("a?b#c"), QStringLiteral("x&y=z"), QStringLiteral("+plus+.ics")},
    };
    for (const QStringList& parts : names) {
        const QString id = StoreIdentifier::make(parts);
        EXPECT_FALSE(id.startsWith(QLatin1String("ms:"))) << id.toStdString();
        EXPECT_FALSE(id.contains(u':')) << id.toStdString();
        EXPECT_EQ(StoreIdentifier::parse(id, StoreIdentifier::Level::item), parts) << id.toStdString();
    }
}

TEST(StoreIdentifier, OnlyCanonicalIdsOfTheRightLevelParse) {
    struct Case {
        const char* id;
        StoreIdentifier::Level level;
        bool valid;
    } cases[] = {
        {"work", StoreIdentifier::Level::account, true},
        {"work/home", StoreIdentifier::Level::calendar, true},
        {"work/home/x.ics", StoreIdentifier::Level::item, true},
        {"work/home", StoreIdentifier::Level::item, false},
        {"work/home/x.ics", StoreIdentifier::Level::calendar, false},
        {"work/home/x.txt", StoreIdentifier::Level::item, false},
        {"..", StoreIdentifier::Level::account, false},
        {"%2E%2E", StoreIdentifier::Level::account, false},
        {"work/.hidden", StoreIdentifier::Level::calendar, false},
        {"work/a%2Fb", StoreIdentifier::Level::calendar, false}, // no folder name holds a slash
        {"work/%61", StoreIdentifier::Level::calendar, false},    // "a" spelt another way
        {"work/%c3%a3", StoreIdentifier::Level::calendar, false}, // lower-case escapes
        {"work/%C3%A3", StoreIdentifier::Level::calendar, true},
        {"work/%FF", StoreIdentifier::Level::calendar, false},    // not UTF-8
        {"work/a%00b", StoreIdentifier::Level::calendar, false},
        {"work/a%0Ab", StoreIdentifier::Level::calendar, false},
        {"/work", StoreIdentifier::Level::calendar, false},
        {"work/", StoreIdentifier::Level::calendar, false},
        {"work/ã", StoreIdentifier::Level::calendar, false},
        // The root's own account, for calendars directly in the root, and only there.
        {"./home", StoreIdentifier::Level::calendar, true},
        {"./home/x.ics", StoreIdentifier::Level::item, true},
        {"./../x.ics", StoreIdentifier::Level::item, false},
        {"work/./x.ics", StoreIdentifier::Level::item, false},
        {"%2E/home", StoreIdentifier::Level::calendar, false},
    };
    for (const auto& c : cases) {
        const bool parsed = StoreIdentifier::parse(QString::fromUtf8(c.id), c.level).has_value();
        EXPECT_EQ(parsed, c.valid) << c.id;
    }
    EXPECT_FALSE(StoreIdentifier::isAcceptableName(QStringLiteral("a/b")));
}

} // namespace
