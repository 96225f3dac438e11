/*
 * Covers Regex, a wrapper over ICU regular expressions that reports matches as ranges of UTF-16
 * units. A pattern is compiled once with options and limits, then used to search, match at an
 * offset, count or replace. Bad patterns and templates that name missing groups raise RegexError,
 * whereas a search that meets its time or length limit simply reports no match. Groups that took
 * no part have a range that is not found. Most tests run a table of cases and name the failing one
 * in the message.
 */
#include "platform/foundation/Regex.h"

#include <gtest/gtest.h>

#include <QtConcurrent>

#include <numeric>

using namespace orvo::platform;

namespace {

// Reduces each match to its overall range, called without a group number, so that results compare
// directly with a list of location and length pairs.
std::vector<TextRange> wholeRanges(const std::vector<RegexMatch>& matches) {
    std::vector<TextRange> ranges;
    for (const auto& match : matches)
        ranges.push_back(match.range());
    return ranges;
}

// Checks the group ranges as well as the whole match. Groups that took no part are passed over,
// since their range points nowhere.
bool insideText(const RegexMatch& match, const QString& text) {
    for (const TextRange& range : match.ranges) {
        if (range.isFound() &&
            (range.location < 0 || range.end() > text.size() || range.length < 0))
            return false;
    }
    return true;
}

TEST(Regex, InvalidPatternsThrowOrGiveNone) {
    // Each pattern breaks the syntax in its own way; in "a{2,1}", for instance, the upper count is
    // below the lower one.
    const char16_t* invalid[] = {u"(", u"[a-", u"a{2,1}", u"(?<name", u"\\p{NoSuchProperty}",
                                 u"*a"};
    for (const char16_t* pattern : invalid) {
        const QString text = QString::fromUtf16(pattern);
        EXPECT_THROW(Regex{text}, RegexError) << text.toStdString();
        // compiled() is the variant without exceptions: the same bad pattern gives an empty
        // result.
        EXPECT_FALSE(Regex::compiled(text)) << text.toStdString();
    }
}

TEST(Regex, CompileErrorNamesThePattern) {
    try {
        Regex regex(QStringLiteral("ab(c"));
        // Reached only when the constructor did not throw; without it the test would pass with no
        // check made.
        FAIL() << "compiled";
    } catch (const RegexError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("ab(c")));
        EXPECT_TRUE(error.message().contains(QStringLiteral("U_REGEX")));
    }
}

// Patterns in ICU syntax that other engines refuse or read differently.
TEST(Regex, IcuOnlySyntaxMatches) {
    // Expected pairs are location and length. In "bom dia, Dia, todia" the matches start at 4 and
    // 9, and the last "dia" is refused because a letter stands before it. With comments and white
    // space allowed, the pattern shrinks to digits followed directly by a letter, so "12a 3 4b"
    // gives {0, 3} and {6, 2} but nothing for "3 ".
    struct Case {
        const char* what;
        QString pattern;
        RegexOptions options;
        QString text;
        std::vector<TextRange> expected;
    } cases[] = {
        {"variable-length look-behind",
         QStringLiteral("(?<=\\bza\\s{1,3})\\d+"),
         {},
         QStringLiteral("za  5 a 6"),
         {{4, 1}}},
        {"negative look-behind with a Unicode class",
         QStringLiteral("(?<![\\p{L}\\p{N}])dia"),
         {.caseInsensitive = true},
         QStringLiteral("bom dia, Dia, todia"),
         {{4, 3}, {9, 3}}},
        {"letters beyond Latin-1 under \\p{L}",
         QStringLiteral("\\p{L}+"),
         {},
         QStringLiteral("Přijď 10×"),
         {{0, 5}}},
        {"case-insensitive with diacritics",
         QStringLiteral("\\bzítra\\b"),
         {.caseInsensitive = true},
         QStringLiteral("ZÍTRA v 9"),
         {{0, 5}}},
        {"the decimal dot between digits",
         QStringLiteral("(?<=\\d)\\.(?=\\d)"),
         {},
         QStringLiteral("10.30 a.m."),
         {{2, 1}}},
        {"comments and white space",
         QStringLiteral("\\d+ # digits\n [a-z]"),
         {.allowCommentsAndWhitespace = true},
         QStringLiteral("12a 3 4b"),
         {{0, 3}, {6, 2}}},
        {"dot across lines only when asked",
         QStringLiteral("a.b"),
         {.dotMatchesLineSeparators = true},
         QStringLiteral("a\nb"),
         {{0, 3}}},
        {"dot stops at a line end by default",
         QStringLiteral("a.b"),
         {},
         QStringLiteral("a\nb"),
         {}},
        {"anchors at every line",
         QStringLiteral("^\\w+$"),
         {.anchorsMatchLines = true},
         QStringLiteral("one\ntwo"),
         {{0, 3}, {4, 3}}},
        {"simple word boundary before an apostrophe",
         QStringLiteral("t\\b"),
         {},
         QStringLiteral("it's"),
         {{1, 1}}},
        {"Unicode word boundaries keep contractions whole",
         QStringLiteral("t\\b"),
         {.useUnicodeWordBoundaries = true},
         QStringLiteral("it's"),
         {}},
    };
    for (const auto& c : cases) {
        const Regex regex(c.pattern, c.options);
        EXPECT_EQ(wholeRanges(regex.matches(c.text)), c.expected) << c.what;
    }
}

TEST(Regex, GroupsThatTookNoPartAreNotFound) {
    // Both the minutes and the "h" are optional: "9h" leaves group 2 unset and "10:30" leaves
    // group 3 unset.
    const Regex regex(QStringLiteral("(\\d{1,2})(?::(\\d{2}))?(h)?"));
    const QString text = QStringLiteral("às 9h e 10:30");
    const auto matches = regex.matches(text);
    // The checks below index both matches, so a wrong count must end the test here.
    ASSERT_EQ(matches.size(), 2u);

    // Four ranges for three groups, because index 0 is the whole match. numberOfCaptureGroups
    // below leaves that one out and gives 3.
    EXPECT_EQ(matches[0].numberOfRanges(), 4);
    EXPECT_EQ(matches[0].range(1), (TextRange{3, 1}));
    EXPECT_FALSE(matches[0].range(2).isFound());
    EXPECT_EQ(matches[0].captured(text, 3), QStringLiteral("h"));
    // A group that took no part gives nullopt, which keeps it apart from a group that matched
    // empty text.
    EXPECT_EQ(matches[0].captured(text, 2), std::nullopt);

    EXPECT_EQ(matches[1].captured(text, 2), QStringLiteral("30"));
    EXPECT_FALSE(matches[1].range(3).isFound());
    EXPECT_FALSE(matches[1].range(9).isFound()) << "a group the pattern lacks";
    EXPECT_EQ(regex.numberOfCaptureGroups(), 3);
}

TEST(Regex, NamedGroups) {
    const Regex regex(QStringLiteral("(?<day>\\d+)/(?<month>\\d+)"));
    // Named groups share the numbering of plain ones, counted from 1 by their opening brackets.
    EXPECT_EQ(regex.groupNumber(QStringLiteral("month")), 2);
    EXPECT_EQ(regex.groupNumber(QStringLiteral("year")), std::nullopt);
}

// Offsets count UTF-16 units: an emoji takes two, a decomposed accent one more than the
// letter it sits on.
TEST(Regex, RangesCountUtf16UnitsAcrossSurrogatesAndMarks) {
    // Layout in units: emoji 0-1, space 2, "cafe" 3-6, accent 7, space 8, flag 9-12, space 13, "x"
    // 14. The flag is two code points of two units each, hence its length of 4.
    const QString text = QString::fromUtf16(u"😀 cafe\u0301 🇨🇿 x");
    struct Case {
        const char* what;
        QString pattern;
        std::vector<TextRange> expected;
    } cases[] = {
        {"word after an emoji", QStringLiteral("cafe\\p{Mn}"), {{3, 5}}},
        {"a single code point outside the BMP", QStringLiteral("\\x{1F600}"), {{0, 2}}},
        {"dot takes a whole surrogate pair", QStringLiteral("^."), {{0, 2}}},
        {"grapheme cluster of a flag", QStringLiteral("\\X(?= x)"), {{9, 4}}},
        {"after the flag", QStringLiteral("x$"), {{14, 1}}},
    };
    for (const auto& c : cases) {
        const auto matches = Regex(c.pattern).matches(text);
        EXPECT_EQ(wholeRanges(matches), c.expected) << c.what;
        // Guards against offsets that fall outside the text, which could happen if they were
        // counted in bytes or taken from another string.
        for (const auto& match : matches)
            EXPECT_TRUE(insideText(match, text)) << c.what;
    }
}

TEST(Regex, EmptyTextAndEmptyMatches) {
    // Empty text is still searched: "a" finds nothing in it, but "^$" finds one match of length 0.
    EXPECT_TRUE(Regex(QStringLiteral("a")).matches(QString()).empty());
    EXPECT_EQ(wholeRanges(Regex(QStringLiteral("^$")).matches(QString())),
              (std::vector<TextRange>{{0, 0}}));
    // Empty matches advance one code point at a time and end at the text's end.
    EXPECT_EQ(wholeRanges(Regex(QStringLiteral("x*")).matches(QStringLiteral("ab"))),
              (std::vector<TextRange>{{0, 0}, {1, 0}, {2, 0}}));
    // Counting must treat empty matches as matches() does, including the one at the very end.
    EXPECT_EQ(Regex(QStringLiteral("x*")).numberOfMatches(QStringLiteral("ab")), 3);
}

TEST(Regex, SearchWithinARange) {
    const Regex digits(QStringLiteral("\\d+"));
    const QString text = QStringLiteral("12 345 6789");
    // Ranges hold a start and a length, not an end. {3, 5} covers units 3 to 7, that is "345 6",
    // so the last number is cut to {7, 1}. An anchored search starts at the range start and needs
    // each match to follow the last directly: after "345" comes a space, and it stops. Ranges that
    // reach nothing give no matches instead of an error.
    struct Case {
        const char* what;
        TextRange range;
        MatchOptions options;
        std::vector<TextRange> expected;
    } cases[] = {
        {"middle only", {3, 5}, {}, {{3, 3}, {7, 1}}},
        {"a match cut by the range end", {0, 4}, {}, {{0, 2}, {3, 1}}},
        {"anchored at the range start", {3, 8}, {.anchored = true}, {{3, 3}}},
        {"anchored where no digit starts", {2, 8}, {.anchored = true}, {}},
        {"range past the end is cut to the text", {7, 100}, {}, {{7, 4}}},
        {"range wholly outside the text", {50, 3}, {}, {}},
        {"range not found", TextRange::none(), {}, {}},
        {"empty range", {4, 0}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeRanges(digits.matches(text, c.range, c.options)), c.expected) << c.what;
    EXPECT_EQ(digits.numberOfMatches(text, {3, 5}), 2);
    // Starting inside "345" finds "45", since the search does not back up to the beginning of the
    // number.
    EXPECT_EQ(digits.firstMatch(text, {4, 7})->range(), (TextRange{4, 2}));
}

TEST(Regex, BoundsOfARangeSearch) {
    const QString text = QStringLiteral("foobar");
    const TextRange bar{3, 3};
    // By default "\\b" and "^" treat the range's start as the text's start.
    const Regex wordStart(QStringLiteral("\\bbar"));
    EXPECT_TRUE(wordStart.firstMatch(text, bar));
    // With transparent bounds the boundary check looks at the "o" before the range. Two letters
    // side by side form no boundary, so the match goes away.
    EXPECT_FALSE(wordStart.firstMatch(text, bar, {.withTransparentBounds = true}));

    const Regex caret(QStringLiteral("^bar"));
    EXPECT_TRUE(caret.firstMatch(text, bar));
    // Without anchoring bounds, "^" holds only at the real start of the text, and offset 3 is not
    // that.
    EXPECT_FALSE(caret.firstMatch(text, bar, {.withoutAnchoringBounds = true}));

    // ICU's look-behind always reads the text before the range.
    const Regex notAfterALetter(QStringLiteral("(?<!\\p{L})bar"));
    // The "o" at offset 2 blocks the match even under default bounds, unlike the word boundary
    // above.
    EXPECT_FALSE(notAfterALetter.firstMatch(text, bar));
}

TEST(Regex, MatchAtAnOffsetSeesTheTextBefore) {
    // In "a 12x b12x" the first number starts at 2 and the second at 7, right after the "b". The
    // look-behind therefore rejects 3 and 7, although digits followed by "x" stand at both.
    const Regex ending(QStringLiteral("(?<![\\p{L}\\p{N}])(\\d+)x"));
    const QString text = QStringLiteral("a 12x b12x");
    // Offsets at the end of the text (10), past it (11) and below zero give no match and raise
    // nothing.
    struct Case {
        qsizetype offset;
        std::optional<TextRange> expected;
    } cases[] = {
        {2, TextRange{2, 3}}, {3, std::nullopt}, // inside the number: the look-behind sees the "1"
        {7, std::nullopt},                       // after a letter
        {0, std::nullopt},                       // a match later on is not a match at the offset
        {10, std::nullopt},   {11, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto match = ending.matchAt(text, c.offset);
        EXPECT_EQ(match ? std::optional(match->range()) : std::nullopt, c.expected) << c.offset;
    }
}

TEST(Regex, ReplacingWithATemplate) {
    // Templates take $1 for a numbered group, ${h} for a named one, and a backslash to make the
    // next character literal. In "ab", "x*" matches empty text at 0, 1 and 2, so the result is
    // "-a-b-": the letters between matches are kept.
    struct Case {
        const char* what;
        QString pattern;
        QString text;
        QString replacement;
        QString expected;
    } cases[] = {
        {"runs of white space", QStringLiteral("\\s+"), QStringLiteral(" a \t b\n"),
         QStringLiteral(" "), QStringLiteral(" a b ")},
        {"groups by number", QStringLiteral("(\\d+)\\.(\\d+)"), QStringLiteral("at 10.30"),
         QStringLiteral("$1:$2"), QStringLiteral("at 10:30")},
        {"group by name", QStringLiteral("(?<h>\\d+)h"), QStringLiteral("9h"),
         QStringLiteral("${h}:00"), QStringLiteral("9:00")},
        {"escaped dollar and backslash", QStringLiteral("x"), QStringLiteral("axb"),
         QStringLiteral("\\$1\\\\"), QStringLiteral("a$1\\b")},
        {"no match leaves the text", QStringLiteral("z"), QStringLiteral("abc"),
         QStringLiteral("-"), QStringLiteral("abc")},
        {"empty matches", QStringLiteral("x*"), QStringLiteral("ab"), QStringLiteral("-"),
         QStringLiteral("-a-b-")},
        {"a non-participating group inserts nothing", QStringLiteral("a(b)?"),
         QStringLiteral("a ab"), QStringLiteral("[$1]"), QStringLiteral("[] [b]")},
        {"surrogate pairs around the match", QStringLiteral("b"), QString::fromUtf16(u"😀b😀"),
         QStringLiteral("c"), QString::fromUtf16(u"😀c😀")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Regex(c.pattern).replacingMatches(c.text, c.replacement), c.expected) << c.what;
}

TEST(Regex, ReplacingWithinARangeKeepsTheRest) {
    const Regex digit(QStringLiteral("\\d"));
    // The range {2, 3} covers "2 3". The result is the full text, with the digits outside the
    // range untouched.
    EXPECT_EQ(digit.replacingMatches(QStringLiteral("1 2 3 4"), {2, 3}, QStringLiteral("#")),
              QStringLiteral("1 # # 4"));
}

TEST(Regex, EscapedTemplateInsertsTextLiterally) {
    // Holds the characters that mean something in a template. Unescaped, "$1" would name a group
    // that the pattern below does not have.
    const QString literal = QStringLiteral("cost $1 \\ $ ${x}");
    EXPECT_EQ(Regex(QStringLiteral("\\d+"))
                  .replacingMatches(QStringLiteral("a 7 b"), Regex::escapedTemplate(literal)),
              QStringLiteral("a ") + literal + QStringLiteral(" b"));
}

TEST(Regex, TemplateNamingAMissingGroupThrows) {
    const Regex regex(QStringLiteral("(a)"));
    // The pattern itself is fine, so the error comes only when the match is replaced and group 2
    // turns out not to exist.
    EXPECT_THROW(regex.replacingMatches(QStringLiteral("a"), QStringLiteral("$2")), RegexError);
    EXPECT_THROW(regex.replacingMatches(QStringLiteral("a"), QStringLiteral("${nope}")),
                 RegexError);
    // Without a match the template is never read.
    EXPECT_EQ(regex.replacingMatches(QStringLiteral("b"), QStringLiteral("$2")),
              QStringLiteral("b"));
}

// The alternative "b" matches at the end; only the time limit makes the search give up.
TEST(Regex, TimeLimitTurnsARunawaySearchIntoNoMatch) {
    // The nested "+" can split a run of n letters in 2^(n-1) ways, and the "b" at the end makes
    // all of them fail. Twelve letters mean 2048 splits, soon tried; sixty mean 2^59, which no
    // search finishes.
    const QString pattern = QStringLiteral("(?:(a+)+$)|b");
    const QString shortText = QString(12, u'a') + u'b';
    EXPECT_TRUE(Regex(pattern, {}, {.timeLimitSteps = 0}).firstMatch(shortText));

    // The limit belongs to the compiled Regex, so it holds for firstMatch and matches alike.
    // Callers cannot tell a search that ran out of time from one that found nothing.
    const Regex limited(pattern, {}, {.timeLimitSteps = 5});
    const QString longText = QString(60, u'a') + u'b';
    EXPECT_FALSE(limited.firstMatch(longText));
    EXPECT_TRUE(limited.matches(longText).empty());
}

// Goes through four ways of searching, because each must handle the limit: an empty list, no
// match, a count of 0, and for replacement the text unchanged.
TEST(Regex, CatastrophicBacktrackingEndsWithNoMatch) {
    const Regex nested(QStringLiteral("(a+)+$"), {}, {.timeLimitSteps = 20});
    const QString text = QString(40, u'a') + u'b';
    EXPECT_TRUE(nested.matches(text).empty());
    EXPECT_FALSE(nested.firstMatch(text));
    EXPECT_EQ(nested.numberOfMatches(text), 0);
    EXPECT_EQ(nested.replacingMatches(text, QStringLiteral("x")), text);
    // The same pattern still works on text it can settle quickly.
    EXPECT_EQ(nested.firstMatch(QStringLiteral("aaa"))->range(), (TextRange{0, 3}));
}

TEST(Regex, DefaultLimitsStopCatastrophicBacktracking) {
    // No limits are passed, so this search ends only because the defaults include one.
    const Regex nested(QStringLiteral("(a+)+$"));
    EXPECT_FALSE(nested.firstMatch(QString(64, u'a') + u'b'));
}

TEST(Regex, TextOverTheCapIsRefusedNotTruncated) {
    // The cap is inclusive: ten units are searched, eleven are refused. The refused text does end
    // in "b", so without the cap there would be a match at offset 10.
    const Regex tail(QStringLiteral("b$"), {}, {.maxInputLength = 10});
    const QString atCap = QString(9, u'a') + u'b';
    const QString overCap = QString(10, u'a') + u'b';
    EXPECT_TRUE(tail.firstMatch(atCap));
    EXPECT_FALSE(tail.firstMatch(overCap));
    EXPECT_TRUE(tail.matches(overCap).empty());
    EXPECT_FALSE(tail.matchAt(overCap, 10));
    // Replacement hands back an oversized text whole, so a caller loses no content.
    EXPECT_EQ(tail.replacingMatches(overCap, QStringLiteral("c")), overCap);

    const Regex defaults(QStringLiteral("b$"));
    EXPECT_EQ(defaults.limits().maxInputLength, 100'000);
    // One unit over the default cap: 100'000 letters and the final "b".
    EXPECT_FALSE(defaults.firstMatch(QString(100'000, u'a') + u'b'));
}

TEST(Regex, CopiesShareOnePatternAcrossThreads) {
    const Regex regex(QStringLiteral("(?<![\\p{L}\\p{N}])(\\d{1,2})h(\\d{2})?"),
                      {.caseInsensitive = true});
    QList<int> rounds(64);
    std::iota(rounds.begin(), rounds.end(), 0);
    // The lambda captures its own copy of the regex, and the rounds run on several threads at
    // once, so matching must not change state that copies share.
    const QList<qsizetype> counts = QtConcurrent::blockingMapped(rounds, [regex](int round) {
        // The hours wrap at 24, and the second one has a capital "H" to bring in the case option.
        // Round 23 gives "das 23h30 às 0H", with two matches.
        const QString text =
            QStringLiteral("das %1h30 às %2H").arg(round % 24).arg((round + 1) % 24);
        qsizetype found = 0;
        for (int repeat = 0; repeat < 50; ++repeat)
            found += static_cast<qsizetype>(regex.matches(text).size());
        return found;
    });
    for (const qsizetype count : counts)
        EXPECT_EQ(count, 100);
}

TEST(Regex, EqualityIsByPatternOptionsAndLimits) {
    const Regex a(QStringLiteral("a+"));
    // The two are compiled separately, so equality must come from comparing contents and not from
    // sharing a compiled pattern.
    EXPECT_EQ(a, Regex(QStringLiteral("a+")));
    EXPECT_NE(a, Regex(QStringLiteral("a+"), {.caseInsensitive = true}));
    EXPECT_NE(a, Regex(QStringLiteral("a*")));
}

} // namespace
