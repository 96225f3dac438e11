/*
 * Holds a fixed set of URL schemes, built on the first call and then handed out by reference, so
 * callers share one copy for the program's life.
 */
#include "RoridoDizi/Meetings/AllowedMeetingSchemes.h"

namespace orvo::core {

const QSet<QString>& allowedMeetingSchemes() {
    static const QSet<QString> schemes = {
        QStringLiteral("https"),   QStringLiteral("http"),     QStringLiteral("msteams"),
        QStringLiteral("zoommtg"), QStringLiteral("zoomus"),   QStringLiteral("webex"),
        QStringLiteral("wbx"),     QStringLiteral("facetime"), QStringLiteral("facetime-audio"),
        QStringLiteral("meet"),
    };
    return schemes;
}

} // namespace orvo::core
