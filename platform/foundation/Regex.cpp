/*
 * Compiles patterns with ICU and runs searches over QString text under a length cap and a time
 * limit. Copies of a Regex share one Compiled, whose pool of idle matchers is the only part that
 * changes after compilation, under a mutex. Matching, counting and replacing go through search(),
 * which checks the text length, borrows a matcher, confines it to the range and passes matches to
 * a callback. A failed compilation becomes a RegexError or an empty optional; a failed search
 * becomes no matches, a count of zero or the unchanged text.
 */
#include "platform/foundation/Regex.h"

#include "platform/foundation/IcuText.h"

#include <QLoggingCategory>

#include <unicode/parseerr.h>
#include <unicode/regex.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <limits>
#include <mutex>

namespace orvo::platform {

Q_LOGGING_CATEGORY(regexLog, "orvo.regex")

// The compiled pattern and a small pool of matchers over it. ICU patterns are safe to share
// between threads; a matcher holds the state of one search, so each search borrows one.
struct Regex::Compiled {
    QString pattern;
    RegexOptions options;
    RegexLimits limits;
    // Declared before idleMatchers, so that the matchers, which refer to this pattern, are
    // destroyed first.
    std::unique_ptr<icu::RegexPattern> icuPattern;
    int captureGroups = 0;

    // Guards idleMatchers alone; the other fields are written only in compile(), before the object
    // is shared. Mutable, because searches hold the object as const.
    mutable std::mutex poolMutex;
    mutable std::vector<std::unique_ptr<icu::RegexMatcher>> idleMatchers;
};

namespace {

// Enough for every thread that searches with one pattern at the same time; more matchers
// than this are made for the call and dropped after it.
constexpr std::size_t kMaxIdleMatchers = 8;

std::uint32_t icuFlags(RegexOptions options) {
    std::uint32_t flags = 0;
    if (options.caseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options.allowCommentsAndWhitespace)
        flags |= UREGEX_COMMENTS;
    if (options.dotMatchesLineSeparators)
        flags |= UREGEX_DOTALL;
    if (options.anchorsMatchLines)
        flags |= UREGEX_MULTILINE;
    if (options.useUnicodeWordBoundaries)
        flags |= UREGEX_UWORD;
    return flags;
}

QString compileErrorMessage(const QString& pattern, UErrorCode status, const UParseError& where) {
    return QStringLiteral("Invalid regular expression \"%1\": %2 at line %3, offset %4")
        .arg(pattern, QString::fromLatin1(u_errorName(status)))
        .arg(where.line)
        .arg(where.offset);
}

// Gives null when ICU cannot make the matcher or refuses the time limit, as it does for a negative
// one. The limit is set here once and stays with the matcher through its later searches; limitTo()
// does not set it again.
std::unique_ptr<icu::RegexMatcher> makeMatcher(const Regex::Compiled& compiled) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled.icuPattern->matcher(status));
    if (U_FAILURE(status) || !matcher)
        return nullptr;
    matcher->setTimeLimit(compiled.limits.timeLimitSteps, status);
    if (U_FAILURE(status))
        return nullptr;
    return matcher;
}

// Gives null on failure and, when `error` is not null, the reason in it. Making a matcher is part
// of compiling, so limits that ICU refuses show up here and not at the first search.
std::shared_ptr<const Regex::Compiled> compile(const QString& pattern, RegexOptions options,
                                               RegexLimits limits, QString* error) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> icuPattern(
        icu::RegexPattern::compile(toIcu(pattern), icuFlags(options), where, status));
    if (U_FAILURE(status) || !icuPattern) {
        if (error)
            *error = compileErrorMessage(pattern, status, where);
        return nullptr;
    }
    auto compiled = std::make_shared<Regex::Compiled>();
    compiled->pattern = pattern;
    compiled->options = options;
    compiled->limits = limits;
    compiled->icuPattern = std::move(icuPattern);
    // The first matcher tells the number of groups and starts the pool.
    auto matcher = makeMatcher(*compiled);
    if (!matcher) {
        if (error)
            *error = QStringLiteral("Cannot search with regular expression \"%1\"").arg(pattern);
        return nullptr;
    }
    // Group 0, the whole match, is not counted: "(a)(b)" gives 2 here, while each RegexMatch for
    // it holds 3 ranges.
    compiled->captureGroups = matcher->groupCount();
    // No lock is needed yet, as no other thread can see the object before it is returned.
    compiled->idleMatchers.push_back(std::move(matcher));
    return compiled;
}

// Static, because idle matchers keep a pointer to this text long after the lease that reset them
// is gone.
const icu::UnicodeString& emptyIcuText() {
    static const icu::UnicodeString empty;
    return empty;
}

// One search: borrows a matcher from the pattern's pool, points it at the text (without
// copying it) and gives it back, pointing at nothing, when done.
class MatcherLease {
public:
    // The text must outlive the lease and stay unchanged, since input_ only refers to its
    // characters. borrow() reads compiled_, which is therefore declared, and so initialised,
    // before matcher_.
    MatcherLease(const Regex::Compiled& compiled, const QString& text)
        : compiled_(compiled), input_(aliasIcu(text)), matcher_(borrow()) {}
    ~MatcherLease() { giveBack(); }
    MatcherLease(const MatcherLease&) = delete;
    MatcherLease& operator=(const MatcherLease&) = delete;

    icu::RegexMatcher* matcher() const { return matcher_.get(); }

    // Limits the search to the range; false when the matcher cannot be used.
    bool limitTo(TextRange range, MatchOptions options) {
        if (!matcher_)
            return false;
        UErrorCode status = U_ZERO_ERROR;
        // The reset comes first: it makes the whole input the region again, which would undo a
        // region set before it.
        matcher_->reset(input_);
        matcher_->region(range.location, range.end(), status);
        // Both bounds are set on every search, whatever the options, because a pooled matcher
        // still has those of its last borrower.
        matcher_->useTransparentBounds(options.withTransparentBounds);
        matcher_->useAnchoringBounds(!options.withoutAnchoringBounds);
        return U_SUCCESS(status);
    }

private:
    std::unique_ptr<icu::RegexMatcher> borrow() {
        {
            std::lock_guard lock(compiled_.poolMutex);
            if (!compiled_.idleMatchers.empty()) {
                auto matcher = std::move(compiled_.idleMatchers.back());
                compiled_.idleMatchers.pop_back();
                return matcher;
            }
        }
        // Reached after the lock is released, so a thread that finds the pool empty builds its
        // matcher without holding up the others. The result may be null, which limitTo() reports
        // as false.
        return makeMatcher(compiled_);
    }

    void giveBack() {
        if (!matcher_)
            return;
        // The matcher keeps a pointer to its input: never leave it aiming at a freed text.
        matcher_->reset(emptyIcuText());
        std::lock_guard lock(compiled_.poolMutex);
        // With the pool full, matcher_ keeps its matcher, which is then destroyed along with the
        // lease, after the lock is released.
        if (compiled_.idleMatchers.size() < kMaxIdleMatchers)
            compiled_.idleMatchers.push_back(std::move(matcher_));
    }

    const Regex::Compiled& compiled_;
    // The matcher holds the address of this object, so it must live as long as the search; a
    // temporary passed to reset() would dangle.
    const icu::UnicodeString input_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

// The part of `range` inside the text, or none when the text may not be searched at all.
std::optional<TextRange> searchableRange(const QString& text, TextRange range,
                                         const RegexLimits& limits) {
    // ICU gives match offsets as 32-bit integers, so a larger maxInputLength is cut to what they
    // can hold.
    const qsizetype cap =
        std::min<qsizetype>(limits.maxInputLength, std::numeric_limits<std::int32_t>::max());
    if (text.size() > cap)
        return std::nullopt;
    return range.intersection(TextRange::whole(text.size()));
}

// Logs the pattern and the name of the ICU error, but not the text that was searched.
void reportFailure(const QString& pattern, UErrorCode status) {
    qCWarning(regexLog) << "search with" << pattern << "gave up:" << u_errorName(status);
}

// ICU returns false both when no match is left and when the search breaks off; only the status
// tells them apart, and callers must drop partial results in the second case.
enum class Step { found, finished, failed };

Step nextMatch(icu::RegexMatcher& matcher, bool anchored, UErrorCode& status) {
    const bool found = anchored ? matcher.lookingAt(status) : matcher.find(status);
    if (U_FAILURE(status))
        return Step::failed;
    return found ? Step::found : Step::finished;
}

// Must be called while the matcher stands on a match. For "(a)|(b)" on "xb" the ranges are {1, 1}
// for the whole match, none for group 1 and {1, 1} for group 2.
RegexMatch currentMatch(const icu::RegexMatcher& matcher) {
    RegexMatch match;
    const std::int32_t groups = matcher.groupCount();
    match.ranges.reserve(static_cast<std::size_t>(groups) + 1);
    for (std::int32_t group = 0; group <= groups; ++group) {
        // A new status for each group, since ICU calls do nothing once they are handed a failed
        // one.
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t start = matcher.start(group, status);
        const std::int32_t end = matcher.end(group, status);
        // ICU gives -1 as the start of a group that took no part. An empty range is still pushed,
        // so that the index in `ranges` stays the group number.
        if (U_FAILURE(status) || start < 0 || end < start)
            match.ranges.push_back(TextRange::none());
        else
            match.ranges.push_back({start, end - start});
    }
    return match;
}

// Runs the search and hands every match to `visit` until it returns false. False when the
// search could not run to its end.
template <typename Visit>
bool search(const Regex::Compiled& compiled, const QString& text, TextRange range,
            MatchOptions options, Visit visit) {
    // A text over the cap ends here as a failure, before a matcher is borrowed.
    const auto searchable = searchableRange(text, range, compiled.limits);
    if (!searchable)
        return false;
    // The lease gives its matcher back on each way out, also when `visit` throws, as the
    // replacement callback does for a bad template.
    MatcherLease lease(compiled, text);
    if (!lease.limitTo(*searchable, options))
        return false;
    icu::RegexMatcher& matcher = *lease.matcher();
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        switch (nextMatch(matcher, options.anchored, status)) {
        case Step::failed:
            reportFailure(compiled.pattern, status);
            return false;
        case Step::finished:
            return true;
        case Step::found:
            // An anchored search has to stop after one match: lookingAt() starts again at the
            // start of the region each time and would find the same match forever.
            if (!visit(matcher) || options.anchored)
                return true;
            break;
        }
    }
}

} // namespace

TextRange RegexMatch::range(int group) const {
    if (group < 0 || group >= numberOfRanges())
        return TextRange::none();
    return ranges[static_cast<std::size_t>(group)];
}

// `text` must be the text that was searched, because the match stores only offsets into it.
std::optional<QString> RegexMatch::captured(const QString& text, int group) const {
    const TextRange found = range(group);
    if (!found.isFound())
        return std::nullopt;
    return text.mid(found.location, found.length);
}

Regex::Regex(const QString& pattern, RegexOptions options, RegexLimits limits) {
    QString error;
    compiled_ = compile(pattern, options, limits, &error);
    if (!compiled_)
        throw RegexError(error);
}

std::optional<Regex> Regex::compiled(const QString& pattern, RegexOptions options,
                                     RegexLimits limits) {
    auto compiled = compile(pattern, options, limits, nullptr);
    if (!compiled)
        return std::nullopt;
    return Regex(std::move(compiled));
}

const QString& Regex::pattern() const {
    return compiled_->pattern;
}
RegexOptions Regex::options() const {
    return compiled_->options;
}
RegexLimits Regex::limits() const {
    return compiled_->limits;
}

int Regex::numberOfCaptureGroups() const {
    return compiled_->captureGroups;
}

// None when the pattern has no group of that name, which ICU reports as an error.
std::optional<int> Regex::groupNumber(const QString& name) const {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t number = compiled_->icuPattern->groupNumberFromName(toIcu(name), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return number;
}

std::vector<RegexMatch> Regex::matches(const QString& text) const {
    return matches(text, TextRange::whole(text.size()));
}

std::vector<RegexMatch> Regex::matches(const QString& text, TextRange range,
                                       MatchOptions options) const {
    std::vector<RegexMatch> found;
    const bool completed = search(*compiled_, text, range, options, [&](const auto& matcher) {
        found.push_back(currentMatch(matcher));
        return true;
    });
    // Matches found before a time-out are dropped here, which keeps a caller from taking a partial
    // list for a full one.
    if (!completed)
        found.clear();
    return found;
}

std::optional<RegexMatch> Regex::firstMatch(const QString& text) const {
    return firstMatch(text, TextRange::whole(text.size()));
}

std::optional<RegexMatch> Regex::firstMatch(const QString& text, TextRange range,
                                            MatchOptions options) const {
    std::optional<RegexMatch> first;
    // The result of search() is not needed: it stops at the first match, and a failure before that
    // leaves `first` empty.
    search(*compiled_, text, range, options, [&](const auto& matcher) {
        first = currentMatch(matcher);
        return false;
    });
    return first;
}

std::optional<RegexMatch> Regex::matchAt(const QString& text, qsizetype offset) const {
    // An offset equal to the text size is allowed, as a pattern such as "a*" or "$" can match the
    // empty range at the end.
    if (offset < 0 || offset > text.size())
        return std::nullopt;
    // For "foobar" and offset 3 the range is {3, 3}. "(?<=foo)bar" matches there, while "^bar"
    // does not, as the start of the range is not taken for the start of the text.
    return firstMatch(
        text, {offset, text.size() - offset},
        {.anchored = true, .withTransparentBounds = true, .withoutAnchoringBounds = true});
}

qsizetype Regex::numberOfMatches(const QString& text) const {
    return numberOfMatches(text, TextRange::whole(text.size()));
}

// Counts without building RegexMatch objects. Zero stands for a failed search as well as for no
// match.
qsizetype Regex::numberOfMatches(const QString& text, TextRange range) const {
    qsizetype count = 0;
    const bool completed = search(*compiled_, text, range, {}, [&](const auto&) {
        ++count;
        return true;
    });
    return completed ? count : 0;
}

QString Regex::replacingMatches(const QString& text, const QString& replacementTemplate) const {
    return replacingMatches(text, TextRange::whole(text.size()), replacementTemplate);
}

QString Regex::replacingMatches(const QString& text, TextRange range,
                                const QString& replacementTemplate) const {
    const icu::UnicodeString replacement = aliasIcu(replacementTemplate);
    icu::UnicodeString result;
    // The end of the last match replaced, or -1 while there is none.
    std::int32_t tailStart = -1;
    const bool completed = search(*compiled_, text, range, {}, [&](auto& matcher) {
        UErrorCode status = U_ZERO_ERROR;
        // Appends the text since the previous match, then the filled-in template. The first call
        // copies from the start of the text, so what lies before `range` is kept.
        matcher.appendReplacement(result, replacement, status);
        if (U_FAILURE(status)) {
            // All three parts go into one arg() call, so a "%2" inside the template or the pattern
            // is not replaced in its turn.
            throw RegexError(
                QStringLiteral("Invalid replacement template \"%1\" for \"%2\": %3")
                    .arg(replacementTemplate, pattern(), QString::fromLatin1(u_errorName(status))));
        }
        tailStart = matcher.end(status);
        return true;
    });
    if (!completed || tailStart < 0)
        return text;
    // Adds what follows the last match, beyond the range too. With "\d" and "#", "a1b2c" builds
    // "a#", then "a#b#" with tailStart 4, and the rest "c" gives "a#b#c".
    return fromIcu(result) + QStringView(text).sliced(tailStart);
}

// Puts a backslash before the two characters that are special in a template: "US$5" becomes
// "US\$5".
QString Regex::escapedTemplate(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'$')
            escaped.append(u'\\');
        escaped.append(c);
    }
    return escaped;
}

// Copies share compiled_, so the pointer test settles them at once; patterns compiled separately
// are compared by what they were compiled from.
bool operator==(const Regex& a, const Regex& b) {
    return a.compiled_ == b.compiled_ ||
           (a.pattern() == b.pattern() && a.options() == b.options() && a.limits() == b.limits());
}

} // namespace orvo::platform
