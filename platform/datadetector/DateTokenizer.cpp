/*
 * Cuts a text into the tokens the date detector reads. The text is split at ICU word breaks, and
 * each segment goes through appendSegment, which sends spaces and punctuation one way, words that
 * start with a digit another, and other words a third. All of these push onto the same list in
 * text order, so a token's neighbours in the list are its neighbours in the text. Positions stay
 * UTF-16 offsets into the whole text, never into a segment.
 */
#include "platform/datadetector/DateToken.h"

#include "platform/datadetector/WordBreaks.h"
#include "platform/foundation/TextFolding.h"

#include <unicode/uchar.h>

namespace orvo::platform::datadetector {
namespace {

bool isDigit(char32_t c) {
    return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

// Combining marks count as letters so that an accent typed as a separate code point stays in the
// same run as its letter instead of becoming a symbol.
bool isLetterOrMark(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return u_isalpha(static_cast<UChar32>(c)) || type == U_NON_SPACING_MARK ||
           type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK;
}

bool isLineBreak(char32_t c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Needs index < end. The low half of a surrogate pair is looked for only before `end`, so a lone
// or cut-off half is returned as it is. `next` moves on by at least one unit, which is what lets
// the loops built on this finish.
char32_t codePointAt(const QString& text, qsizetype index, qsizetype end, qsizetype& next) {
    const char16_t unit = text.at(index).unicode();
    if (QChar::isHighSurrogate(unit) && index + 1 < end &&
        QChar::isLowSurrogate(text.at(index + 1).unicode())) {
        next = index + 2;
        return QChar::surrogateToUcs4(unit, text.at(index + 1).unicode());
    }
    next = index + 1;
    return unit;
}

// Spaces get neither key nor lowered form, and numbers and symbols get no lowered form. beginsWord
// and endsWord keep their default of true, so a caller that cuts inside a word break has to
// correct them.
DateToken makeToken(const QString& text, DateToken::Kind kind, qsizetype start, qsizetype end) {
    DateToken token;
    token.kind = kind;
    token.start = start;
    token.end = end;
    token.text = text.mid(start, end - start);
    switch (kind) {
    case DateToken::Kind::word:
        token.key = foldForDates(token.text);
        token.lowered = foldForDates(token.text, true);
        break;
    case DateToken::Kind::number:
        // Digits of any script become ASCII one by one and leading zeros stay, so Arabic-Indic
        // "٠٣" gives the key "03".
        for (qsizetype index = start; index < end;) {
            qsizetype next = index;
            const int32_t digit =
                u_charDigitValue(static_cast<UChar32>(codePointAt(text, index, end, next)));
            token.key.append(QChar(static_cast<char16_t>(u'0' + (digit < 0 ? 0 : digit))));
            index = next;
        }
        break;
    case DateToken::Kind::space:
        break;
    case DateToken::Kind::symbol:
        token.key = token.text;
        break;
    }
    return token;
}

// Spaces, punctuation and pictographs: runs of white space become one space, everything else
// one symbol per code point.
void appendNonWord(const QString& text, qsizetype start, qsizetype end, DateTokens& out) {
    qsizetype index = start;
    while (index < end) {
        qsizetype next = index;
        const char32_t c = codePointAt(text, index, end, next);
        if (!u_isUWhiteSpace(static_cast<UChar32>(c))) {
            out.push_back(makeToken(text, DateToken::Kind::symbol, index, next));
            index = next;
            continue;
        }
        DateToken space = makeToken(text, DateToken::Kind::space, index, next);
        space.breaksLine = isLineBreak(c);
        index = next;
        // `index` moves only once a code point is known to be white space; the one that ends the
        // run is read again by the outer loop.
        while (index < end) {
            const char32_t following = codePointAt(text, index, end, next);
            if (!u_isUWhiteSpace(static_cast<UChar32>(following)))
                break;
            space.breaksLine = space.breaksLine || isLineBreak(following);
            index = next;
        }
        space.end = index;
        // ICU may end a word break inside a run of spaces ("\n" on its own); the run is one.
        if (!out.empty() && out.back().isSpace() && out.back().end == space.start) {
            // The earlier token is absorbed and removed: a space at 4–5 followed by a "\n" at 5–6
            // becomes one space at 4–6 with breaksLine set.
            space.start = out.back().start;
            space.breaksLine = space.breaksLine || out.back().breaksLine;
            out.pop_back();
        }
        space.text = text.mid(space.start, space.end - space.start);
        out.push_back(std::move(space));
    }
}

// "3pm", "15h30", "16.12.2026", "1,5": runs of digits, runs of letters, single symbols.
void appendDigitLed(const QString& text, qsizetype start, qsizetype end, DateTokens& out) {
    qsizetype index = start;
    while (index < end) {
        qsizetype next = index;
        const char32_t c = codePointAt(text, index, end, next);
        DateToken::Kind kind = DateToken::Kind::symbol;
        if (isDigit(c))
            kind = DateToken::Kind::number;
        else if (isLetterOrMark(c))
            kind = DateToken::Kind::word;
        qsizetype pieceEnd = next;
        // A symbol never enters this loop, so "..." within a word gives three tokens, while digits
        // and letters extend to the end of their run.
        while (kind != DateToken::Kind::symbol && pieceEnd < end) {
            qsizetype after = pieceEnd;
            const char32_t following = codePointAt(text, pieceEnd, end, after);
            const bool same =
                kind == DateToken::Kind::number ? isDigit(following) : isLetterOrMark(following);
            if (!same)
                break;
            pieceEnd = after;
        }
        DateToken token = makeToken(text, kind, index, pieceEnd);
        // Only the outer edges of the segment count as word breaks. "15h30" gives "15" with
        // beginsWord, "h" with neither flag and "30" with endsWord.
        token.beginsWord = index == start;
        token.endsWord = pieceEnd == end;
        out.push_back(std::move(token));
        index = pieceEnd;
    }
}

// "Today's" reads as "Today" followed by its possessive ending.
void appendWord(const QString& text, qsizetype start, qsizetype end, DateTokens& out) {
    const qsizetype length = end - start;
    // The length check leaves at least one unit before the ending, so a bare "'s" stays one word.
    const bool possessive = length > 2 && (text.at(end - 1) == u's' || text.at(end - 1) == u'S') &&
                            (text.at(end - 2) == u'\'' || text.at(end - 2) == QChar(0x2019));
    if (!possessive) {
        out.push_back(makeToken(text, DateToken::Kind::word, start, end));
        return;
    }
    out.push_back(makeToken(text, DateToken::Kind::word, start, end - 2));
    out.push_back(makeToken(text, DateToken::Kind::symbol, end - 2, end - 1));
    DateToken ending = makeToken(text, DateToken::Kind::word, end - 1, end);
    // "Today" keeps endsWord, so a phrase can end before the possessive, but the "s" does not
    // count as the start of a word.
    ending.beginsWord = false;
    out.push_back(std::move(ending));
}

void appendSegment(const QString& text, const WordBreakSegment& segment, DateTokens& out) {
    qsizetype start = segment.start;
    const qsizetype end = segment.end;
    if (!segment.isWord) {
        appendNonWord(text, start, end, out);
        return;
    }
    // ICU keeps a leading "@" with the word after it ("@3pm"); it is a symbol of its own here.
    qsizetype next = start;
    char32_t first = codePointAt(text, start, end, next);
    // Stops before the last code point, so there is something left for the calls below. "@3pm"
    // gives the symbol "@" and then, with `start` moved on, a "3" that still begins a word.
    while (!isDigit(first) && !isLetterOrMark(first) && next < end) {
        out.push_back(makeToken(text, DateToken::Kind::symbol, start, next));
        start = next;
        first = codePointAt(text, start, end, next);
    }
    if (isDigit(first))
        appendDigitLed(text, start, end, out);
    else
        appendWord(text, start, end, out);
}

} // namespace

QString foldForDates(const QString& word, bool keepAccents) {
    return folding(word, {.caseInsensitive = true, .diacriticInsensitive = !keepAccents});
}

DateTokens tokenizeForDates(const QString& text) {
    DateTokens tokens;
    for (const WordBreakSegment& segment : wordBreakSegments(text))
        appendSegment(text, segment, tokens);
    return tokens;
}

} // namespace orvo::platform::datadetector
