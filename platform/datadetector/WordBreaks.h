#pragma once

#include "platform/foundation/TextRange.h"

#include <QString>

#include <vector>

namespace orvo::platform::datadetector {

// One piece of a text between two of ICU's word breaks (root rules).
struct WordBreakSegment {
    qsizetype start = 0; // UTF-16 units
    qsizetype end = 0;
    // True for words, numbers, kana and ideographs; false for spaces and punctuation.
    bool isWord = false;
};

// The text cut at every word break, in order; none when the text is empty or ICU cannot
// break it.
std::vector<WordBreakSegment> wordBreakSegments(const QString& text);

// The words of the text, in order, without the spaces and punctuation between them:
// "tomorrow, at 3pm" gives "tomorrow", "at" and "3pm".
std::vector<TextRange> wordRanges(const QString& text);

} // namespace orvo::platform::datadetector
