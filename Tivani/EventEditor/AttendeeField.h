#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::app {

// The invitees field: addresses and names separated by "," or ";".

// Every piece between separators, trimmed of spaces and tabs; empty pieces stay.
QStringList attendeePieces(const QString& text);
// The non-empty pieces.
QStringList attendeeParts(const QString& text);
// Whether the piece holds an e-mail address.
bool isAddressPart(const QString& part);
// The addresses then the names, joined with ", "; with addresses and no names a final ", "
// leaves the field ready for the next one. Empty with neither.
QString attendeeField(const QStringList& emails, const QStringList& pending);
// From the end, the first non-empty piece that is not an address: the name being typed.
std::optional<qsizetype> pendingQueryIndex(const QStringList& parts);

} // namespace orvo::app
