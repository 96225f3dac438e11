/*
 * Keeps the completion instants of reminders and uses them to leave those reminders out of a
 * snapshot. record changes only the map in memory, so write has to follow before read can find the
 * entry in the file. For display, hiddenIDs picks the ids completed close to the given moment, and
 * hidingCompletedReminders removes them from a copy of the snapshot.
 */
#include "RoridoDizi/Snapshot/CompletedReminders.h"

#include "RoridoDizi/Snapshot/InternetDateTime.h"
#include "RoridoDizi/Snapshot/SnapshotFolders.h"
#include "RoridoDizi/Snapshot/SnapshotJsonWriter.h"
#include "platform/calendarstore/CalendarStoreError.h"
#include "platform/calendarstore/FileSystem.h"
#include "platform/foundation/Json.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvo::core {

namespace files = platform::calendarstore;

const QString CompletedReminders::fileName = QStringLiteral("widget-concluidos.json");

void CompletedReminders::record(const QString& id, platform::Date at) {
    completedAt[id] = at;
    std::erase_if(completedAt, [at](const auto& entry) {
        // An entry exactly 86,400 s old is dropped and one of 86,399 s is kept. Entries later than
        // `at` give a negative age and stay.
        return !(at.secondsSince(entry.second) < retention);
    });
}

QSet<QString> CompletedReminders::hiddenIDs(platform::Date at) const {
    QSet<QString> hidden;
    for (const auto& [id, completed] : completedAt) {
        // A completion at 12:00:00 hides its reminder from 11:50:00 up to, but not including,
        // 12:10:00.
        if (completed.addingSeconds(-window) <= at && at < completed.addingSeconds(window))
            hidden.insert(id);
    }
    return hidden;
}

std::optional<QString> CompletedReminders::defaultURL(const QString& group) {
    const std::optional<QString> container = SnapshotFolders::groupContainer(group);
    if (!container)
        return std::nullopt;
    return QDir(*container).filePath(fileName);
}

CompletedReminders CompletedReminders::read(const std::optional<QString>& path) {
    if (!path)
        return {};
    const std::optional<files::ReadFile> file =
        files::readWholeFile(*path, AgendaSnapshot::maxFileSize);
    if (!file)
        return {};
    try {
        const QJsonObject object =
            platform::json::parseObject(file->contents, AgendaSnapshot::maxFileSize);
        const QJsonObject entries =
            platform::json::requiredMember<QJsonObject>(object, u"completedAt");
        CompletedReminders record;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            const QString text = platform::json::valueAs<QString>(entry.value(), entry.key());
            const std::optional<platform::Date> date = InternetDateTime::date(text);
            // One unreadable date also discards the entries already read, so the result is never a
            // partial record.
            if (!date)
                return {};
            record.completedAt[entry.key()] = *date;
        }
        return record;
    } catch (const platform::JsonError&) {
        return {};
    }
}

QByteArray CompletedReminders::encoded() const {
    SnapshotJsonWriter writer;
    writer.beginObject();
    writer.beginObjectMember(u"completedAt");
    for (const auto& [id, completed] : completedAt)
        writer.member(id, completed);
    writer.endObject();
    writer.endObject();
    return writer.bytes();
}

void CompletedReminders::write(const std::optional<QString>& path) const {
    // read takes a missing path as an empty record, but here it throws, so the caller learns that
    // nothing was stored.
    if (!path) {
        throw files::CalendarStoreError(files::CalendarStoreError::Kind::notFound,
                                        QStringLiteral("o local do arquivo"),
                                        QStringLiteral("the file's location"));
    }
    files::makeDirectory(QFileInfo(*path).absolutePath());
    // Encoding can throw, so it is done before the stored file is replaced.
    const QByteArray bytes = encoded();
    files::writeFileAtomically(*path, bytes, files::signatureOf(*path), *path);
}

AgendaSnapshot AgendaSnapshot::hidingCompletedReminders(const CompletedReminders& completed,
                                                        platform::Date at) const {
    const QSet<QString> hidden = completed.hiddenIDs(at);
    // An unset reminder list has to return here, because the erase below dereferences it.
    if (hidden.isEmpty() || !reminders)
        return *this;
    AgendaSnapshot copy = *this;
    std::erase_if(*copy.reminders, [&](const AgendaSnapshot::Reminder& reminder) {
        return hidden.contains(reminder.id);
    });
    return copy;
}

} // namespace orvo::core
