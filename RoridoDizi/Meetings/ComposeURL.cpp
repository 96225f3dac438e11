/*
 * Builds web links from a host, a path and query items, and prepares draft texts that can go into
 * such items. Values are percent-encoded before the link is parsed, and a link that does not parse
 * ends the program.
 */
#include "RoridoDizi/Meetings/ComposeURL.h"

#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Meetings/QueryEncoding.h"

#include <QStringList>
#include <QtGlobal>

namespace orvo::core {

QUrl composeURL(const QString& host, const QString& path,
                const std::vector<std::pair<QString, QString>>& items) {
    const QString text = QStringLiteral("https://") + host + path + u'?' +
                         *QueryEncoding::strictPlus(QueryEncoding::query(items));
    // The text is already encoded, so host and path must be plain ASCII too. Strict mode rejects a
    // malformed link instead of quietly repairing it.
    const QUrl url = QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
    if (!url.isValid())
        qFatal("A compose link did not form: %s", qPrintable(url.errorString()));
    return url;
}

QString attendeeAddresses(const MeetingDraft& draft) {
    QStringList addresses;
    for (const MeetingAttendee& attendee : draft.attendees)
        addresses += attendee.email;
    return addresses.join(u',');
}

QString paragraphs(std::initializer_list<std::optional<QString>> texts) {
    QStringList present;
    for (const std::optional<QString>& text : texts) {
        if (text && !text->isEmpty())
            present += *text;
    }
    return present.join(QStringLiteral("\n\n"));
}

} // namespace orvo::core
