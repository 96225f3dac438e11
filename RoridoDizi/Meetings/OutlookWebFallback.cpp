/*
 * Turns a meeting draft into a link that opens Outlook on the web's compose page with the fields
 * filled in. Title and times go in unconditionally, while optional fields are added just when they
 * have content, and the finished list goes to the shared URL builder.
 */
#include "RoridoDizi/Meetings/OutlookWebFallback.h"

#include "RoridoDizi/Meetings/ComposeURL.h"
#include "RoridoDizi/Meetings/LinkText.h"
#include "RoridoDizi/Meetings/MeetingDraft.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"

namespace orvo::core {

QUrl OutlookWebFallback::composeURL(const MeetingDraft& draft) {
    std::vector<std::pair<QString, QString>> items = {
        {QStringLiteral("rru"), QStringLiteral("addevent")},
        {QStringLiteral("subject"), draft.title},
        {QStringLiteral("startdt"), GraphDate::iso8601(draft.start)},
        {QStringLiteral("enddt"), GraphDate::iso8601(draft.end)},
    };
    if (draft.isAllDay)
        items.emplace_back(QStringLiteral("allday"), QStringLiteral("true"));
    if (draft.location && !draft.location->isEmpty())
        items.emplace_back(QStringLiteral("location"), *draft.location);
    if (!draft.attendees.empty())
        items.emplace_back(QStringLiteral("to"), attendeeAddresses(draft));
    // The draft's link has no parameter of its own here, so it travels in the body after the
    // notes.
    const QString body = paragraphs(
        {draft.notes, draft.url ? std::optional(absoluteString(*draft.url)) : std::nullopt});
    if (!body.isEmpty())
        items.emplace_back(QStringLiteral("body"), body);
    // Qualified because the plain name would find this class's own composeURL, which takes a
    // draft.
    return orvo::core::composeURL(QStringLiteral("outlook.office.com"),
                                  QStringLiteral("/calendar/action/compose"), items);
}

} // namespace orvo::core
