/*
 * Builds Graph events as JSON and reads ids and permission bits back for comparison in the delta
 * tests. The functions are inline so that several sources can include them in one program.
 */
#pragma once

#include "RoridoDizi/Microsoft/Delta/GraphDeltaState.h"
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"

#include <QFile>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <vector>

namespace orvo::test {

// A Graph event as the delta query sends it, at `start` (UTC, Graph's seven fraction digits).
inline QJsonObject deltaEventJson(const QString& id, const QString& start,
                                  const QString& subject = QStringLiteral("Meeting")) {
    // The first 11 characters are the date and its T, so a start of 2024-05-02T09:00:00.0000000
    // ends at 2024-05-02T23:00:00.0000000. A start later than 23:00 would lie after its end.
    const QString end = start.left(11) + QStringLiteral("23:00:00.0000000");
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("subject"), subject},
        {QStringLiteral("body"),
         QJsonObject{{QStringLiteral("contentType"), QStringLiteral("text")},
                     {QStringLiteral("content"), QStringLiteral("Agenda")}}},
        {QStringLiteral("isReminderOn"), true},
        {QStringLiteral("reminderMinutesBeforeStart"), 15},
        {QStringLiteral("start"), QJsonObject{{QStringLiteral("dateTime"), start},
                                              {QStringLiteral("timeZone"), QStringLiteral("UTC")}}},
        {QStringLiteral("end"), QJsonObject{{QStringLiteral("dateTime"), end},
                                            {QStringLiteral("timeZone"), QStringLiteral("UTC")}}}};
}

// Works on its own copy, so the caller's object stays as it was; a member already under that key
// is replaced.
inline QJsonObject withMember(QJsonObject object, const QString& key, const QJsonValue& value) {
    object.insert(key, value);
    return object;
}

// Keeps order and duplicates, so a comparison covers both.
inline QStringList idsOf(const std::vector<core::GraphEvent>& events) {
    QStringList ids;
    for (const core::GraphEvent& event : events)
        ids.append(event.id);
    return ids;
}

// The permission bits of a file or folder; -1 when it does not exist.
inline int modeOf(const QString& path) {
    struct stat status {};
    // lstat describes a link itself rather than its target.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // The mask drops the file type and keeps the set-id and sticky bits, so a plain private file
    // gives exactly 0600.
    return static_cast<int>(status.st_mode & 07777);
}

} // namespace orvo::test
