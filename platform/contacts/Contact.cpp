#include "platform/contacts/Contact.h"

namespace orvo::platform::contacts {

QString Contact::displayName() const {
    const QString formatted = formattedName.trimmed();
    if (!formatted.isEmpty())
        return formatted;
    // Written in the order people read a name, not the order the card files it under.
    QStringList pieces;
    for (const QString& part : {nameParts.prefixes, nameParts.given, nameParts.additional,
                                nameParts.family, nameParts.suffixes}) {
        const QString piece = part.trimmed();
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    return pieces.join(u' ');
}

} // namespace orvo::platform::contacts
