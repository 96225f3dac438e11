/*
 * Finds the invitee name still being typed at the end of an event title. One expression locates
 * the text after "com" or "with", a second cuts it down to what follows the last list separator,
 * and the remainder is checked for length, digits and overlap with claimed stretches. Both
 * expressions share the separator syntax, so a change to one must be made in the other.
 */
#include "RoridoDizi/Meetings/PendingAttendeeQuery.h"

#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/TextTrimming.h"

namespace orvo::core {

using platform::Regex;
using platform::TextRange;

namespace {

constexpr const char* kAttendeeQuerySource = "RoridoDizi/Meetings/PendingAttendeeQuery";

// "com" or "with" (not the "com" of an address's domain), completed addresses each closed
// by a list separator, then the text being typed up to the end of the title.
const Regex& expression() {
    // The lookbehind stops a match inside a word such as "telecom". The captured group admits no
    // "@", so an address in progress yields no match, and it leaves out trailing white space.
    static const Regex pattern = caseInsensitiveTitlePattern(
        QStringLiteral(
            R"((?<![\p{L}\p{N}.@])(?:com|with)\s+(?:[^\s,@]+@[^\s,]+\s*(?:,|\s(?:e|and)\s)\s*)*([^\s,@][^@]*?)\s*$)"),
        kAttendeeQuerySource);
    return pattern;
}

const Regex& listSeparator() {
    static const Regex pattern =
        caseInsensitiveTitlePattern(QStringLiteral(R"(\s*(?:,|\s(?:e|and)\s)\s*)"), kAttendeeQuerySource);
    return pattern;
}

qsizetype wordCount(const QString& text) {
    qsizetype count = 0;
    bool inWord = false;
    for (qsizetype index = 0; index < text.size();) {
        const auto step = platform::codePointAt(text, index);
        const bool blank = QChar::isSpace(step.codePoint);
        if (!blank && !inWord)
            ++count;
        inWord = !blank;
        index += step.length;
    }
    return count;
}

bool holdsNumber(const QString& text) {
    for (qsizetype index = 0; index < text.size();) {
        const auto step = platform::codePointAt(text, index);
        if (QChar::isNumber(step.codePoint))
            return true;
        index += step.length;
    }
    return false;
}

} // namespace

std::optional<PendingAttendeeQuery>
PendingAttendeeQuery::find(const QString& title, std::span<const TextRange> excluding) {
    const auto matches = expression().matches(title);
    if (matches.empty())
        return std::nullopt;
    const TextRange typed = matches.back().range(1);
    if (!typed.isFound())
        return std::nullopt;

    TextRange span = typed;
    // Completed names without an address are still inside the group. In "Reunião com Rita, Pau" it
    // starts at 12 and ends at 21; the separator ends at 18, leaving location 18 and length 3,
    // "Pau".
    const auto separators = listSeparator().matches(title, typed);
    if (!separators.empty()) {
        const qsizetype start = separators.back().range().end();
        span = {start, typed.end() - start};
    }
    const QString text = platform::trimming(title.mid(span.location, span.length),
                                            platform::CharacterSet::whitespaces());
    // Text ending in a separator, such as "com Rita,", leaves an empty span and stops here.
    if (text.isEmpty() || wordCount(text) > maxWords || holdsNumber(text))
        return std::nullopt;
    // Just the narrowed span is tested, so a claim on an earlier invitee does not block the
    // current one.
    if (intersects(span, excluding))
        return std::nullopt;
    return PendingAttendeeQuery{text, span};
}

} // namespace orvo::core
