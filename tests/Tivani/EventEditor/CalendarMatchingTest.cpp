#include "Tivani/EventEditor/CalendarMatching.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

const platform::Locale english(QStringLiteral("en_US"));

TEST(CalendarMatching, FuzzyScore) {
    struct Case {
        const char* query;
        const char* candidate;
        std::optional<int> score;
    };
    const Case cases[] = {
        {"work", "Work", 0},
        {"wor", "Work", 10},
        {"ork", "Work", 11},
        {"wrk", "Work", 101},
        {"pe", "Personal", 10},
        {"px", "Personal", std::nullopt},
        {"familia", "Família", 0},
        {"  work ", "Work", 0},
        {"famly", "Family events", 101},
        {"wxyk", "Work", std::nullopt},  // two edits for four characters
        {"personl", "Personal", 101},
        {"persnl", "Personal", 102},     // six characters allow two
        {"", "Work", std::nullopt},
        {"calendário", "Calendario", 0},
        {"e\u0301", "\u00e9", 0},        // the same character however it is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(fuzzyScore(QString::fromUtf8(c.query), QString::fromUtf8(c.candidate), english),
                  c.score);
    }
}

TEST(CalendarMatching, EditDistanceCountsCharactersAsSeen) {
    EXPECT_EQ(editDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
    EXPECT_EQ(editDistance(QString(), QStringLiteral("abc")), 3);
    // A flag is one character of two code points each of two units.
    EXPECT_EQ(editDistance(QStringLiteral("a\U0001F1E7\U0001F1F7"), QStringLiteral("ab")), 1);
}

core::CalendarModel calendar(const char* id, const char* title) {
    core::CalendarModel model;
    model.id = QString::fromUtf8(id);
    model.title = QString::fromUtf8(title);
    return model;
}

TEST(CalendarMatching, TheBestScoreWinsThenTheTitleThenTheListOrder) {
    const std::vector<CalendarSection> sections = {
        {core::CalendarAccount{QStringLiteral("A"), std::nullopt},
         {calendar("1", "Team Work"), calendar("2", "Workz")}},
        {core::CalendarAccount{QStringLiteral("B"), std::nullopt},
         {calendar("3", "Worka"), calendar("4", "Worka")}},
    };
    const CalendarMatcher matcher(sections, english);
    EXPECT_EQ(matcher.find(QStringLiteral("team work"))->id, QStringLiteral("1"));
    // Three names begin with it: the title that sorts first, then the earlier of two.
    EXPECT_EQ(matcher.find(QStringLiteral("wor"))->id, QStringLiteral("3"));
    EXPECT_EQ(matcher.find(QStringLiteral("zzz")), std::nullopt);
    EXPECT_EQ(CalendarMatcher().find(QStringLiteral("work")), std::nullopt);
}

} // namespace
} // namespace orvo::app
