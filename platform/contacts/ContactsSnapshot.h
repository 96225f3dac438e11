#pragma once

#include "platform/contacts/Contact.h"
#include "platform/foundation/Date.h"

#include <QHash>
#include <QString>

#include <vector>

namespace orvo::platform::contacts {

// One card of the folder and where it came from, so that its picture can be read again
// when someone asks for it.
struct ContactRecord {
    Contact contact; // without the picture's bytes
    QString filePath;
    int cardIndex = 0; // the card's place among the readable cards of its file
};

// Everything one read of the address book folder found. Immutable once made; shared
// between threads.
struct ContactsSnapshot {
    QString folder;
    Date readAt;
    std::vector<ContactRecord> records; // files by name, cards in file order
    int skippedFiles = 0;               // too large, unreadable, or past kMaxContactFiles

    // The first card with a picture that lists the address, compared without regard to
    // case and surrounding blanks; none when no card does.
    const ContactRecord* photoRecord(const QString& email) const;

    // Reads the folder and the folders directly inside it (an address book synchroniser keeps
    // one folder per address book) for files ending in .vcf or .vcard. Hidden entries and
    // anything but regular files are left out. A missing or unreadable folder gives an empty
    // snapshot. Blocks: call it off the main thread.
    static ContactsSnapshot read(const QString& folder, Date now);

    static QString emailKey(const QString& email);

private:
    QHash<QString, qsizetype> photoByEmail_;
};

} // namespace orvo::platform::contacts
