#include "platform/storealarms/StoreAlarm.h"

namespace orvo::platform::storealarms {

QString StoreAlarm::key() const {
    // The item id comes from a file name and may hold any character but '/', so it goes last,
    // after the parts whose form is ours.
    // An absolute alarm goes off once for the whole item, so its key names no occurrence.
    const QString when = trigger.startsWith(QLatin1String("abs:"))
                             ? QStringLiteral("*")
                             : QString::number(occurrence.secondsSince1970(), 'f', 0);
    return when + u'|' + trigger + u'|' + itemId;
}

} // namespace orvo::platform::storealarms
