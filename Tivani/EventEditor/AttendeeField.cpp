/*
 * Splits the invitees text into pieces, tells addresses from names, and joins both back into field
 * text. Indexes from the query search refer to the list passed in, so the caller must look them up
 * in that same list.
 */
#include "Tivani/EventEditor/AttendeeField.h"

#include "RoridoDizi/Meetings/MeetingInstructionParser.h"


namespace orvo::app {

namespace {

QString trimmedOfBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QStringList attendeePieces(const QString& text) {
    QStringList pieces;
    qsizetype start = 0;
    // Runs one step past the end so that the last piece is closed too: "a, b;" gives "a", "b" and
    // "", and an empty text gives one empty piece.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u',' || text[i] == u';') {
            pieces.append(trimmedOfBlanks(text.mid(start, i - start)));
            start = i + 1;
        }
    }
    return pieces;
}

QStringList attendeeParts(const QString& text) {
    QStringList parts = attendeePieces(text);
    parts.removeAll(QString());
    return parts;
}

bool isAddressPart(const QString& part) {
    return !core::MeetingInstructionParser::emails(part).isEmpty();
}

QString attendeeField(const QStringList& emails, const QStringList& pending) {
    QString field = (emails + pending).join(QStringLiteral(", "));
    if (pending.isEmpty() && !emails.isEmpty())
        field += QStringLiteral(", ");
    return field;
}

std::optional<qsizetype> pendingQueryIndex(const QStringList& parts) {
    // For a name, an address and an empty piece the answer is 0. The index is signed, so an empty
    // list starts at -1 and ends at once.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (!parts[i].isEmpty() && !isAddressPart(parts[i]))
            return i;
    }
    return std::nullopt;
}

} // namespace orvo::app
