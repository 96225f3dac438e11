/*
 * Checks the order localizedCompare gives under a locale and the one codePointCompare gives
 * without any. Lists are sorted through one helper that turns the comparison into a sort
 * predicate, and the last test runs that helper on several threads at once.
 */
#include "platform/foundation/Collation.h"

#include <gtest/gtest.h>

#include <QtConcurrent>

#include <algorithm>
#include <numeric>

using namespace orvo::platform;

namespace {

QStringList sortedLocalized(QStringList texts, const char* locale, CollationOptions options = {}) {
    const Locale chosen{QString::fromLatin1(locale)};
    // Only "less than zero" counts as before, which gives the strict ordering the sort requires;
    // texts that compare equal keep their input order.
    std::stable_sort(texts.begin(), texts.end(), [&](const QString& a, const QString& b) {
        return localizedCompare(a, b, chosen, options) < 0;
    });
    return texts;
}

// Czech treats č as a letter of its own after c, so "čaj" follows "cukr". In Portuguese it is a c
// with an accent, so the second letters decide and a comes before u.
TEST(Collation, FollowsTheLocalesAlphabet) {
    const QStringList words{QStringLiteral("čaj"), QStringLiteral("cukr"), QStringLiteral("dort")};
    EXPECT_EQ(sortedLocalized(words, "cs_CZ"),
              (QStringList{QStringLiteral("cukr"), QStringLiteral("čaj"), QStringLiteral("dort")}));
    EXPECT_EQ(sortedLocalized(words, "pt_BR"),
              (QStringList{QStringLiteral("čaj"), QStringLiteral("cukr"), QStringLiteral("dort")}));
}

// Ignoring case must not ignore accents as well. When case does count, it only breaks ties between
// equal letters, with lower case first: "banana" before "Banana".
TEST(Collation, CaseInsensitiveKeepsAccentsApart) {
    const Locale english(QStringLiteral("en_US"));
    const CollationOptions caseless{.caseInsensitive = true};
    EXPECT_TRUE(
        localizedCompare(QStringLiteral("Work"), QStringLiteral("work"), english, caseless) == 0);
    EXPECT_TRUE(localizedCompare(QStringLiteral("Work"), QStringLiteral("work"), english) != 0);
    EXPECT_TRUE(localizedCompare(QStringLiteral("resume"), QStringLiteral("résumé"), english,
                                 caseless) < 0);
    // Letters first, case second: "apple" < "Banana" < "banana" < "cherry".
    EXPECT_EQ(sortedLocalized({QStringLiteral("cherry"), QStringLiteral("banana"),
                               QStringLiteral("apple"), QStringLiteral("Banana")},
                              "en_US"),
              (QStringList{QStringLiteral("apple"), QStringLiteral("banana"),
                           QStringLiteral("Banana"), QStringLiteral("cherry")}));
}

// A session under C or POSIX names no language; its names still sort as people read them,
// not capitals first.
TEST(Collation, ThePosixLocaleSortsLettersBeforeCase) {
    // By code points "Work" would come before "home", since W is U+0057 and h is U+0068.
    const QStringList calendars{QStringLiteral("Work"), QStringLiteral("home"),
                                QStringLiteral("Birthdays")};
    const QStringList expected{QStringLiteral("Birthdays"), QStringLiteral("home"),
                               QStringLiteral("Work")};
    EXPECT_EQ(sortedLocalized(calendars, "en_US_POSIX", {.caseInsensitive = true}), expected);
    EXPECT_EQ(sortedLocalized(calendars, "en_US_POSIX"), expected);
    EXPECT_TRUE(localizedCompare(QStringLiteral("home"), QStringLiteral("Home"), Locale::posix(),
                                 {.caseInsensitive = true}) == 0);
}

TEST(Collation, CanonicallyEquivalentTextsAreEqual) {
    const QString composed = QStringLiteral("é");
    // An e followed by a combining accent: two code units against one. Both comparisons must see
    // past the different spelling, even the one that follows no locale.
    const QString decomposed = QString::fromUtf16(u"e\u0301");
    EXPECT_TRUE(localizedCompare(composed, decomposed, Locale(QStringLiteral("fr_FR"))) == 0);
    EXPECT_TRUE(codePointCompare(composed, decomposed) == 0);
}

TEST(Collation, CodePointOrderIsNotUtf16UnitOrder) {
    // U+FF21 is one unit above the surrogates in UTF-16 but below U+1F600 as a code point.
    const QString fullwidthA = QString::fromUtf16(u"\uFF21");
    const QString emoji = QString::fromUtf16(u"😀");
    EXPECT_TRUE(codePointCompare(fullwidthA, emoji) < 0);
    // The emoji starts with the surrogate 0xD83D, which is below 0xFF21. This shows that the two
    // orders really disagree on this pair.
    EXPECT_GT(fullwidthA, emoji) << "QString compares code units";
    EXPECT_TRUE(codePointCompare(QStringLiteral("B"), QStringLiteral("a")) < 0);
    EXPECT_TRUE(codePointCompare(QString(), QStringLiteral("a")) < 0);
}

TEST(Collation, ThreadsCompareAtTheSameTime) {
    QList<int> rounds(32);
    std::iota(rounds.begin(), rounds.end(), 0);
    // Odd and even rounds use different locales, so comparisons under both can overlap. "dort" is
    // last in either alphabet, which lets one check serve all rounds; the workers only return a
    // bool and the assertion runs after they finish.
    const QList<bool> sortedRight = QtConcurrent::blockingMapped(rounds, [](int round) {
        const char* locale = round % 2 ? "cs_CZ" : "pt_BR";
        const QStringList sorted =
            sortedLocalized({QStringLiteral("dort"), QStringLiteral("cukr"), QStringLiteral("Čaj")},
                            locale, {.caseInsensitive = true});
        return sorted.last() == QStringLiteral("dort");
    });
    EXPECT_FALSE(sortedRight.contains(false));
}

} // namespace
