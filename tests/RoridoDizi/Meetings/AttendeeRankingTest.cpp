/*
 * Checks how attendee suggestions are matched to a typed query, ranked and merged. A person's name
 * and address are folded and scored against the folded query, where a lower score is better and no
 * value means no match. Merging walks the lists in order, takes each address once, sorts by score
 * while keeping input order among equals, and cuts the result at a limit. A list prepared once for
 * many queries must give the same result as the plain lists.
 */
#include "RoridoDizi/Meetings/AttendeeRanking.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;

namespace {

MeetingAttendee person(const char* name, const char* email) {
    // A null name becomes an unset one, which stands for a person known by address only.
    return {name ? std::optional(QString::fromUtf8(name)) : std::nullopt, QString::fromUtf8(email)};
}

TEST(AttendeeRanking, ScoresFromBeginningToContaining) {
    // A name beginning scores 0, a later word of the name or the start of the address 1, a later
    // word of the address 2, and a match inside a word 3. In "team42" the digits follow letters
    // without a break, so "42" gets 3 and not 2. " Zé" folds to "ze", which "jose" does not
    // contain.
    struct Case {
        const char* what;
        MeetingAttendee attendee;
        const char* query;
        std::optional<int> score;
    } cases[] = {
        {"name begins", person("Rita Souza", "rs@x.com"), "ri", 0},
        {"a word of the name begins", person("Maria Rita", "mr@x.com"), "ri", 1},
        {"address begins", person(nullptr, "rita@x.com"), "ri", 1},
        {"a word of the address begins", person(nullptr, "maria.rita@x.com"), "ri", 2},
        {"name contains", person("Marita", "m@x.com"), "ri", 3},
        {"address contains", person(nullptr, "amarillo@x.com"), "ri", 3},
        {"no match", person("Ana", "ana@x.com"), "ri", std::nullopt},
        {"empty query", person("Ana", "ana@x.com"), "", std::nullopt},
        {"blank query", person("Ana", "ana@x.com"), " \t", std::nullopt},
        {"diacritics ignored", person("José", "j@x.com"), "jose", 0},
        {"case and diacritics ignored", person("JOSÉ", "j@x.com"), "jose", 0},
        {"query folded too", person("Jose", "j@x.com"), " Zé", std::nullopt},
        {"query with accent", person("Zeca", "z@x.com"), "Zé", 0},
        {"digits are word characters", person(nullptr, "team42@x.com"), "42", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttendeeRanking::score(c.attendee, QString::fromUtf8(c.query)), c.score)
            << c.what;
    }
}

TEST(AttendeeRanking, FoldIgnoresCaseDiacriticsAndBlanksAtTheEnds) {
    EXPECT_EQ(AttendeeRanking::fold(QStringLiteral("\t Zé ")),
              AttendeeRanking::fold(QStringLiteral("ze")));
    // A line feed is not among the blanks that are cut: it stays at the end, while the leading
    // space goes.
    EXPECT_EQ(AttendeeRanking::fold(QStringLiteral(" Ana Lú\n")), QStringLiteral("ana lu\n"));
}

TEST(AttendeeRanking, MergeRanksThenKeepsInputOrder) {
    // For "ri", Rita Souza and the second Rita Lee score 0, Maria Rita 1 and Marita 3; Ana does
    // not match. The first Rita Lee has the address of Rita Souza in other letter case, so she is
    // a repeat and dropped.
    const std::vector<std::vector<MeetingAttendee>> lists = {
        {person("Maria Rita", "mr@x.com"), person("Ana", "ana@x.com"),
         person("Rita Souza", "RS@x.com")},
        {person("Rita Lee", "rs@X.COM"), person("Rita Lee", "rl@x.com"),
         person("Marita", "m@x.com")},
    };
    const auto merged = AttendeeRanking::merge(lists, QStringLiteral("ri"), AttendeeRanking::limit);
    EXPECT_EQ(merged, (std::vector<MeetingAttendee>{
                          person("Rita Souza", "RS@x.com"), person("Rita Lee", "rl@x.com"),
                          person("Maria Rita", "mr@x.com"), person("Marita", "m@x.com")}));
}

TEST(AttendeeRanking, AnAddressSeenWithoutMatchingIsNotTakenLater) {
    const std::vector<std::vector<MeetingAttendee>> lists = {
        {person("Ana", "shared@x.com")},
        {person("Rita", "SHARED@x.com")},
    };
    // Ana does not match but still claims the address, so Rita, who would match, is passed over.
    // Addresses must be marked as seen before the score is looked at.
    EXPECT_TRUE(
        AttendeeRanking::merge(lists, QStringLiteral("ri"), AttendeeRanking::limit).empty());
}

TEST(AttendeeRanking, MergeStopsAtTheLimit) {
    std::vector<MeetingAttendee> many;
    // Eleven equal scores, three more than the limit lets through, so the first eight must come
    // out in input order.
    for (int index = 0; index < 11; ++index)
        many.push_back(
            {QStringLiteral("Rita %1").arg(index), QStringLiteral("r%1@x.com").arg(index)});
    const std::vector<std::vector<MeetingAttendee>> lists = {many};
    const auto merged =
        AttendeeRanking::merge(lists, QStringLiteral("rita"), AttendeeRanking::limit);
    ASSERT_EQ(merged.size(), 8u);
    EXPECT_EQ(merged.front(), many.front());
    EXPECT_EQ(merged.back(), many[7]);
    EXPECT_TRUE(AttendeeRanking::merge(lists, QString(), AttendeeRanking::limit).empty());
    // A limit of zero is valid and gives nothing.
    EXPECT_TRUE(AttendeeRanking::merge(lists, QStringLiteral("rita"), 0).empty());
}

} // namespace

TEST(AttendeeRanking, APreparedListRanksAsThePlainOne) {
    std::vector<MeetingAttendee> people = {person("Maria Rita", "mr@x.com"),
                                           person("Ana", "ana@x.com"),
                                           person("Rita Souza", "RS@x.com"),
                                           person("Rita Lee", "rs@X.COM"),
                                           person(nullptr, "maria.rita@x.com"),
                                           person("Marita", "m@x.com"),
                                           person("JOSÉ", "j@x.com")};
    // Twelve further matches for "ri" and "rita" take the list past both limits used below.
    for (int index = 0; index < 12; ++index)
        people.push_back(
            {QStringLiteral("Rita %1").arg(index), QStringLiteral("r%1@x.com").arg(index)});
    // Prepared once and reused for every query and limit, which is the use it is meant to serve.
    const auto prepared = AttendeeRanking::prepareList(people);
    const std::vector<std::vector<MeetingAttendee>> lists = {people};
    // "x.com" is found in every address, "jose" needs folding, and the empty query and "zz" match
    // nobody. The two overloads are compared with each other, so no expected lists are written
    // out.
    for (const char* query : {"ri", "rita", "jose", "x.com", "", "zz"}) {
        for (const int limit : {AttendeeRanking::limit, 2}) {
            EXPECT_EQ(AttendeeRanking::merge(std::span(prepared), QString::fromUtf8(query), limit),
                      AttendeeRanking::merge(lists, QString::fromUtf8(query), limit))
                << query << " " << limit;
        }
    }
}
