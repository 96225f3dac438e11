#pragma once

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaPage.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaState.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"
#include "RoridoDizi/Microsoft/Delta/GraphSyncWindow.h"
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"
#include "platform/async/Cancellation.h"
#include "platform/async/SharedTask.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace orvo::core {

// How long a pass's result is served from memory, how long a throttled account waits, and
// how long an unchanged state may go unwritten, in seconds.
struct GraphDeltaSyncIntervals {
    double minInterval = 20;
    double throttleBackoff = 60;
    double persistInterval = 600;
};

// Keeps the events of one Graph calendar view current: a first pass loads the whole window
// through a delta query, later passes follow the stored "@odata.deltaLink" for the changes
// only. The primary follows the user's own view ("me/calendarView/delta"); a secondary, made
// with makeSecondary, one shared calendar.
//
// Fresh results come from memory; concurrent calls for one account share one pass; a throttled
// account backs off; Graph's requests to start again become a full load in the same pass. The
// state is written to its delta file off the main thread when it changed, and at most every
// `persistInterval` otherwise. Main thread only; make it with std::make_shared.
class GraphDeltaSync : public std::enable_shared_from_this<GraphDeltaSync> {
public:
    using Clock = std::function<platform::Date()>;
    using Intervals = GraphDeltaSyncIntervals;

    // A chain of pages longer than this is abandoned.
    static constexpr int maxPagesPerChain = 200;

    GraphDeltaSync(std::shared_ptr<GraphClient> client, std::shared_ptr<GraphDeltaStore> store,
                   Clock clock, platform::Calendar calendar, Intervals intervals = {},
                   std::optional<QString> calendarId = std::nullopt);

    // A sync of one shared calendar, with this one's client, clock, calendar and intervals
    // and a file of its own beside this one's. No state and no change handler are copied.
    std::shared_ptr<GraphDeltaSync> makeSecondary(const QString& calendarId) const;

    // The account's events of the current window, cancelled ones left out, by start text
    // then id. While a state of the account is held, a failing pass answers with the events
    // last known instead of the error. Throws platform::Cancelled when `reset` ran meanwhile.
    QCoro::Task<std::vector<GraphEvent>> events(MicrosoftAccount account);

    // From the first instant of the previous month to the first instant of the fourth month
    // after the current one, in `calendar`, by the clock.
    GraphSyncWindow window() const;
    bool covers(platform::Date from, platform::Date to) const {
        return window().contains(from, to);
    }
    // Whether a state is held in memory, for any account.
    bool hasState() const { return state_ != nullptr; }

    // The next call asks Graph even if the state is fresh; the pass in flight is disowned
    // (its callers still get its result, but it is not kept).
    void markStale();
    // Forgets everything and deletes the delta file (the primary: every delta file). A pass
    // in flight is cancelled and disowned, and writes asked for before are dropped, so nothing
    // of the previous account is kept or written afterwards.
    void reset();
    // The primary only: deletes the secondary files of every calendar not in `keeping`.
    void clearSecondaryFiles(std::set<QString> keeping);

    // "me/calendarView/delta", or "me/calendars/<id as one segment>/calendarView/delta".
    QString deltaPath() const;
    const std::optional<QString>& calendarId() const { return calendarId_; }
    const Intervals& intervals() const { return intervals_; }
    const std::shared_ptr<GraphDeltaStore>& store() const { return store_; }
    // The failure of the last pass that failed; none after a kept success.
    std::exception_ptr lastError() const { return lastError_; }

    // Called after the current work, never inside `events`, when a pass changed the events
    // of a state held before.
    std::function<void()> onChange;

    // SHA-256 of the lower-cased e-mail, "|" and the tenant id, as 64 lowercase hex digits.
    static QString accountKey(const MicrosoftAccount& account);
    // Whether Graph asked for a full reload: 410, or 400 whose code speaks of sync state,
    // resync or delta token.
    static bool requiresResync(const std::exception_ptr& error);

private:
    using StatePointer = std::shared_ptr<const GraphDeltaState>;

    struct Pass {
        QString accountKey;
        platform::SharedTask<StatePointer> task;
        std::shared_ptr<platform::CancellationSource> cancel;
    };

    // The items of a whole chain, and the delta link that ended it.
    struct Chain {
        std::vector<GraphDeltaItem> items;
        QString deltaLink;
    };

    QCoro::Task<void> loadFromDiskIfNeeded(QString key);
    Pass startPass(StatePointer previous, QString key, GraphSyncWindow window);
    QCoro::Task<StatePointer> runPass(StatePointer previous, QString key, GraphSyncWindow window,
                                      platform::CancellationToken cancel);
    QCoro::Task<StatePointer> applyDelta(StatePointer previous, platform::CancellationToken cancel);
    QCoro::Task<StatePointer> fullLoad(QString key, GraphSyncWindow window,
                                       platform::CancellationToken cancel);
    QCoro::Task<Chain> follow(QString startLink, platform::CancellationToken cancel);
    void apply(std::vector<GraphDeltaItem> items, GraphDeltaEvents& events) const;
    bool isGraphLink(const QString& link, const QUrl& url) const;

    std::vector<GraphEvent> keepPassResult(const StatePointer& result,
                                           const StatePointer& previous);
    std::vector<GraphEvent> handlePassFailure(const std::exception_ptr& error,
                                              const StatePointer& previous);
    void persistIfNeeded(const StatePointer& state, bool changed);
    void announceChange();

    static std::vector<GraphEvent> visible(const GraphDeltaState& state);

    std::shared_ptr<GraphClient> client_;
    std::shared_ptr<GraphDeltaStore> store_;
    Clock clock_;
    platform::Calendar calendar_;
    Intervals intervals_;
    std::optional<QString> calendarId_;

    StatePointer state_;
    bool didLoadFromDisk_ = false;
    std::optional<platform::SharedTask<StatePointer>> diskLoad_;
    bool isStale_ = false;
    // Advanced by markStale and reset: a pass keeps its result only if it did not change.
    std::uint64_t generation_ = 0;
    // Advanced by reset alone: the callers of a pass begun before it get nothing back.
    std::uint64_t resets_ = 0;
    std::optional<platform::Date> backoffUntil_;
    std::optional<Pass> running_;
    std::optional<platform::Date> lastPersistedAt_;
    std::exception_ptr lastError_;
};

} // namespace orvo::core
