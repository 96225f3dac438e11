#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/TextRange.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::platform {

// A pattern that ICU refuses, or a replacement template that names a group the pattern
// does not have. Both are mistakes in the program, not in the text being searched.
class RegexError : public Error {
public:
    using Error::Error;
};

struct RegexOptions {
    bool caseInsensitive = false;
    // White space in the pattern is ignored and "#" starts a comment.
    bool allowCommentsAndWhitespace = false;
    // "." also matches line terminators.
    bool dotMatchesLineSeparators = false;
    // "^" and "$" match at the start and end of every line, not only of the text.
    bool anchorsMatchLines = false;
    // "\b" follows the Unicode word-break rules instead of the simple letter/non-letter test.
    bool useUnicodeWordBoundaries = false;

    friend bool operator==(const RegexOptions&, const RegexOptions&) = default;
};

// Guards against text that comes from outside: a longer text is refused (as no match)
// rather than searched, and a search that runs past the time limit ends with no match.
struct RegexLimits {
    static constexpr qsizetype defaultMaxInputLength = 100'000;
    // In ICU match-engine steps of about ten thousand engine operations: a sound pattern
    // needs a handful on a whole page of text; a runaway search stops after roughly a tenth
    // of a second.
    static constexpr std::int32_t defaultTimeLimitSteps = 1'000;

    qsizetype maxInputLength = defaultMaxInputLength;
    // 0 means no limit.
    std::int32_t timeLimitSteps = defaultTimeLimitSteps;

    friend bool operator==(const RegexLimits&, const RegexLimits&) = default;
};

// How one search treats the range it is limited to. By default "^", "$", "\b" and look-ahead
// treat the range as the whole text; ICU's look-behind reads the text before the range all
// the same.
struct MatchOptions {
    // The match must start at the start of the range.
    bool anchored = false;
    // Look-ahead and "\b" see the text outside the range.
    bool withTransparentBounds = false;
    // "^" and "$" match only at the real start and end of the text (or of its lines).
    bool withoutAnchoringBounds = false;

    friend bool operator==(const MatchOptions&, const MatchOptions&) = default;
};

// One match: range 0 is the whole match, range n the n-th capture group. A group that took
// no part in the match has a range that is not found. Every found range lies in the text.
struct RegexMatch {
    std::vector<TextRange> ranges;

    TextRange range() const { return range(0); }
    // Not found for a group that did not take part, or that the pattern does not have.
    TextRange range(int group) const;
    int numberOfRanges() const { return static_cast<int>(ranges.size()); }
    // The text of a group, or none when the group took no part in the match.
    std::optional<QString> captured(const QString& text, int group = 0) const;

    friend bool operator==(const RegexMatch&, const RegexMatch&) = default;
};

// A compiled ICU regular expression (ICU syntax: look-behind, \p{…} classes, named groups).
// Compiled once and immutable: copies share the compiled pattern, and every operation may run
// on any thread at the same time.
class Regex {
public:
    // Throws RegexError when ICU cannot compile the pattern.
    explicit Regex(const QString& pattern, RegexOptions options = {}, RegexLimits limits = {});
    // None when ICU cannot compile the pattern, for patterns typed by the user.
    static std::optional<Regex> compiled(const QString& pattern, RegexOptions options = {},
                                         RegexLimits limits = {});

    const QString& pattern() const;
    RegexOptions options() const;
    RegexLimits limits() const;
    int numberOfCaptureGroups() const;
    // The number of a named group, "(?<name>…)".
    std::optional<int> groupNumber(const QString& name) const;

    // Every match, left to right and not overlapping. A text longer than the input cap, or a
    // search that runs out of time, gives no matches at all rather than a partial list.
    std::vector<RegexMatch> matches(const QString& text) const;
    // The same, searching only within `range` (cut to the text).
    std::vector<RegexMatch> matches(const QString& text, TextRange range,
                                    MatchOptions options = {}) const;

    std::optional<RegexMatch> firstMatch(const QString& text) const;
    std::optional<RegexMatch> firstMatch(const QString& text, TextRange range,
                                         MatchOptions options = {}) const;

    // A match that starts exactly at `offset`, found as if the whole text were searched:
    // look-behind, "\b" and "^" see the text before the offset.
    std::optional<RegexMatch> matchAt(const QString& text, qsizetype offset) const;

    qsizetype numberOfMatches(const QString& text) const;
    qsizetype numberOfMatches(const QString& text, TextRange range) const;

    // Every match replaced by the template: "$n" and "${name}" insert a group's text, "\"
    // takes the next character literally. When the search fails (text over the cap, time
    // out) the text comes back unchanged. Throws RegexError when the template names a group
    // the pattern does not have.
    QString replacingMatches(const QString& text, const QString& replacementTemplate) const;
    QString replacingMatches(const QString& text, TextRange range,
                             const QString& replacementTemplate) const;

    // A template that inserts `text` literally.
    static QString escapedTemplate(const QString& text);

    // The same pattern, options and limits.
    friend bool operator==(const Regex& a, const Regex& b);

    struct Compiled;

private:
    explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}
    std::shared_ptr<const Compiled> compiled_;
};

} // namespace orvo::platform
