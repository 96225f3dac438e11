#pragma once

#include "RoridoDizi/Microsoft/Delta/GraphSyncWindow.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaEvents.h"
#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>

namespace orvo::core {

// The delta sync's copy of one calendar view: every event of the window in its stored form
// (no body, no reminder fields, never a cancelled one), keyed by Graph id, and the link that
// asks Graph for the changes since the copy was made.
struct GraphDeltaState {
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    // 64 lowercase hexadecimal digits naming the account (see GraphDeltaSync::accountKey).
    QString accountKey;
    GraphSyncWindow window;
    // The absolute "@odata.deltaLink" of the last successful pass.
    QString deltaLink;
    GraphDeltaEvents events;
    platform::Date syncedAt;

    // The delta file: one object whose members are the fields above, instants as seconds
    // since 1970 and events as Graph's own JSON under their ids.
    QByteArray toJson() const;
    // Throws platform::JsonError when the file is not such an object; the version is not
    // checked here.
    static GraphDeltaState fromJson(const QByteArray& bytes);

    friend bool operator==(const GraphDeltaState&, const GraphDeltaState&) = default;
};

} // namespace orvo::core
