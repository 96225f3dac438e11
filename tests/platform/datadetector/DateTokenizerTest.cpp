/*
 * Pins down how text is cut into date tokens, how words are folded for comparison and how a phrase
 * is split into word ranges. Token lists are flattened by `describe` into one string, so keys,
 * offsets and word ends are compared together. The word-range cases cut the found ranges out of
 * the phrase instead and compare the pieces. Inputs are UTF-8 literals turned into QString first,
 * because the offsets count UTF-16 units.
 */
#include "platform/datadetector/DateToken.h"
#include "platform/datadetector/WordBreaks.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace orvo::platform::datadetector;

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "key@start+length" for every token that is not a space, "|" after a piece that ends a word.
QString describe(const DateTokens& tokens) {
    QStringList parts;
    for (const DateToken& token : tokens) {
        // A skipped space still shows as a gap in the offsets: a token at 0+2 followed by one at 3
        // leaves unit 2 for the space.
        if (token.isSpace())
            continue;
        parts.append(QStringLiteral("%1@%2+%3%4")
                         .arg(token.key)
                         .arg(token.start)
                         .arg(token.end - token.start)
                         .arg(token.endsWord ? QStringLiteral("|") : QString()));
    }
    return parts.join(u' ');
}

TEST(DateTokenizer, CutsNumbersApartFromWhatIsGluedToThem) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"3pm", "3@0+1 pm@1+2|"},
        {"15h30", "15@0+2 h@2+1 30@3+2|"},
        {"16.12.2026", "16@0+2 .@2+1 12@3+2 .@5+1 2026@6+4|"},
        {"10:00–11:30", "10@0+2| :@2+1| 00@3+2| –@5+1| 11@6+2| :@8+1| 30@9+2|"},
        {"@3pm", "@@0+1| 3@1+1 pm@2+2|"},
        // A word that starts with a letter stays whole, digits and all.
        {"march1", "march1@0+6|"},
        {"Today's", "today@0+5| '@5+1| s@6+1|"},
        // Digits of other scripts read as their values.
        {"١٥:٣٠", "15@0+2| :@2+1| 30@3+2|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(describe(tokenizeForDates(text(c.input))), text(c.expected));
    }
}

TEST(DateTokenizer, OffsetsCountUtf16UnitsAcrossEmojiAndMarks) {
    // The emoji takes two units and the combining accent one, so the second word covers 3 to 8
    // although its key has only four letters. A length must come from start and end, not from the
    // key.
    const DateTokens tokens = tokenizeForDates(text("🎉 Cafe\u0301 zítra"));
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(describe(tokens), text("🎉@0+2| cafe@3+5| zitra@9+5|"));
    EXPECT_EQ(tokens.back().end, 14);
}

TEST(DateTokenizer, LineBreaksAreMarked) {
    const DateTokens tokens = tokenizeForDates(text("a \n b c"));
    // The tokens are a, the whole run of space, newline and space, b, a single space, and c, so
    // indexes 1 and 3 are the two gaps.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_TRUE(tokens[1].breaksLine);
    EXPECT_FALSE(tokens[3].breaksLine);
}

TEST(DateTokenizer, FoldsCaseAndAccents) {
    EXPECT_EQ(foldForDates(text("Zítra")), text("zitra"));
    EXPECT_EQ(foldForDates(text("zi\u0301tra")), text("zitra"));
    EXPECT_EQ(foldForDates(text("MAÑANA")), text("manana"));
    EXPECT_EQ(foldForDates(text("Příští")), text("pristi"));
    // With true the case is still folded but the accent stays, and a separate combining mark gives
    // the same result as the composed letter.
    EXPECT_EQ(foldForDates(text("ÀS"), true), text("às"));
    EXPECT_EQ(foldForDates(text("a\u0300s"), true), text("às"));
}

// The words of a phrase, as the universal title parser splits a detected phrase: no spaces
// or punctuation, and ranges in UTF-16 units.
TEST(WordBreaks, WordRangesLeaveOutSpacesAndPunctuation) {
    // Words are cut differently from date tokens: "3pm" and "o'clock" stay whole here, while
    // "15:00" still gives two words.
    struct Case {
        const char* text;
        std::vector<const char*> words;
    } cases[] = {
        {"tomorrow, at 3pm", {"tomorrow", "at", "3pm"}},
        {"zítra v 15:00", {"zítra", "v", "15", "00"}},
        {"16/12 \U0001F600 o'clock", {"16", "12", "o'clock"}},
        {"  ", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const QString phrase = text(c.text);
        QStringList found;
        for (const orvo::platform::TextRange& range : wordRanges(phrase))
            found.append(phrase.sliced(range.location, range.length));
        QStringList expected;
        for (const char* word : c.words)
            expected.append(text(word));
        EXPECT_EQ(found, expected) << c.text;
    }
}

} // namespace
