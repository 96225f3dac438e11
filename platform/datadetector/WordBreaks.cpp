/*
 * Cuts a text into pieces with one ICU word-break iterator per thread; wordRanges keeps just the
 * pieces that count as words and turns their ends into lengths. The offsets are UTF-16 units, as
 * in the QString itself.
 */
#include "platform/datadetector/WordBreaks.h"

#include "platform/foundation/IcuText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>

#include <cstdint>
#include <memory>

namespace orvo::platform::datadetector {
namespace {

// Word-break iterators are costly to make and cannot be shared between threads.
icu::BreakIterator* wordBreaks() {
    // A failed creation leaves null for the rest of the thread's life, and wordBreakSegments then
    // returns nothing.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return iterator.get();
}

} // namespace

std::vector<WordBreakSegment> wordBreakSegments(const QString& text) {
    std::vector<WordBreakSegment> segments;
    icu::BreakIterator* breaks = wordBreaks();
    if (!breaks || text.isEmpty())
        return segments;
    const icu::UnicodeString alias = aliasIcu(text);
    breaks->setText(alias);
    std::int32_t start = breaks->first();
    for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        // The rule status belongs to the piece that ends at the current break, so it is read
        // before next() moves on.
        segments.push_back({start, end, breaks->getRuleStatus() >= UBRK_WORD_NONE_LIMIT});
    }
    // The iterator must not keep pointing at the caller's buffer.
    static const icu::UnicodeString nothing;
    // The iterator refers to the string it is given, hence the static one, which outlives this
    // call.
    breaks->setText(nothing);
    return segments;
}

std::vector<TextRange> wordRanges(const QString& text) {
    std::vector<TextRange> words;
    for (const WordBreakSegment& segment : wordBreakSegments(text)) {
        if (segment.isWord)
            words.push_back({segment.start, segment.end - segment.start});
    }
    return words;
}

} // namespace orvo::platform::datadetector
