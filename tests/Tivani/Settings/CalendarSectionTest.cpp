#include "Tivani/Settings/CalendarSection.h"

#include "Tivani/Strings/Strings.h"

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

core::CalendarModel calendar(const QString& title, const QString& account,
                             std::optional<QString> email = std::nullopt) {
    core::CalendarModel model;
    model.id = title + u'@' + account + email.value_or(QString());
    model.title = title;
    model.account = core::CalendarAccount{account, std::move(email)};
    return model;
}

QStringList accountTitles(const std::vector<CalendarSection>& sections) {
    QStringList titles;
    for (const CalendarSection& section : sections)
        titles << section.account.title;
    return titles;
}

TEST(CalendarSection, AccountsSortByLowerCasedTitleWithOthersLast) {
    const QString others = Strings::Calendars::Source::others();
    const auto sections =
        groupedByAccount({calendar(QStringLiteral("a"), QStringLiteral("Work")),
                          calendar(QStringLiteral("b"), others),
                          calendar(QStringLiteral("c"), QStringLiteral("Home")),
                          calendar(QStringLiteral("d"), QStringLiteral("archive")),
                          calendar(QStringLiteral("e"), others.toLower())});
    // Only the exact localised text ("Others", "Outros") is the special account.
    const QStringList expected{QStringLiteral("archive"), QStringLiteral("Home"), others.toLower(),
                               QStringLiteral("Work"), others};
    EXPECT_EQ(accountTitles(sections), expected);
}

TEST(CalendarSection, CalendarsSortByLowerCasedTitleKeepingTiesInInputOrder) {
    struct Case {
        const char* what;
        QStringList input;
        QStringList sorted;
    } cases[] = {
        {"A before a", {"b", "A", "a"}, {"A", "a", "b"}},
        {"a before A", {"b", "a", "A"}, {"a", "A", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<core::CalendarModel> calendars;
        for (const QString& title : c.input)
            calendars.push_back(calendar(title, QStringLiteral("Work")));
        const auto sections = groupedByAccount(calendars);
        ASSERT_EQ(sections.size(), 1u) << c.what;
        QStringList titles;
        for (const auto& model : sections.front().calendars)
            titles << model.title;
        EXPECT_EQ(titles, c.sorted) << c.what;
    }
}

TEST(CalendarSection, AccountsWithTheSameTitleButAnotherAddressStayApart) {
    const auto sections = groupedByAccount(
        {calendar(QStringLiteral("a"), QStringLiteral("Work"), QStringLiteral("x@firma.cz")),
         calendar(QStringLiteral("b"), QStringLiteral("Work")),
         calendar(QStringLiteral("c"), QStringLiteral("Work"), QStringLiteral("x@firma.cz"))});
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].calendars.size() + sections[1].calendars.size(), 3u);
    EXPECT_TRUE(groupedByAccount({}).empty());
}

} // namespace
} // namespace orvo::app
