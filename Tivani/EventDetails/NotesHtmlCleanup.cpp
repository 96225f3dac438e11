/*
 * Rewrites notes into HTML fit for rendering, through a chain of steps whose order matters: trim,
 * turn line ends into break tags, drop bracketed addresses, then collapse breaks. The patterns are
 * compiled once, on first use, and shared by later calls.
 */
#include "Tivani/EventDetails/NotesHtmlCleanup.h"

#include "platform/foundation/Regex.h"
#include "platform/foundation/TextTrimming.h"

namespace orvo::app {
namespace {

using platform::Regex;
using platform::RegexLimits;

// The notes may be as long as the rendering cap allows.
RegexLimits limits() {
    RegexLimits result;
    // A line end grows from one character to the four of "<br>", so text at the cap can become
    // four times as long.
    result.maxInputLength = 4 * NotesHtmlCleanup::maximumHtmlLength;
    return result;
}

const Regex& invalidHtmlTags() {
    static const Regex regex(QStringLiteral("<https?://[^>]+>"), {}, limits());
    return regex;
}

const Regex& whitespacesBetweenHtmlLineBreaks() {
    static const Regex regex(QStringLiteral("<br>\\s+<br>"), {}, limits());
    return regex;
}

const Regex& threeOrMoreHtmlLineBreaks() {
    static const Regex regex(QStringLiteral("(<br>){3,}"), {}, limits());
    return regex;
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) ||
           c == QChar(0x85) || c == QChar(0x0B) || c == QChar(0x0C);
}

QString withBreaksForLineEnds(const QString& text) {
    QString joined;
    joined.reserve(text.size());
    for (QChar c : text) {
        if (isLineEnd(c))
            joined += QStringLiteral("<br>");
        else
            joined += c;
    }
    return joined;
}

} // namespace

bool NotesHtmlCleanup::looksLikeHtml(const QString& text) {
    return !text.isEmpty() && text.contains(u'<') && text.contains(u'>');
}

QString NotesHtmlCleanup::cleaned(const QString& text) {
    QString html = withBreaksForLineEnds(platform::trimmingWhitespaceAndNewlines(text));
    // Runs before the breaks are collapsed, because removing an address can bring the breaks
    // around it together.
    html = invalidHtmlTags().replacingMatches(html, QString());
    const QString twoBreaks = QStringLiteral("<br><br>");
    // Must precede the next step: "<br> <br><br>" first becomes three adjacent breaks, which then
    // shrink to two.
    html = whitespacesBetweenHtmlLineBreaks().replacingMatches(html, twoBreaks);
    html = threeOrMoreHtmlLineBreaks().replacingMatches(html, twoBreaks);
    return html;
}

} // namespace orvo::app
