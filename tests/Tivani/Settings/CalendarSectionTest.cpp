/*
 * Checks how a flat list of calendars is grouped into one section per account, and how the
 * sections and the calendars inside them are ordered. Each test builds its input by hand and calls
 * groupedByAccount with the title of the account that goes last and a locale. The sections are
 * mostly reduced to lists of titles, so that a whole order can be compared at once. The tests
 * share nothing but two constants.
 */
#include "Tivani/Settings/CalendarSection.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvo::app {
namespace {

const QString others = QStringLiteral("Others");
// A fixed locale keeps lower-casing, and with it the expected order, independent of the machine's
// settings.
const platform::Locale english(QStringLiteral("en_US"));

core::CalendarModel calendar(const QString& title, const QString& account,
                             std::optional<QString> email = std::nullopt) {
    core::CalendarModel model;
    model.id = account + QLatin1Char('/') + title;
    model.title = title;
    model.account = {account, email};
    return model;
}

QStringList accountTitles(const std::vector<CalendarSection>& sections) {
    QStringList titles;
    for (const CalendarSection& section : sections)
        titles.append(section.account.title);
    return titles;
}

QStringList calendarTitles(const CalendarSection& section) {
    QStringList titles;
    for (const core::CalendarModel& model : section.calendars)
        titles.append(model.title);
    return titles;
}

TEST(CalendarSections, AccountsSortByLowerCasedTitleWithTheOthersAccountLast) {
    struct Case {
        const char* name;
        QStringList accounts;
        QStringList expected;
    };
    // "others" differs from "Others" in case, so it sorts normally, between "home" and "work". In
    // the accent case one title spells its first letter as e plus a combining accent. Composed,
    // both begin with U+00E9, which lies after 'z' (U+007A), and 'l' before 't' decides between
    // them. Uncomposed, the plain e would put that title before "zeta". The titles come back in
    // their original spelling.
    const Case cases[] = {
        {"others last, case ignored",
         {"Work", "Others", "Home", "archive"},
         {"archive", "Home", "Work", "Others"}},
        {"another letter case is an ordinary account",
         {"Work", "others", "Home"},
         {"Home", "others", "Work"}},
        {"accents sort composed, after plain letters",
         {QString::fromUtf8("e\xCC\x81tude"), QString::fromUtf8("\xC3\xA9lan"), "zeta"},
         {"zeta", QString::fromUtf8("\xC3\xA9lan"), QString::fromUtf8("e\xCC\x81tude")}},
    };
    for (const Case& c : cases) {
        std::vector<core::CalendarModel> input;
        for (const QString& account : c.accounts)
            input.push_back(calendar(QStringLiteral("cal"), account));
        EXPECT_EQ(accountTitles(groupedByAccount(input, others, english)), c.expected) << c.name;
    }
}

TEST(CalendarSections, CalendarsSortByLowerCasedTitleKeepingInputOrderOnTies) {
    // "A" and "a" are equal once lower-cased, so the sort must be stable to keep them as they
    // came.
    const auto bigFirst = groupedByAccount(
        {calendar("b", "Home"), calendar("A", "Home"), calendar("a", "Home")}, others, english);
    ASSERT_EQ(bigFirst.size(), 1u);
    EXPECT_EQ(calendarTitles(bigFirst[0]), (QStringList{"A", "a", "b"}));

    // The same calendars with the tied pair swapped. A sort that broke ties by letter case would
    // pass one of the two checks but not both.
    const auto smallFirst = groupedByAccount(
        {calendar("b", "Home"), calendar("a", "Home"), calendar("A", "Home")}, others, english);
    EXPECT_EQ(calendarTitles(smallFirst[0]), (QStringList{"a", "A", "b"}));
}

TEST(CalendarSections, TheWholeAccountIsTheKey) {
    // The titles are equal and only the emails differ. x and z share an account and meet in one
    // section although y stands between them.
    const auto sections = groupedByAccount({calendar("x", "Work", "a@example.com"),
                                            calendar("y", "Work", "b@example.com"),
                                            calendar("z", "Work", "a@example.com")},
                                           others, english);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].account.email, QStringLiteral("a@example.com"));
    EXPECT_EQ(calendarTitles(sections[0]), (QStringList{"x", "z"}));
    EXPECT_EQ(sections[1].account.email, QStringLiteral("b@example.com"));
}

TEST(CalendarSections, EmptyAndSingleInputs) {
    // Without calendars there is no section at all, not an empty one.
    EXPECT_TRUE(groupedByAccount({}, others, english).empty());
    const auto one = groupedByAccount({calendar("x", "Home")}, others, english);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].calendars.size(), 1u);
}

} // namespace
} // namespace orvo::app
