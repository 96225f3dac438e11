/*
 * Gives each menu action its title and icon, and maps an answer to an invitation to the event
 * status it sets. Both title and icon branch on the kind first and, for an answer, on the answer
 * second. Links go through two helpers that treat a meeting apart from a plain address.
 */
#include "Tivani/EventDetails/EventAction.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/EventDetails/SystemColors.h"
#include "Tivani/Strings/Strings.h"

#include <QGuiApplication>

namespace orvo::app {
namespace {

QString linkTitle(const EventLink& link) {
    if (link.isMeeting)
        return Strings::Event::Action::join();
    // FullyEncoded gives an international host in its ASCII form, starting with xn--, rather than
    // in its own letters. An address without a host, such as a mailto link, shows the question
    // marks.
    const QString host = link.url.host(QUrl::FullyEncoded);
    return host.isEmpty() ? QStringLiteral("???") : host;
}

// A running meeting gets the filled camera in the accent colour, any other meeting the outline
// without a tint. A plain link keeps one symbol, and its tint alone tells whether the event is
// running.
QIcon linkIcon(const EventLink& link, bool isInProgress) {
    const QColor accent = SystemColors::controlAccent(QGuiApplication::palette());
    if (link.isMeeting) {
        return isInProgress
                   ? Icons::icon(QStringLiteral("Event"), QStringLiteral("video_fill"), accent)
                   : Icons::icon(QStringLiteral("Event"), QStringLiteral("video"));
    }
    return Icons::icon(QStringLiteral("Event"), QStringLiteral("link"),
                       isInProgress ? accent : QColor());
}

} // namespace

core::EventStatus eventStatus(EventStatusAction action) {
    switch (action) {
    case EventStatusAction::accept:
        return core::EventStatus::accepted;
    case EventStatusAction::maybe:
        return core::EventStatus::maybe;
    // Decline leaves the switch for the shared return, so the function ends with a status on every
    // path.
    case EventStatusAction::decline:
        break;
    }
    return core::EventStatus::declined;
}

QString EventAction::title() const {
    switch (kind_) {
    case Kind::link:
        // The link factory is the one way to make this kind, and it always fills link_.
        return linkTitle(*link_);
    case Kind::status:
        switch (status_) {
        case EventStatusAction::accept:
            return Strings::Event::Action::accept();
        case EventStatusAction::maybe:
            return Strings::Event::Action::maybe();
        case EventStatusAction::decline:
            return Strings::Event::Action::decline();
        }
        break;
    case Kind::open:
        return Strings::Event::Action::open();
    case Kind::skip:
        return Strings::Event::Action::skip();
    case Kind::delete_:
        return Strings::Event::Action::delete_();
    }
    return {};
}

QIcon EventAction::icon() const {
    const QString group = QStringLiteral("EventStatus");
    switch (kind_) {
    case Kind::link:
        return linkIcon(*link_, isInProgress_);
    case Kind::status:
        switch (status_) {
        case EventStatusAction::accept:
            return Icons::icon(group, QStringLiteral("accepted"), SystemColors::green());
        case EventStatusAction::maybe:
            return Icons::icon(group, QStringLiteral("maybe"), SystemColors::orange());
        case EventStatusAction::decline:
            return Icons::icon(group, QStringLiteral("declined"), SystemColors::red());
        }
        break;
    case Kind::open:
        return Icons::icon(QStringLiteral("Calendar"), QStringLiteral("calendar"));
    case Kind::skip:
        return Icons::icon(QStringLiteral("Event"), QStringLiteral("skip"));
    case Kind::delete_:
        return Icons::icon(QStringLiteral("Event"), QStringLiteral("delete"));
    }
    return {};
}

} // namespace orvo::app
