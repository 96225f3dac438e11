#include "RoridoDizi/Meetings/LinkDetector.h"

#include "platform/foundation/Regex.h"

namespace orvo::core {

using platform::Regex;
using platform::TextRange;

namespace {

// Every alternative refuses to start inside a word, an address or a host name, so a long
// run of letters is tried once rather than from each of its letters.
const Regex& linkPattern() {
    static const Regex pattern = [] {
        // What a link never holds: blanks and line ends, and the quotes and angle brackets
        // that delimit links in mail and HTML.
        const QString body = QStringLiteral(u"[^\\s<>\"\u201C\u201D\u2018\u2019\u00AB\u00BB]");
        const QStringList alternatives = {
            QStringLiteral(u"(?<![a-z0-9+.\\-])[a-z][a-z0-9+.\\-]{0,31}://") + body + u'+',
            QStringLiteral(
                u"(?<![a-z0-9+.\\-])"
                u"(?:mailto|msteams|zoommtg|zoomus|webex|wbx|facetime-audio|facetime):") +
                body + u'+',
            QStringLiteral(u"(?<![\\w@.\\-/])www\\.") + body + u'+',
            QStringLiteral(
                u"(?<![\\w@.\\-/])(?:[a-z0-9][a-z0-9\\-]*+\\.)++[a-z]{2,63}+(?::[0-9]{1,5})?/") +
                body + u'*',
        };
        return Regex(alternatives.join(u'|'), platform::RegexOptions{.caseInsensitive = true},
                     platform::RegexLimits{.maxInputLength = LinkDetector::maxScannedLength});
    }();
    return pattern;
}

bool isClosingPunctuation(QChar character) {
    return QStringView(u".,;:!?'").contains(character);
}

// A closing bracket at the end belongs to the link when the link opened it ("…/Foo_(bar)"),
// and to the sentence around it otherwise ("(see https://…)").
bool closesABracketOfItsOwn(QStringView link, QChar opening, QChar closing) {
    return link.count(opening) >= link.count(closing);
}

// The link without the sentence punctuation and the unmatched closing brackets after it.
qsizetype trimmedLength(QStringView link) {
    qsizetype length = link.size();
    while (length > 0) {
        const QStringView current = link.first(length);
        const QChar last = current.back();
        const bool trailing = isClosingPunctuation(last) ||
                              (last == u')' && !closesABracketOfItsOwn(current, u'(', u')')) ||
                              (last == u']' && !closesABracketOfItsOwn(current, u'[', u']')) ||
                              (last == u'}' && !closesABracketOfItsOwn(current, u'{', u'}'));
        if (!trailing)
            break;
        --length;
    }
    return length;
}

bool hasScheme(QStringView link) {
    const qsizetype colon = link.indexOf(u':');
    const qsizetype dot = link.indexOf(u'.');
    const qsizetype slash = link.indexOf(u'/');
    return colon > 0 && (dot < 0 || colon < dot) && (slash < 0 || colon < slash);
}

} // namespace

std::vector<DetectedLink> LinkDetector::links(const QString& text) {
    const bool cut = text.size() > maxScannedLength;
    const QString scanned = cut ? text.first(maxScannedLength) : text;
    std::vector<DetectedLink> links;
    for (const platform::RegexMatch& match : linkPattern().matches(scanned)) {
        const TextRange whole = match.range();
        // A link running into the cut may have lost its end.
        if (cut && whole.end() == scanned.size())
            continue;
        const QStringView found = QStringView(scanned).sliced(whole.location, whole.length);
        const qsizetype length = trimmedLength(found);
        const QString link = found.first(length).toString();
        // What the punctuation left must still be a whole link: "www.," is none.
        const auto remaining = linkPattern().matchAt(link, 0);
        if (!remaining || remaining->range().length != link.size())
            continue;
        const QString written = hasScheme(link) ? link : u"http://" + link;
        const QUrl url(written, QUrl::TolerantMode);
        if (!url.isValid() || url.scheme().isEmpty())
            continue;
        links.push_back({url, TextRange{whole.location, length}});
    }
    return links;
}

} // namespace orvo::core
