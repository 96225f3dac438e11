#pragma once

#include "platform/contacts/ContactsSnapshot.h"
#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orvo::platform::contacts {

// The address book: a folder of vCard files that another program keeps (an address book
// synchroniser or a command-line address book). A readable folder is all the permission
// there is; a missing one is an empty address book.
//
// Reading the folder costs a walk over every file, so one read is shared for `maxAge`
// seconds by everything that asks: the invitee suggestions, the people photos and the
// birthdays. Thread-safe; `snapshot` and `photo` block while they read, so call them off
// the main thread.
class ContactsStore {
public:
    using Clock = std::function<Date()>;
    static constexpr double defaultMaxAge = 300;

    // The clock reads the system time unless another is given.
    explicit ContactsStore(QString folder, Clock clock = {}, double maxAge = defaultMaxAge);

    // $XDG_DATA_HOME/com.mavelin.orvo.agenda/contacts
    static QString defaultFolder();

    // Which folder to read from now on; the next read after a change starts afresh.
    void setFolder(const QString& folder);
    QString folder() const;

    // The last read of the current folder while it is younger than `maxAge`, else a new one.
    // Two callers that find the read stale together may both read; the later one's stays.
    std::shared_ptr<const ContactsSnapshot> snapshot();

    // The decoded picture of the first card that lists the address and carries one; read
    // from its file now, so that pictures are never all held in memory at once.
    std::optional<QByteArray> photo(const QString& email);

private:
    Clock clock_;
    double maxAge_;
    mutable std::mutex lock_; // guards the two fields below, never held while reading
    QString folder_;
    std::shared_ptr<const ContactsSnapshot> snapshot_;
};

} // namespace orvo::platform::contacts
