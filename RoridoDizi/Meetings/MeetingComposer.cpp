/*
 * Turns a stored preference into a composer, and a draft into the link that composer opens. The
 * raw value is both what setCurrent writes and what fromRaw compares with, so changing its text
 * makes choices already stored read as the default. composeURL picks the link builder, launchURL
 * adapts its link to the installed application, and open checks the scheme before the opener sees
 * it.
 */
#include "RoridoDizi/Meetings/MeetingComposer.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Meetings/ExternalLinkOpening.h"
#include "RoridoDizi/Meetings/OutlookWebFallback.h"
#include "RoridoDizi/Meetings/TeamsDeepLink.h"
#include "platform/userdefaults/UserDefaults.h"

namespace orvo::core {

const QString MeetingComposer::preferenceKey = QStringLiteral("orvo.meeting.composer");

QString MeetingComposer::rawValue() const {
    return kind_ == teamsApp ? QStringLiteral("teamsApp") : QStringLiteral("outlookWeb");
}

// Compares against rawValue itself, so the texts stand in one place; a new kind must also join
// allCases to be readable.
std::optional<MeetingComposer> MeetingComposer::fromRaw(const QString& rawValue) {
    for (Kind kind : allCases) {
        if (MeetingComposer(kind).rawValue() == rawValue)
            return MeetingComposer(kind);
    }
    return std::nullopt;
}

MeetingComposer MeetingComposer::fromStored(const std::optional<QString>& stored) {
    const MeetingComposer fallback = defaultComposer;
    return stored ? fromRaw(*stored).value_or(fallback) : fallback;
}

MeetingComposer MeetingComposer::current(const platform::UserDefaults& preferences) {
    return fromStored(preferences.string(preferenceKey));
}

void MeetingComposer::setCurrent(MeetingComposer composer, platform::UserDefaults& preferences) {
    preferences.set(composer.rawValue(), preferenceKey);
}

QString MeetingComposer::title() const {
    if (kind_ == teamsApp)
        return L10n::text(QStringLiteral("App do Teams"), QStringLiteral("Teams app"));
    return L10n::text(QStringLiteral("Outlook web"), QStringLiteral("Outlook on the web"));
}

QUrl MeetingComposer::composeURL(const MeetingDraft& draft) const {
    return kind_ == outlookWeb ? OutlookWebFallback::composeURL(draft)
                               : TeamsDeepLink::composeURL(draft);
}

// Outlook links take this route through TeamsDeepLink too, not only Teams ones.
QUrl MeetingComposer::launchURL(const MeetingDraft& draft, bool teamsAppInstalled) const {
    return TeamsDeepLink::launchURL(composeURL(draft), teamsAppInstalled);
}

// Differs from launchURL for teamsApp without the application: that one still starts from the
// Teams link, this one from Outlook's.
QUrl MeetingComposer::phoneLaunchURL(const MeetingDraft& draft, bool teamsAppInstalled) const {
    if (kind_ == teamsApp && teamsAppInstalled)
        return TeamsDeepLink::launchURL(TeamsDeepLink::composeURL(draft), true);
    return OutlookWebFallback::composeURL(draft);
}

bool MeetingComposer::open(const MeetingDraft& draft, bool teamsAppInstalled,
                           ExternalLinkOpening& opener) const {
    // QUrl keeps schemes in lower case, so the exact comparison below is enough; an empty URL has
    // no scheme and is refused as well.
    const QUrl url = launchURL(draft, teamsAppInstalled);
    // The links built here are https or Teams'; nothing else is ever handed over.
    if (url.scheme() != u"https" && url.scheme() != u"msteams")
        return false;
    return opener.openUrl(url);
}

} // namespace orvo::core
