/*
 * Supplies attachments, account addresses, reminder extras and attendees' answers straight from
 * the store's own values. Attachments take the longest path: attachments() passes each stored one
 * to the static attachment(), which checks its link with isWebLink() or isInsideFolder() and drops
 * those that fail. The folder for that check is worked out once, at construction; without a store
 * it stays empty, which refuses local files while web links can still pass.
 */
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace orvo::core {
namespace {

Q_LOGGING_CATEGORY(extrasLog, "orvo.agenda.localstore")

using platform::calendarstore::CalendarItem;
using platform::calendarstore::Participant;
using platform::calendarstore::ParticipantStatus;
using platform::calendarstore::Reminder;
using platform::calendarstore::StoreCalendar;

bool isWebLink(const QUrl& url) {
    return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host(QUrl::FullyEncoded).isEmpty();
}

// The file itself, links resolved, must lie below the folder (also resolved): a link inside
// the folder that points elsewhere is refused like a path outside it.
bool isInsideFolder(const QUrl& url, const QString& folder) {
    if (!url.isLocalFile() || folder.isEmpty())
        return false;
    // canonicalFilePath() is empty for a path that does not exist, so a missing file or folder is
    // refused too.
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    const QString base = QFileInfo(folder).canonicalFilePath();
    // The added slash keeps siblings out: "/s/.attachments-old/a" starts with "/s/.attachments"
    // but not with "/s/.attachments/".
    return !file.isEmpty() && !base.isEmpty() && file.startsWith(base + u'/');
}

} // namespace

LocalStorePrivateExtras::LocalStorePrivateExtras(
    std::shared_ptr<const platform::calendarstore::CalendarStore> store)
    : store_(std::move(store)),
      attachmentFolder_(store_ ? attachmentFolder(store_->rootPath()) : QString()) {}

QString LocalStorePrivateExtras::attachmentFolder(const QString& storeRoot) {
    // cleanPath() folds the doubled slash when the root ends in one: "/s/" gives
    // "/s/.attachments".
    return QDir::cleanPath(storeRoot + QLatin1String("/.attachments"));
}

std::optional<Attachment>
LocalStorePrivateExtras::attachment(const platform::calendarstore::Attachment& stored,
                                    const QString& attachmentFolder) {
    if (!stored.url && !stored.localUrl)
        return std::nullopt;
    // The local file takes precedence: when both links are stored only it is checked, and a
    // refused file does not fall back to the web link. The result therefore carries exactly one of
    // the two.
    if (stored.localUrl ? !isInsideFolder(*stored.localUrl, attachmentFolder)
                        : !isWebLink(*stored.url))
        return std::nullopt;
    if (stored.fileName.isEmpty()) {
        qCWarning(extrasLog) << "Could not decode attachment"
                             << "without a file name";
        return std::nullopt;
    }
    return Attachment{stored.localUrl ? std::nullopt : stored.url, stored.localUrl, stored.fileName,
                      stored.fileSize ? std::optional<std::int64_t>(*stored.fileSize)
                                      : std::nullopt};
}

std::vector<Attachment> LocalStorePrivateExtras::attachments(const CalendarItem& of) const {
    std::vector<Attachment> result;
    for (const auto& stored : of.attachments)
        if (auto converted = attachment(stored, attachmentFolder_))
            result.push_back(std::move(*converted));
    return result;
}

std::optional<QString> LocalStorePrivateExtras::accountEmail(const StoreCalendar& of) const {
    if (!store_ || !of.allowsEvents || of.allowsReminders)
        return std::nullopt;
    for (const auto& account : store_->accounts())
        if (account.id == of.accountId)
            return account.email;
    return std::nullopt;
}

std::optional<ReminderExtras> LocalStorePrivateExtras::reminderExtras(const Reminder& of) const {
    QStringList tags;
    for (const QString& tag : of.tags)
        tags.append(tag);
    // Equality of ReminderExtras compares tags in order, so without sorting the same tags stored
    // differently would count as a change.
    std::sort(tags.begin(), tags.end());
    return ReminderExtras{of.url, of.flagged, tags};
}

bool LocalStorePrivateExtras::setParticipantStatus(ParticipantStatus status,
                                                   platform::calendarstore::Participant& of) const {
    // Only the participant passed in changes; nothing is saved to the store here, which is left to
    // the caller.
    of.status = status;
    return true;
}

} // namespace orvo::core
