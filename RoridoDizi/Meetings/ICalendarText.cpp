// The text forms of the iCalendar writer: escaped TEXT values, parameter values, and the
// folding of long content lines.
#include "RoridoDizi/Meetings/ICalendarInvite.h"

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/GraphemeClusters.h"

namespace orvo::core {

namespace {

constexpr qsizetype kFirstLineOctets = 75;
// Later physical lines start with the space that marks a continuation.
constexpr qsizetype kContinuationOctets = 74;

bool isDroppedControl(char32_t codePoint) {
    return (codePoint < 0x20 && codePoint != u'\t' && codePoint != u'\n' && codePoint != u'\r') ||
           codePoint == 0x7F;
}

qsizetype utf8Length(QStringView text) {
    return text.toUtf8().size();
}

// The pieces of one character that fit a line. A character is never split, unless it alone
// is longer than a whole line (a base letter under dozens of combining marks): then it is cut
// between code points, never inside one.
QStringList fittingPieces(const QString& character, qsizetype limit) {
    if (utf8Length(character) <= limit)
        return {character};
    QStringList pieces;
    QString piece;
    qsizetype pieceOctets = 0;
    for (qsizetype index = 0; index < character.size();) {
        const platform::CodePointStep step = platform::codePointAt(character, index);
        const QStringView codePoint = QStringView(character).sliced(index, step.length);
        const qsizetype octets = utf8Length(codePoint);
        if (pieceOctets + octets > limit && !piece.isEmpty()) {
            pieces += piece;
            piece.clear();
            pieceOctets = 0;
        }
        piece += codePoint;
        pieceOctets += octets;
        index += step.length;
    }
    pieces += piece;
    return pieces;
}

} // namespace

QString ICalendarInvite::escape(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype index = 0; index < text.size();) {
        const platform::CodePointStep step = platform::codePointAt(text, index);
        const char32_t codePoint = step.codePoint;
        if (codePoint == u'\\' || codePoint == u';' || codePoint == u',') {
            escaped += u'\\';
            escaped += QChar(static_cast<char16_t>(codePoint));
        } else if (codePoint == u'\r') {
            escaped += QStringLiteral("\\n");
        } else if (codePoint == u'\n') {
            if (index == 0 || text[index - 1] != u'\r')
                escaped += QStringLiteral("\\n");
        } else if (!isDroppedControl(codePoint)) {
            escaped += QStringView(text).sliced(index, step.length);
        }
        index += step.length;
    }
    return escaped;
}

QString ICalendarInvite::parameter(const QString& text) {
    QString value;
    value.reserve(text.size());
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        if (unit < 0x20 || unit == u'"' || unit == 0x7F)
            continue;
        value += character;
    }
    const bool needsQuotes = value.contains(u':') || value.contains(u';') || value.contains(u',');
    return needsQuotes ? u'"' + value + u'"' : value;
}

QString ICalendarInvite::fold(const QString& line) {
    if (utf8Length(line) <= kFirstLineOctets)
        return line;
    QString folded;
    folded.reserve(line.size() + line.size() / 20 * 3);
    qsizetype lineOctets = 0;
    qsizetype limit = kFirstLineOctets;
    const auto startContinuation = [&] {
        folded += QStringLiteral("\r\n ");
        lineOctets = 0;
        limit = kContinuationOctets;
    };
    for (const QString& character : platform::graphemeClusters(line)) {
        for (const QString& piece : fittingPieces(character, kContinuationOctets)) {
            const qsizetype octets = utf8Length(piece);
            if (lineOctets + octets > limit)
                startContinuation();
            folded += piece;
            lineOctets += octets;
        }
    }
    return folded;
}

} // namespace orvo::core
