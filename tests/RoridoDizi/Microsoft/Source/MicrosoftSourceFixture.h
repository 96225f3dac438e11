/*
 * Builds a Microsoft source over a scripted Graph server and gives its tests the means to script
 * replies, move time and count requests. A test calls `build()` once, scripts its replies, then
 * uses `fetch()` or the source directly and looks at the outcome, the requests sent and `changes`.
 * The free functions make the Graph JSON and reduce events to their titles. The source reads the
 * clock and the disabled calendars through callbacks into the fixture, so changing those members
 * takes effect without a rebuild.
 */
#pragma once

#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "RoridoDizi/Microsoft/Source/MicrosoftSource.h"
#include "tests/RoridoDizi/Microsoft/Auth/MicrosoftAuthFixture.h"
#include "tests/RoridoDizi/Microsoft/Graph/GraphTestFixture.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

// An option left out leaves its key out of the JSON, which differs from an explicit false: a
// missing `canEdit` counts as writable, a false one does not.
inline QJsonObject calendarJson(const QString& id, const QString& name,
                                std::optional<bool> isDefault = std::nullopt,
                                std::optional<bool> canEdit = std::nullopt) {
    QJsonObject calendar{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    if (isDefault)
        calendar.insert(QStringLiteral("isDefaultCalendar"), *isDefault);
    if (canEdit)
        calendar.insert(QStringLiteral("canEdit"), *canEdit);
    return calendar;
}

inline QJsonObject titledEvent(const QString& id, const QString& subject, const QString& start,
                               const QString& end) {
    QJsonObject event = eventJson(id, start, end);
    event.insert(QStringLiteral("subject"), subject);
    return event;
}

// Without a next link the page is the last of its chain; with one the reader is told to go on.
inline ScriptedReply valuePage(const QJsonArray& items,
                               const std::optional<QString>& nextLink = std::nullopt) {
    QJsonObject body{{QStringLiteral("value"), items}};
    if (nextLink)
        body.insert(QStringLiteral("@odata.nextLink"), *nextLink);
    return ScriptedReply::json(body);
}

// Keeps the order of the events, so comparing titles also checks their order.
inline QStringList titlesOf(const std::vector<core::EventModel>& events) {
    QStringList titles;
    for (const core::EventModel& event : events)
        titles.append(event.title);
    return titles;
}

// A Microsoft source over the fake Graph server, a real sign-in over its fakes (the Graph
// client's token comes from a fake provider), a delta folder in a temporary directory and a
// clock that moves only when the test moves it: 2024-05-15 12:00 UTC at first, so that the
// shared window runs from 2024-04-01 to 2024-09-01.
class MicrosoftSourceFixture : public MicrosoftAuthFixture {
protected:
    // Paths are relative to the server's base URL and carry no query, the form in which requests
    // are recorded and counted.
    static inline const QString calendarsPath = QStringLiteral("me/calendars");
    static inline const QString primaryDeltaPath = QStringLiteral("me/calendarView/delta");

    // Waits for the store's background work while the members still exist, the temporary directory
    // among them. The store is null when a test built without a delta or never called `build()`.
    ~MicrosoftSourceFixture() override {
        if (deltaStore)
            QCoro::waitFor(deltaStore->backgroundWorkFinished());
    }

    // For `c2` this gives `me/calendars/c2/calendarView`, and `deltaPath` adds `/delta`. The
    // primary delta has no calendar id in its path, so its requests are counted apart.
    static QString viewPath(const QString& calendarId) {
        return QStringLiteral("me/calendars/") + calendarId + QStringLiteral("/calendarView");
    }
    static QString deltaPath(const QString& calendarId) {
        return viewPath(calendarId) + QStringLiteral("/delta");
    }

    // Signs in first unless `signedIn` is false; without `withDelta` there is no delta sync.
    void build(bool signedIn = true, bool withDelta = true,
               qsizetype windowLimit = core::MicrosoftSource::sharedWindowLimit) {
        // The order matters: the sign-in comes before the source is made, and the observer is
        // added last, so that `changes` counts only what the finished source broadcasts.
        auth = makeAuth();
        if (signedIn)
            signIn(*auth, ana);
        // Without this block `delta` stays null and is passed on as such; calendars in the shared
        // window are then read by calendar view.
        if (withDelta) {
            deltaStore = std::make_shared<core::GraphDeltaStore>(
                QDir(root.path()).filePath(QStringLiteral("delta")),
                core::GraphDeltaStore::primaryFileName);
            delta = std::make_shared<core::GraphDeltaSync>(
                graph.client, deltaStore, [this] { return clock; }, gregorian("UTC"));
        }
        source = core::MicrosoftSource::make(
            auth, graph.service, delta, [this] { return clock; }, [this] { return disabled; },
            windowLimit);
        observation = source->observeChanges([this] { ++changes; });
    }

    void replyCalendars(const QJsonArray& calendars) {
        graph.server.reply("GET", calendarsPath, valuePage(calendars));
    }
    void replyView(const QString& calendarId, ScriptedReply reply) {
        graph.server.reply("GET", viewPath(calendarId), std::move(reply));
    }
    // A delta chain of one page that ends with a delta link.
    void replyDelta(const QString& path, const QJsonArray& items) {
        // The delta link points back to the same path and differs only in its query. A later
        // incremental read therefore gets the same scripted reply and raises the same request
        // count.
        const QString link =
            graph.server.baseURL().toString() + u'/' + path + QStringLiteral("?$deltatoken=d1");
        const QJsonObject body{{QStringLiteral("value"), items},
                               {QStringLiteral("@odata.deltaLink"), link}};
        graph.server.reply("GET", path, ScriptedReply::json(body));
    }

    // Counts from the start of the test, whatever the query. Clearing the replies does not reset
    // it, so expected numbers include earlier loads.
    std::size_t requestCount(const QString& path) const {
        return graph.server.requestsTo("GET", path).size();
    }

    // Runs the event loop until the outcome is there. Tests that need overlapping loads call
    // `eventsReportingGaps` themselves and wait later.
    Settled<core::EventsWithGaps> fetch(platform::Date from, platform::Date to, QStringList ids) {
        return waitForOutcome(source->eventsReportingGaps(from, to, std::move(ids)));
    }

    void advance(double seconds) { clock = clock.addingSeconds(seconds); }

    GraphServiceFixture graph;
    // Declared before the store and so destroyed after that member, which keeps the folder in
    // place until then.
    QTemporaryDir root;
    platform::Date clock = utc(2024, 5, 15, 12);
    std::vector<core::CalendarID> disabled;
    std::shared_ptr<core::MicrosoftAuth> auth;
    std::shared_ptr<core::GraphDeltaStore> deltaStore;
    std::shared_ptr<core::GraphDeltaSync> delta;
    std::shared_ptr<core::MicrosoftSource> source;
    std::shared_ptr<core::AgendaObservation> observation;
    // Broadcasts seen by `observation`; tests set it to zero to leave out the ones of their
    // preparation.
    int changes = 0;
};

} // namespace orvo::test
