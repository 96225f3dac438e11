/*
 * Extracts a participant's address from a "mailto" link by cutting off the scheme and query,
 * decoding the rest, and accepting the result just when its shape is plausible.
 */
#include "RoridoDizi/Meetings/ParticipantEmail.h"

#include "RoridoDizi/Meetings/LinkText.h"
#include "RoridoDizi/TextHelpers.h"
#include "platform/foundation/CharacterSet.h"

namespace orvo::core {

namespace {

constexpr qsizetype kMailtoLength = 7; // "mailto:"

bool holdsWhitespace(const QString& text) {
    for (qsizetype index = 0; index < text.size();) {
        const platform::CodePointStep step = platform::codePointAt(text, index);
        if (platform::CharacterSet::whitespacesAndNewlines().contains(step.codePoint))
            return true;
        index += step.length;
    }
    return false;
}

bool isPlausibleAddress(const QString& text) {
    // Exactly two pieces means exactly one "@", which also turns away a list of several addresses.
    const QStringList pieces = text.split(u'@');
    if (pieces.size() != 2 || pieces[0].isEmpty())
        return false;
    const QString& domain = pieces[1];
    return domain.contains(u'.') && !domain.startsWith(u'.') && !domain.endsWith(u'.') &&
           !holdsWhitespace(text);
}

} // namespace

std::optional<QString> ParticipantEmail::from(const std::optional<QUrl>& url) {
    if (!url || url->scheme().compare(u"mailto", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // The query is cut before decoding, so an escaped question mark, "%3F", inside the name is not
    // taken for its start.
    const QString address = absoluteString(*url).mid(kMailtoLength).section(u'?', 0, 0);
    // Text that does not decode is tested as written. Trimming comes first, so blanks at the ends
    // are forgiven while inner ones are refused.
    const QString candidate = trimmed(removingPercentEncoding(address).value_or(address));
    return isPlausibleAddress(candidate) ? std::optional(candidate) : std::nullopt;
}

} // namespace orvo::core
