/*
 * Stands in for the system's notification centre in tests: requests go into a plain list, and
 * counters and logs record what the code under test asked for. Tests can preload the list, refuse
 * chosen identifiers, deny authorization or hold back one of the reads.
 */
#pragma once

#include "Tivani/MeetingNotifications/MeetingNotificationCentering.h"
#include "platform/notifications/NotificationError.h"
#include "tests/fakes/FakeGate.h"

#include <QSet>

#include <algorithm>
#include <memory>

namespace orvo::test {

// A notification centre that keeps pending requests in a list and records every call.
// Answers at once unless the test closes `gate`.
class FakeMeetingNotificationCenter final : public app::MeetingNotificationCentering {
public:
    std::vector<platform::NotificationRequest> pending;
    std::vector<platform::NotificationCategory> categories;
    // One entry per call, so an empty or fruitless removal shows up too.
    std::vector<QStringList> removals;
    // Accepted identifiers in call order. A replaced request appears again, a refused one does
    // not.
    std::vector<QString> added;
    int authorizationRequests = 0;
    int pendingRequestReads = 0;
    int categoryRegistrations = 0;
    bool grants = true;
    QSet<QString> failingAdds;
    // When set, `pendingIdentifiers` waits at it.
    std::shared_ptr<FakeGate> gate;

    QCoro::Task<QStringList> pendingIdentifiers() override {
        if (gate)
            co_await FakeGate::pass(gate);
        // Built after the gate, so the answer reflects the requests pending when the gate opens,
        // not those at the time of the call.
        QStringList identifiers;
        for (const auto& request : pending)
            identifiers.append(request.identifier);
        co_return identifiers;
    }
    QCoro::Task<std::vector<platform::NotificationRequest>> pendingRequests() override {
        ++pendingRequestReads;
        // A copy: QCoro would move from a member named in co_return.
        co_return std::vector(pending);
    }
    void removePending(QStringList identifiers) override {
        removals.push_back(identifiers);
        std::erase_if(
            pending, [&](const auto& request) { return identifiers.contains(request.identifier); });
    }
    QCoro::Task<bool> requestAuthorization() override {
        ++authorizationRequests;
        co_return grants;
    }
    // The first registration of an identifier wins; a later category with the same identifier is
    // dropped and not counted.
    QCoro::Task<void> ensureCategory(platform::NotificationCategory category) override {
        const bool known = std::any_of(categories.begin(), categories.end(), [&](const auto& c) {
            return c.identifier == category.identifier;
        });
        if (!known) {
            ++categoryRegistrations;
            categories.push_back(std::move(category));
        }
        co_return;
    }
    QCoro::Task<void> add(platform::NotificationRequest request) override {
        // Thrown before anything changes, so a refused request leaves an older one with its
        // identifier in place. The caller meets the exception when it awaits the task.
        if (failingAdds.contains(request.identifier))
            throw platform::NotificationError(QStringLiteral("refused"));
        added.push_back(request.identifier);
        // Keeps one request per identifier: the new one replaces the old and moves to the end.
        std::erase_if(pending,
                      [&](const auto& old) { return old.identifier == request.identifier; });
        pending.push_back(std::move(request));
        co_return;
    }

    // The pointer leads into pending and may dangle after the next add or removal.
    const platform::NotificationRequest* find(const QString& identifier) const {
        const auto found = std::find_if(pending.begin(), pending.end(), [&](const auto& request) {
            return request.identifier == identifier;
        });
        return found == pending.end() ? nullptr : &*found;
    }
};

} // namespace orvo::test
