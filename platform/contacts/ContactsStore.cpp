/*
 * Keeps the latest snapshot of the folder and hands it out until it is too old or belongs to
 * another folder. Pictures take a second path: the snapshot tells which file and card to look at,
 * and that file is read again with decoding on. The lock covers only the shared fields, so slow
 * reads do not hold up other callers.
 */
#include "platform/contacts/ContactsStore.h"

#include "platform/contacts/VCardReader.h"
#include "platform/files/ReadWholeFile.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace orvo::platform::contacts {

ContactsStore::ContactsStore(QString folder, Clock clock, double maxAge)
    : clock_(clock ? std::move(clock) : Clock([] { return Date::now(); })), maxAge_(maxAge),
      folder_(std::move(folder)) {}

QString ContactsStore::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1String("/com.mavelin.orvo.agenda/contacts");
}

// The old snapshot is not cleared here; it carries its folder's name, and `snapshot` refuses it
// when the names differ.
void ContactsStore::setFolder(const QString& folder) {
    const std::lock_guard guard(lock_);
    folder_ = folder;
}

QString ContactsStore::folder() const {
    const std::lock_guard guard(lock_);
    return folder_;
}

std::shared_ptr<const ContactsSnapshot> ContactsStore::snapshot() {
    QString folder;
    {
        const std::lock_guard guard(lock_);
        folder = folder_;
        // With a `maxAge` of 300, a read 299 seconds old is shared and one of 300 seconds is
        // replaced.
        if (snapshot_ && snapshot_->folder == folder &&
            clock_().secondsSince(snapshot_->readAt) < maxAge_)
            return snapshot_;
    }
    // The time is taken before the read starts. If the folder is changed meanwhile, the result is
    // stored under the old name and the next call reads again.
    auto fresh = std::make_shared<const ContactsSnapshot>(ContactsSnapshot::read(folder, clock_()));
    const std::lock_guard guard(lock_);
    snapshot_ = fresh;
    return fresh;
}

std::optional<QByteArray> ContactsStore::photo(const QString& email) {
    // Held to the end of the method, since `record` points into it and another thread may replace
    // the stored snapshot.
    const auto current = snapshot();
    const ContactRecord* record = current->photoRecord(email);
    if (!record)
        return std::nullopt;
    const auto file = files::readWholeFile(record->filePath, kMaxVCardFileBytes);
    if (!file)
        return std::nullopt;
    // Decoding does not affect which cards are returned, so `cardIndex` counts the same way as in
    // the first read.
    std::vector<Contact> cards = VCardReader::read(file->contents, VCardReader::Photos::decode);
    // The file may have changed since the read; only the same card still listing the
    // address gives its picture.
    if (record->cardIndex >= static_cast<int>(cards.size()))
        return std::nullopt;
    Contact& card = cards[static_cast<std::size_t>(record->cardIndex)];
    const QString key = ContactsSnapshot::emailKey(email);
    const bool listsAddress =
        std::any_of(card.emails.begin(), card.emails.end(), [&key](const QString& address) {
            return ContactsSnapshot::emailKey(address) == key;
        });
    return listsAddress ? std::move(card.photo) : std::nullopt;
}

} // namespace orvo::platform::contacts
