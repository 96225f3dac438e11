#pragma once

#include "platform/foundation/Regex.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvo::core {

// Titles reach the parsers from the user's typing and from events that others send, so
// every pattern over them runs with a cap on the text and a time limit. A longer text is
// not read at all (nothing in it is understood), and a search that runs out of time finds
// nothing: some of the patterns backtrack heavily on long runs of letters and dots.
struct TitleTextLimits {
    // UTF-16 units; far beyond any title a person types.
    static constexpr qsizetype maxLength = 4096;
    // ICU match steps, about ten thousand engine operations each: a sound search over the
    // longest allowed title needs a few; a runaway one stops within a few milliseconds.
    static constexpr std::int32_t timeLimitSteps = 20;

    static constexpr platform::RegexLimits regexLimits() {
        return {.maxInputLength = maxLength, .timeLimitSteps = timeLimitSteps};
    }
};

// A fixed pattern of the title readers, compiled with the title limits. A fixed pattern that
// does not compile is a defect of the program, so it stops the process with a message that
// names the file that holds the pattern.
platform::Regex titlePattern(const QString& pattern, platform::RegexOptions options,
                             const char* sourceFile);
inline platform::Regex caseInsensitiveTitlePattern(const QString& pattern, const char* sourceFile) {
    return titlePattern(pattern, {.caseInsensitive = true}, sourceFile);
}

// A base-10 integer written with ASCII digits and an optional sign, the whole text and
// nothing else; none when it is empty, holds anything else or does not fit 64 bits.
std::optional<std::int64_t> decimalInteger(QStringView text);

// The text of a capture group that is present and not empty, read as decimalInteger does.
std::optional<std::int64_t> groupInteger(const platform::RegexMatch& match, const QString& text,
                                         int group);

// Every match of a pattern of a lead word and the word after it ("next Friday", "na sexta"),
// left to right, that no blocked range overlaps. A match that `take` turns down, or that is
// blocked, gives way at its word group: the search goes on from that word, so that a lead
// word followed by another ("on next Friday", "na próxima sexta") is read from the second.
// `take` is handed the stretch to claim: the match, or the chain of lead words that led to it
// when nothing blocks that. A match taken is never searched again.
void forEachLeadWordMatch(
    const platform::Regex& expression, const QString& title, int wordGroup,
    const std::function<bool(platform::TextRange)>& isBlocked,
    const std::function<bool(const platform::RegexMatch&, platform::TextRange stretch)>& take);

// The text of a capture group, or the empty text when the group took no part.
QString groupTextOrEmpty(const platform::RegexMatch& match, const QString& text, int group);

} // namespace orvo::core
