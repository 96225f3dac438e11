/*
 * Creates a Teams new-meeting link from a draft and, separately, switches Teams web links to the
 * application's scheme. composeURL() gathers the filled-in fields and leaves assembly to the
 * shared URL builder; launchURL() can then be applied to a link before it is opened.
 */
#include "RoridoDizi/Meetings/TeamsDeepLink.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/ComposeURL.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"

namespace orvo::core {

namespace {

const QString kTeamsHost = QStringLiteral("teams.microsoft.com");

} // namespace

QUrl TeamsDeepLink::composeURL(const MeetingDraft& draft) {
    std::vector<std::pair<QString, QString>> items = {{QStringLiteral("subject"), draft.title}};
    if (!draft.attendees.empty())
        items.emplace_back(QStringLiteral("attendees"), attendeeAddresses(draft));
    // An all-day meeting sends no times: Teams would make it a timed one.
    if (!draft.isAllDay) {
        items.emplace_back(QStringLiteral("startTime"), GraphDate::iso8601(draft.start));
        items.emplace_back(QStringLiteral("endTime"), GraphDate::iso8601(draft.end));
    }
    std::optional<QString> locationLine;
    if (draft.location) {
        locationLine =
            L10n::text(QStringLiteral("Local: "), QStringLiteral("Location: ")) + *draft.location;
    }
    // The location is written as a labelled first paragraph of the content, ahead of the notes,
    // not as a separate parameter.
    const QString content = paragraphs({locationLine, draft.notes});
    if (!content.isEmpty())
        items.emplace_back(QStringLiteral("content"), content);
    return orvo::core::composeURL(kTeamsHost, QStringLiteral("/l/meeting/new"), items);
}

QUrl TeamsDeepLink::launchURL(const QUrl& url, bool teamsAppInstalled) {
    // The host must match exactly, so subdomains and other Teams hosts keep their web form.
    if (!teamsAppInstalled || url.host() != kTeamsHost || url.scheme() != u"https")
        return url;
    // Works on a copy in which just the scheme changes, so the original can still be returned if
    // the result is not valid.
    QUrl application = url;
    application.setScheme(QStringLiteral("msteams"));
    return application.isValid() ? application : url;
}

} // namespace orvo::core
