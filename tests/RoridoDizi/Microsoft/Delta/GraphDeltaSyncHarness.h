#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "tests/RoridoDizi/Microsoft/Delta/DeltaTestSupport.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

inline const core::MicrosoftAccount ana{
    QStringLiteral("Ana Lima"), QStringLiteral("ana@contoso.com"), QStringLiteral("tenant-1")};
inline const core::MicrosoftAccount bruno{
    QStringLiteral("Bruno Reis"), QStringLiteral("bruno@fabrikam.com"), QStringLiteral("tenant-2")};

// A delta sync over the fake Graph server, a delta folder in a temporary directory, and a
// clock that moves only when the test moves it (2024-05-15 12:00 UTC at first). The user's
// calendar is Gregorian in UTC.
class GraphDeltaSyncHarness : public GraphTestFixture {
public:
    static inline const QString primaryPath = QStringLiteral("me/calendarView/delta");

    GraphDeltaSyncHarness() {
        sync->onChange = [this] { ++changes; };
    }
    // No write may land in the temporary folder while it is being removed.
    ~GraphDeltaSyncHarness() { settleFiles(); }
    GraphDeltaSyncHarness(const GraphDeltaSyncHarness&) = delete;
    GraphDeltaSyncHarness& operator=(const GraphDeltaSyncHarness&) = delete;

    std::shared_ptr<core::GraphDeltaSync> makeSync() {
        return std::make_shared<core::GraphDeltaSync>(
            client, store, [this] { return now; }, gregorian("UTC"));
    }

    // An absolute link on the fake server, as Graph would send it.
    QString link(const QString& query, const QString& path = primaryPath) const {
        return server.baseURL().toString() + u'/' + path + u'?' + query;
    }

    static ScriptedReply page(const QJsonArray& items, const std::optional<QString>& nextLink,
                              const std::optional<QString>& deltaLink) {
        QJsonObject body{{QStringLiteral("value"), items}};
        if (nextLink)
            body.insert(QStringLiteral("@odata.nextLink"), *nextLink);
        if (deltaLink)
            body.insert(QStringLiteral("@odata.deltaLink"), *deltaLink);
        return ScriptedReply::json(body);
    }

    void replyDelta(ScriptedReply reply, const QString& path = primaryPath) {
        server.reply("GET", path, std::move(reply));
    }

    Settled<std::vector<core::GraphEvent>> call(const core::MicrosoftAccount& account = ana) {
        return waitForOutcome(sync->events(account));
    }

    // Ana's state from a first chain of two pages: "b" on May 1, "a" on May 2, and a
    // cancelled "c" that is left out; the delta link holds the token "d1".
    void establish() {
        replyDelta(page(
            {deltaEventJson(QStringLiteral("a"), QStringLiteral("2024-05-02T09:00:00.0000000")),
             withMember(
                 deltaEventJson(QStringLiteral("c"), QStringLiteral("2024-05-03T09:00:00.0000000")),
                 QStringLiteral("isCancelled"), true)},
            link(QStringLiteral("$skiptoken=p2")), std::nullopt));
        replyDelta(page(
            {deltaEventJson(QStringLiteral("b"), QStringLiteral("2024-05-01T09:00:00.0000000"))},
            std::nullopt, link(QStringLiteral("$deltatoken=d1"))));
        const auto first = call();
        ASSERT_FALSE(first.error);
        settleFiles();
        processPending();
        server.clear();
        server.clearReplies();
        changes = 0;
    }

    // The requests so far, each as "full", "delta:<token>" or "next:<token>".
    QStringList requestKinds() const {
        QStringList kinds;
        for (const RecordedRequest& request : server.requests()) {
            if (!request.query(QStringLiteral("startDateTime")).isEmpty())
                kinds.append(QStringLiteral("full"));
            else if (const QString token = request.query(QStringLiteral("$deltatoken"));
                     !token.isEmpty())
                kinds.append(QStringLiteral("delta:") + token);
            else
                kinds.append(QStringLiteral("next:") + request.query(QStringLiteral("$skiptoken")));
        }
        return kinds;
    }

    void advance(double seconds) { now = now.addingSeconds(seconds); }
    // Runs what was queued to run after the current work (the change handler among it).
    static void processPending() { QCoreApplication::processEvents(); }
    void settleFiles() { QCoro::waitFor(store->backgroundWorkFinished()); }

    QTemporaryDir root;
    platform::Date now = utc(2024, 5, 15, 12);
    std::shared_ptr<core::GraphDeltaStore> store = std::make_shared<core::GraphDeltaStore>(
        QDir(root.path()).filePath(QStringLiteral("com.mavelin.orvo.agenda")),
        core::GraphDeltaStore::primaryFileName);
    std::shared_ptr<core::GraphDeltaSync> sync = makeSync();
    int changes = 0;
};

} // namespace orvo::test
