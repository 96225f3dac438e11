/*
 * Builds the link for a snapshot event from its start and its id, cut free of a numeric suffix.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

namespace orvo::core {

QString AgendaSnapshot::Event::appEventID() const {
    const qsizetype bar = id.lastIndexOf(u'|');
    // Without a numeric tail after the last bar, the id stays whole.
    if (bar < 0 || !DeepLink::number(QStringView(id).mid(bar + 1)))
        return id;
    return id.left(bar);
}

DeepLink::Route AgendaSnapshot::Event::deepLinkRoute() const {
    return DeepLink::Route::event(appEventID(), start);
}

QUrl AgendaSnapshot::Event::deepLinkURL() const {
    return DeepLink::url(deepLinkRoute());
}

} // namespace orvo::core
