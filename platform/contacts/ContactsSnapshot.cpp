/*
 * Turns a folder of card files into one flat list of records and an index from e-mail address to
 * the first record with a picture. File names are gathered first, then each file is read and
 * parsed in that order, which decides which card wins a shared address. Files passed over are
 * counted, and the rest of the folder is still read.
 */
#include "platform/contacts/ContactsSnapshot.h"

#include "platform/contacts/VCardReader.h"
#include "platform/files/ReadWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvo::platform::contacts {

namespace {

constexpr QDir::Filters kEntries = QDir::Files | QDir::Readable;
const QStringList kCardFiles{QStringLiteral("*.vcf"), QStringLiteral("*.vcard")};

// Card files of the folder and of its direct sub-folders, by name, at most `limit`.
QStringList cardFiles(const QString& folder, int limit, int& skipped) {
    QStringList files;
    const QDir root(folder);
    // The folder's own files come before those of its sub-folders, so they are first to count
    // against the limit and first to claim an address.
    QStringList folders{root.absolutePath()};
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(root.absoluteFilePath(sub));
    for (const QString& path : folders) {
        for (const QFileInfo& info : QDir(path).entryInfoList(kCardFiles, kEntries, QDir::Name)) {
            // A pipe or a device must never be opened: reading it could block for ever.
            if (!info.isFile())
                continue;
            // The limit covers all folders together. The walk goes on past it so that `skipped`
            // ends up with the full number left out.
            if (files.size() >= limit) {
                ++skipped;
                continue;
            }
            files.append(info.absoluteFilePath());
        }
    }
    return files;
}

// The file's bytes; none when it is too large or cannot be read.
std::optional<QByteArray> fileBytes(const QString& path) {
    auto file = files::readWholeFile(path, kMaxVCardFileBytes);
    if (!file)
        return std::nullopt;
    return std::move(file->contents);
}

} // namespace

// Both filling the index and looking it up go through this key; a change to one side alone would
// make lookups miss.
QString ContactsSnapshot::emailKey(const QString& email) {
    return email.trimmed().toLower();
}

// The pointer leads into `records` and is good only while this snapshot lives and its list is
// unchanged.
const ContactRecord* ContactsSnapshot::photoRecord(const QString& email) const {
    const auto found = photoByEmail_.constFind(emailKey(email));
    return found == photoByEmail_.constEnd() ? nullptr : &records[static_cast<std::size_t>(*found)];
}

ContactsSnapshot ContactsSnapshot::read(const QString& folder, Date now) {
    ContactsSnapshot snapshot;
    snapshot.folder = folder;
    snapshot.readAt = now;
    // An empty path must stop here, because QDir takes it to mean the current directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return snapshot;
    for (const QString& path : cardFiles(folder, kMaxContactFiles, snapshot.skippedFiles)) {
        const auto bytes = fileBytes(path);
        if (!bytes) {
            ++snapshot.skippedFiles;
            continue;
        }
        // Counts the cards the reader returned, not the BEGIN lines: after a dropped first card,
        // the second has index 0. ContactsStore::photo uses the number to find the card again.
        int index = 0;
        for (Contact& contact : VCardReader::read(*bytes)) {
            // The place the record is about to take, noted before it is added. The addresses are
            // indexed first because the contact is moved away below.
            const qsizetype position = static_cast<qsizetype>(snapshot.records.size());
            if (contact.hasPhoto)
                for (const QString& email : contact.emails)
                    if (const QString key = emailKey(email); !snapshot.photoByEmail_.contains(key))
                        snapshot.photoByEmail_.insert(key, position);
            snapshot.records.push_back({std::move(contact), path, index++});
        }
    }
    return snapshot;
}

} // namespace orvo::platform::contacts
