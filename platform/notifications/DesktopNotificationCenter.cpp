/*
 * Turns notification requests into calls on the desktop's server and the server's signals back
 * into delegate calls. add() either delivers at once or parks the request in pending_ with a
 * timer, which later leads through deliverWhenDue() to the same deliver(). A successful delivery
 * is recorded in delivered_ under the server's id, where respond(), forget() and the remove
 * methods find it. The lists can change, or the centre can go, while a delivery waits for the
 * server, so alive_ is checked after each wait before a member is touched.
 */
#include "platform/notifications/DesktopNotificationCenter.h"

#include "platform/async/AsyncConventions.h"
#include "platform/async/RunAfterCurrentWork.h"
#include "platform/notifications/NotificationError.h"
#include "platform/notifications/NotificationsLog.h"

#include <algorithm>

namespace orvo::platform {
namespace {

// Every notification offers the click on itself, under the key the desktop protocol reserves.
const QString kDefaultActionKey = QStringLiteral("default");

// Joins subtitle and body with a line break only when both have text: "Room 2" and "10:00" become
// two lines, while either alone gets no break. Escaping runs on the joined text, so it covers both
// parts.
QString bodyText(const NotificationContent& content, bool serverReadsMarkup) {
    QString text = content.subtitle;
    if (!text.isEmpty() && !content.body.isEmpty())
        text += u'\n';
    text += content.body;
    // A server that reads markup would take "<b>" in an event title as formatting.
    return serverReadsMarkup ? text.toHtmlEscaped() : text;
}

// Works on pending_ and delivered_ alike, since both entry types hold a request. Erasing a pending
// entry also destroys its timer.
template <typename Entry>
void eraseWithIdentifiers(std::vector<Entry>& entries, const QStringList& identifiers) {
    std::erase_if(entries, [&](const Entry& entry) {
        return identifiers.contains(entry.request.identifier);
    });
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(QDBusConnection connection, WallClock& clock,
                                                     DesktopNotificationIdentity identity)
    : clock_(clock), identity_(std::move(identity)),
      server_(std::make_unique<FreedesktopNotifications>(std::move(connection))) {
    QObject::connect(server_.get(), &FreedesktopNotifications::actionInvoked, server_.get(),
                     [this](uint id, const QString& key) { respond(id, key); });
    QObject::connect(server_.get(), &FreedesktopNotifications::notificationClosed, server_.get(),
                     [this](uint id, uint) { forget(id); });
}

DesktopNotificationCenter::~DesktopNotificationCenter() = default;

void DesktopNotificationCenter::setDelegate(UserNotificationCenterDelegate* delegate) {
    delegate_ = delegate;
}

UserNotificationCenterDelegate* DesktopNotificationCenter::delegate() const {
    return delegate_;
}

void DesktopNotificationCenter::setNotificationCategories(
    std::vector<NotificationCategory> categories) {
    categories_ = std::move(categories);
}

std::vector<NotificationCategory> DesktopNotificationCenter::notificationCategories() const {
    return categories_;
}

// The pointer leads into categories_ and lasts until setNotificationCategories() replaces them, so
// callers use it at once and never across a co_await. With duplicate identifiers the first wins.
const NotificationCategory* DesktopNotificationCenter::category(const QString& identifier) const {
    const auto found =
        std::find_if(categories_.begin(), categories_.end(),
                     [&](const auto& category) { return category.identifier == identifier; });
    return found == categories_.end() ? nullptr : &*found;
}

QCoro::Task<void> DesktopNotificationCenter::add(NotificationRequest request) {
    assertMainThread();
    // Comes before the choice below, so an immediate request also cancels a waiting one with its
    // identifier.
    removePendingNotificationRequests({request.identifier});
    if (!request.deliveryDate || *request.deliveryDate <= clock_.now()) {
        co_await deliver(std::move(request));
        co_return;
    }
    // A copy, because the date and identifier are still read from request below.
    Pending pending{request, clock_.makeTimer()};
    // Delivered after the timer's own call has returned: delivery destroys the timer.
    pending.timer->start(*request.deliveryDate,
                         [this, alive = std::weak_ptr(alive_), identifier = request.identifier] {
                             // Only the identifier is carried along, and deliverWhenDue() looks
                             // the entry up again, because it may have been removed by then.
                             runAfterCurrentWork([this, alive, identifier] {
                                 if (!alive.expired())
                                     deliverWhenDue(identifier);
                             });
                         });
    pending_.push_back(std::move(pending));
}

void DesktopNotificationCenter::deliverWhenDue(const QString& identifier) {
    const auto found = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& pending) {
        return pending.request.identifier == identifier;
    });
    if (found == pending_.end())
        return;
    NotificationRequest request = std::move(found->request);
    // The request is moved out first, as erasing destroys the entry together with its timer.
    pending_.erase(found);
    // No caller awaits this delivery, so the wrapper catches what it throws. The lambda captures
    // nothing and takes the task as a parameter: a coroutine's parameters live in its frame, while
    // captures would die with the lambda at the end of this statement.
    [](QCoro::Task<void> delivery) -> QCoro::Task<void> {
        try {
            co_await delivery;
        } catch (const Error& error) {
            qCWarning(notificationsLog) << "a due notification was not shown:" << error.what();
        }
    }(deliver(std::move(request)));
}

QCoro::Task<void> DesktopNotificationCenter::deliver(NotificationRequest request) {
    const NotificationPresentation presentation =
        delegate_ ? delegate_->willPresent(request) : NotificationPresentation{};
    if (!presentation.banner)
        co_return;
    const std::weak_ptr<bool> alive = alive_;
    FreedesktopNotifications* server = server_.get();
    const QStringList capabilities = co_await server->capabilities();
    if (alive.expired())
        co_return;
    DesktopNotification notification =
        desktopNotification(request, capabilities, presentation.sound);
    // Searched only after the capabilities have arrived, since delivered_ may have changed
    // meanwhile. If the identifier is on screen under id 7, replacesId becomes 7 and the server
    // replaces that one; otherwise it stays 0.
    const auto previous =
        std::find_if(delivered_.begin(), delivered_.end(), [&](const Delivered& shown) {
            return shown.request.identifier == request.identifier;
        });
    if (previous != delivered_.end())
        notification.replacesId = previous->serverId;

    const uint id = co_await server->notify(std::move(notification));
    if (alive.expired())
        co_return;
    // The iterator found above may be stale after the wait, so records are matched afresh.
    // Dropping those with the same identifier or the same server id keeps both unique in
    // delivered_, so a later signal leads to one request. When notify() throws, the old record
    // stays.
    std::erase_if(delivered_, [&](const Delivered& shown) {
        return shown.request.identifier == request.identifier || shown.serverId == id;
    });
    delivered_.push_back(Delivered{std::move(request), id});
}

DesktopNotification
DesktopNotificationCenter::desktopNotification(const NotificationRequest& request,
                                               const QStringList& capabilities, bool sound) const {
    DesktopNotification notification;
    notification.applicationName = identity_.applicationName;
    notification.iconName = identity_.iconName;
    notification.summary = request.content.title;
    notification.body = bodyText(request.content, capabilities.contains(u"body-markup"));
    if (capabilities.contains(u"actions")) {
        notification.actions = {kDefaultActionKey, QString()};
        if (const NotificationCategory* kind = category(request.content.categoryIdentifier)) {
            for (const NotificationAction& action : kind->actions)
                notification.actions << action.identifier << action.title;
        }
    }
    notification.hints.insert(QStringLiteral("desktop-entry"), identity_.desktopEntry);
    // Both the delegate and the content must agree to a sound; otherwise the server is asked to
    // stay silent.
    if (sound && request.content.playsSound)
        notification.hints.insert(QStringLiteral("sound-name"),
                                  QStringLiteral("message-new-instant"));
    else
        notification.hints.insert(QStringLiteral("suppress-sound"), true);
    return notification;
}

void DesktopNotificationCenter::respond(uint serverId, const QString& actionKey) {
    const auto shown =
        std::find_if(delivered_.begin(), delivered_.end(),
                     [&](const Delivered& entry) { return entry.serverId == serverId; });
    if (shown == delivered_.end() || !delegate_)
        return;
    const NotificationCategory* kind = category(shown->request.content.categoryIdentifier);
    const bool offered = actionKey == kDefaultActionKey ||
                         (kind && std::any_of(kind->actions.begin(), kind->actions.end(),
                                              [&](const NotificationAction& action) {
                                                  return action.identifier == actionKey;
                                              }));
    if (!offered)
        return;
    const QString identifier = actionKey == kDefaultActionKey
                                   ? UserNotificationResponse::defaultActionIdentifier
                                   : actionKey;
    // The response holds its own copy of the request, so the delegate may remove the notification
    // while handling it. Nothing here waits for the completion.
    delegate_->didReceive(UserNotificationResponse{shown->request, identifier}, [] {});
}

void DesktopNotificationCenter::forget(uint serverId) {
    std::erase_if(delivered_, [&](const Delivered& entry) { return entry.serverId == serverId; });
}

std::vector<NotificationRequest> DesktopNotificationCenter::pendingNotificationRequests() const {
    std::vector<NotificationRequest> requests;
    for (const Pending& pending : pending_)
        requests.push_back(pending.request);
    return requests;
}

void DesktopNotificationCenter::removePendingNotificationRequests(const QStringList& identifiers) {
    eraseWithIdentifiers(pending_, identifiers);
}

void DesktopNotificationCenter::removeAllPendingNotificationRequests() {
    pending_.clear();
}

std::vector<NotificationRequest> DesktopNotificationCenter::deliveredNotifications() const {
    std::vector<NotificationRequest> requests;
    for (const Delivered& shown : delivered_)
        requests.push_back(shown.request);
    return requests;
}

void DesktopNotificationCenter::removeDeliveredNotifications(const QStringList& identifiers) {
    // Closing needs the server ids, so it runs before the records go. The server's later closed
    // signal then finds nothing to forget.
    for (const Delivered& shown : delivered_) {
        if (identifiers.contains(shown.request.identifier))
            server_->closeNotification(shown.serverId);
    }
    eraseWithIdentifiers(delivered_, identifiers);
}

void DesktopNotificationCenter::removeAllDeliveredNotifications() {
    for (const Delivered& shown : delivered_)
        server_->closeNotification(shown.serverId);
    delivered_.clear();
}

} // namespace orvo::platform
