#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvo::app {

// Where invitation files wait for the mail program: each invitation gets a new folder of its own
// (mode 0700) holding "invite.ics" (mode 0600), so no other user reads a meeting and two
// invitations never replace each other's file while a mail program still reads it. Folders older
// than a day are removed when the next invitation is written.
class InviteFileFolder {
public:
    static constexpr qint64 keptSeconds = 24 * 60 * 60;
    static const QString fileName;

    // `base` holds the per-invitation folders; it is made (0700) when missing.
    explicit InviteFileFolder(QString base);

    // Under the session's runtime folder, which is private and emptied at log-out; the cache
    // folder when the session has none.
    static QString defaultBase();

    const QString& base() const { return base_; }

    // Writes the iCalendar text into a new folder and returns the file's path; none when a folder
    // or the file could not be written. Removes the folders older than a day before `now`.
    std::optional<QString> write(const QString& ics, const QDateTime& now) const;

private:
    void removeFoldersOlderThan(const QDateTime& limit) const;

    QString base_;
};

} // namespace orvo::app
