/*
 * Keeps a calendar window's events in step with Graph and answers callers from memory where it
 * can. A call to events first adopts the stored state from disk, then serves it, waits out a
 * backoff, or joins or starts a pass. A pass follows the stored delta link, or loads the whole
 * window when there is no usable state or link, and builds a new state object instead of altering
 * the held one. Two counters, compared before and after each wait in events, decide what becomes
 * of a result: a changed generation_ means it is returned but not kept, a changed resets_ means
 * the caller gets Cancelled.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"

#include "RoridoDizi/Microsoft/Delta/GraphDeltaSyncError.h"
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"
#include "RoridoDizi/Microsoft/Graph/GraphLog.h"
#include "platform/async/AsyncConventions.h"
#include "platform/async/Cancelled.h"
#include "platform/async/RunAfterCurrentWork.h"
#include "platform/foundation/TextCase.h"

#include <QCryptographicHash>

#include <algorithm>
#include <string_view>

namespace orvo::core {

using platform::CancellationToken;
using platform::Date;

namespace {

// The form in which events are kept: what a change of body or reminder would not show.
GraphEvent forStorage(GraphEvent event) {
    // Cleared fields cannot differ, so the comparison in keepPassResult sees no change when only
    // these were edited, and onChange stays quiet.
    event.body.reset();
    event.isReminderOn.reset();
    event.reminderMinutesBeforeStart.reset();
    return event;
}

// A chain too long to follow, or one that points away from Graph, is no reason to stay stuck
// on the stored delta link: a full load starts a new chain from our own address.
bool abandonsDeltaLink(const std::exception_ptr& error) {
    // Rethrowing is how the type behind an exception_ptr is found; the pointer must not be null,
    // and runPass passes only a caught exception.
    try {
        std::rethrow_exception(error);
    } catch (const GraphDeltaSyncError& failure) {
        return failure.kind() == GraphDeltaSyncError::Kind::pageLimitReached ||
               failure.kind() == GraphDeltaSyncError::Kind::unexpectedLink;
    } catch (...) {
        return false;
    }
}

bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

GraphDeltaSync::GraphDeltaSync(std::shared_ptr<GraphClient> client,
                               std::shared_ptr<GraphDeltaStore> store, Clock clock,
                               platform::Calendar calendar, Intervals intervals,
                               std::optional<QString> calendarId)
    : client_(std::move(client)), store_(std::move(store)), clock_(std::move(clock)),
      calendar_(std::move(calendar)), intervals_(intervals), calendarId_(std::move(calendarId)) {
    // Checked in debug builds only; the rest of the class uses all three without testing them.
    Q_ASSERT(client_ && store_ && clock_);
}

std::shared_ptr<GraphDeltaSync> GraphDeltaSync::makeSecondary(const QString& calendarId) const {
    auto store = GraphDeltaStore::beside(*store_, GraphDeltaStore::secondaryFileName(calendarId));
    return std::make_shared<GraphDeltaSync>(client_, std::move(store), clock_, calendar_,
                                            intervals_, calendarId);
}

GraphSyncWindow GraphDeltaSync::window() const {
    // One month back and three ahead: on 15 May the window runs from 1 April to 1 September. It
    // therefore moves when the month turns, and a state of the old window then leads to a full
    // load.
    return GraphSyncWindow::around(clock_(), calendar_, 1, 3);
}

QString GraphDeltaSync::deltaPath() const {
    if (!calendarId_)
        return QStringLiteral("me/calendarView/delta");
    return QStringLiteral("me/calendars/") + GraphClient::segment(*calendarId_) +
           QStringLiteral("/calendarView/delta");
}

QString GraphDeltaSync::accountKey(const MicrosoftAccount& account) {
    // The root rules, so that the key is the same whatever the user's language.
    const QString text =
        platform::lowercased(account.email) + u'|' + account.tenantId.value_or(QString());
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool GraphDeltaSync::requiresResync(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const GraphClientError& failure) {
        // A 410 is enough whatever its code, and applyDelta relies on that when it throws its own
        // for an unusable link. A 400 counts only by its code, compared in lower case, so
        // "SyncStateNotFound" matches "syncstate" while a 400 without a code does not match.
        if (failure.status() == 410)
            return true;
        if (failure.status() != 400)
            return false;
        const QString code = failure.code().value_or(QString()).toLower();
        return code.contains(u"syncstate") || code.contains(u"resync") ||
               code.contains(u"deltatoken");
    } catch (...) {
        return false;
    }
}

// The main operation ------------------------------------------------------------------------

QCoro::Task<std::vector<GraphEvent>> GraphDeltaSync::events(MicrosoftAccount account) {
    platform::assertMainThread();
    // Holds the object across the waits below, even if its owner lets go meanwhile.
    auto self = shared_from_this();
    const QString key = accountKey(account);
    const std::uint64_t resets = resets_;
    co_await loadFromDiskIfNeeded(key);
    if (resets != resets_)
        throw platform::Cancelled();

    const Date now = clock_();
    const GraphSyncWindow currentWindow = window();
    // A state held for another account counts as none, so its events are never served under this
    // key.
    const StatePointer previous = state_ && state_->accountKey == key ? state_ : nullptr;
    // With the default minInterval of 20, a state synced 19 seconds ago is served from memory and
    // one synced 20 seconds ago is not.
    if (previous && previous->window == currentWindow && !isStale_ &&
        now.secondsSince(previous->syncedAt) < intervals_.minInterval)
        co_return visible(*previous);
    // No request goes out during a backoff: the caller gets the held state, else the last error,
    // else a plain 429.
    if (backoffUntil_ && now < *backoffUntil_) {
        if (previous)
            co_return visible(*previous);
        if (lastError_)
            std::rethrow_exception(lastError_);
        throw GraphClientError::http(429, std::nullopt, std::nullopt);
    }

    // Read before the wait, so that a markStale during the pass shows as a difference afterwards.
    const std::uint64_t generation = generation_;
    if (!running_ || running_->accountKey != key)
        running_ = startPass(previous, key, currentWindow);
    // A copy, because running_ may be cleared or replaced while this caller waits.
    const Pass pass = *running_;
    StatePointer result;
    std::exception_ptr failure;
    try {
        result = co_await pass.task;
    } catch (...) {
        failure = std::current_exception();
    }
    // Several callers may wake from one pass. Comparing the tasks keeps a late one from clearing a
    // newer pass started in the meantime.
    if (running_ && running_->task == pass.task)
        running_.reset();
    // Begun for an account that is gone: nothing of it goes back to anyone.
    if (resets != resets_)
        throw platform::Cancelled();
    if (failure)
        co_return handlePassFailure(failure, previous);
    if (generation == generation_)
        co_return keepPassResult(result, previous);
    // markStale ran during the pass: the caller gets the result, but state_ and the file stay as
    // they were.
    co_return visible(*result);
}

QCoro::Task<void> GraphDeltaSync::loadFromDiskIfNeeded(QString key) {
    if (didLoadFromDisk_)
        co_return;
    // Concurrent first calls share one read of the file.
    if (!diskLoad_)
        diskLoad_.emplace(store_->loadInBackground());
    const platform::SharedTask<StatePointer> load = *diskLoad_;
    const std::uint64_t resets = resets_;
    const StatePointer stored = co_await load;
    // Another waiter has already adopted the file, or a reset has made its contents obsolete.
    if (didLoadFromDisk_ || resets != resets_)
        co_return;
    // Set before the key is compared, so a missing file or one of another account is not read
    // again.
    didLoadFromDisk_ = true;
    diskLoad_.reset();
    if (stored && stored->accountKey == key) {
        state_ = stored;
        // The file may look fresh, but the first call after start asks for the changes.
        isStale_ = true;
    }
}

std::vector<GraphEvent> GraphDeltaSync::keepPassResult(const StatePointer& result,
                                                       const StatePointer& previous) {
    // Each caller of a shared pass arrives here with the same pointer. Only the first finds it
    // new; the others must not write or announce it again.
    const bool keptByAnotherCaller = state_ == result;
    const bool unchanged = state_ && (keptByAnotherCaller || state_->events == result->events);
    state_ = result;
    isStale_ = false;
    backoffUntil_.reset();
    lastError_ = nullptr;
    if (keptByAnotherCaller)
        return visible(*result);
    if (unchanged) {
        // Without a previous state for this account the file is written even if the events are
        // equal, since the held state may carry another account's key.
        persistIfNeeded(result, previous == nullptr);
    } else {
        // Changed events are written at once, but a first load is not announced: its caller
        // receives the events directly.
        persistIfNeeded(result, true);
        if (previous)
            announceChange();
    }
    return visible(*result);
}

std::vector<GraphEvent> GraphDeltaSync::handlePassFailure(const std::exception_ptr& error,
                                                          const StatePointer& previous) {
    // A request dropped because the signed-in account changed answers nobody.
    if (isCancellation(error))
        std::rethrow_exception(error);
    // Cancellation has left by now, so it never replaces the last error or starts a backoff.
    lastError_ = error;
    if (isGraphThrottling(error))
        backoffUntil_ = clock_().addingSeconds(intervals_.throttleBackoff);
    if (previous)
        return visible(*previous);
    std::rethrow_exception(error);
}

void GraphDeltaSync::persistIfNeeded(const StatePointer& state, bool changed) {
    const Date now = clock_();
    // With the default of 600 seconds, an unchanged state is skipped at 599 seconds after the last
    // write request and written at 600. Until then the file keeps an older delta link.
    if (!changed && lastPersistedAt_ &&
        now.secondsSince(*lastPersistedAt_) < intervals_.persistInterval)
        return;
    store_->saveInBackground(state);
    lastPersistedAt_ = now;
}

void GraphDeltaSync::announceChange() {
    // The weak pointer lets the sync be destroyed before the queued call runs, and onChange is
    // read only then.
    platform::runAfterCurrentWork([weak = weak_from_this()] {
        if (const auto self = weak.lock(); self && self->onChange)
            self->onChange();
    });
}

std::vector<GraphEvent> GraphDeltaSync::visible(const GraphDeltaState& state) {
    // Sorted through views of the two texts: the standard comparison of UTF-16 units orders
    // as QString does, and runs inline over thousands of events.
    struct Shown {
        // These views and the pointer borrow from the state, which must stay unmodified until the
        // copies below are made.
        std::u16string_view start;
        std::u16string_view id;
        const GraphEvent* event;
    };
    const auto view = [](const QString& text) {
        return std::u16string_view(QStringView(text).utf16(),
                                   static_cast<std::size_t>(text.size()));
    };
    std::vector<Shown> shown;
    shown.reserve(state.events.size());
    for (const auto& [id, event] : state.events) {
        // An event that does not say whether it is cancelled is shown.
        if (event.isCancelled != true)
            shown.push_back({view(event.start.dateTime), view(event.id), &event});
    }
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        const int order = a.start.compare(b.start);
        // The id settles equal starts, so the order is the same on every call.
        return order != 0 ? order < 0 : a.id < b.id;
    });
    std::vector<GraphEvent> events;
    events.reserve(shown.size());
    for (const Shown& item : shown)
        events.push_back(*item.event);
    return events;
}

// Passes ------------------------------------------------------------------------------------

GraphDeltaSync::Pass GraphDeltaSync::startPass(StatePointer previous, QString key,
                                               GraphSyncWindow window) {
    auto cancel = std::make_shared<platform::CancellationSource>();
    // The key is copied here because the Pass below takes it by move.
    platform::SharedTask<StatePointer> task(
        runPass(std::move(previous), key, window, cancel->token()));
    return Pass{std::move(key), std::move(task), std::move(cancel)};
}

QCoro::Task<GraphDeltaSync::StatePointer> GraphDeltaSync::runPass(StatePointer previous,
                                                                  QString key,
                                                                  GraphSyncWindow window,
                                                                  CancellationToken cancel) {
    auto self = shared_from_this();
    // A delta link belongs to the window it was begun with, so another window needs a full load.
    if (previous && previous->window == window) {
        // The failure is carried out of the handler because co_await is not allowed inside one,
        // and the full load has to wait.
        std::exception_ptr failure;
        try {
            co_return co_await applyDelta(previous, cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        // Other failures, cancellation among them, end the pass here instead of costing a full
        // load.
        if (!requiresResync(failure) && !abandonsDeltaLink(failure))
            std::rethrow_exception(failure);
    }
    co_return co_await fullLoad(std::move(key), window, cancel);
}

QCoro::Task<GraphDeltaSync::StatePointer> GraphDeltaSync::applyDelta(StatePointer previous,
                                                                     CancellationToken cancel) {
    // A link that follow left empty fails this test too; the 410 then makes runPass load in full.
    const QUrl link(previous->deltaLink, QUrl::StrictMode);
    if (!link.isValid() || link.isRelative())
        throw GraphClientError::http(410, QStringLiteral("invalidDeltaLink"), std::nullopt);
    Chain chain = co_await follow(previous->deltaLink, cancel);
    // States are shared as const with callers and background writes, so changes go into a copy. If
    // the chain fails, the previous state is untouched.
    auto next = std::make_shared<GraphDeltaState>(*previous);
    apply(std::move(chain.items), next->events);
    next->deltaLink = chain.deltaLink;
    next->syncedAt = clock_();
    co_return next;
}

QCoro::Task<GraphDeltaSync::StatePointer>
GraphDeltaSync::fullLoad(QString key, GraphSyncWindow window, CancellationToken cancel) {
    const QUrl start = client_->url(
        deltaPath(), {{QStringLiteral("startDateTime"), GraphDate::iso8601(window.start)},
                      {QStringLiteral("endDateTime"), GraphDate::iso8601(window.end)}});
    // Fully encoded, because follow parses the text again in strict mode.
    Chain chain = co_await follow(start.toString(QUrl::FullyEncoded), cancel);
    auto state = std::make_shared<GraphDeltaState>();
    state->accountKey = std::move(key);
    state->window = window;
    state->deltaLink = chain.deltaLink;
    apply(std::move(chain.items), state->events);
    state->syncedAt = clock_();
    co_return state;
}

QCoro::Task<GraphDeltaSync::Chain> GraphDeltaSync::follow(QString startLink,
                                                          CancellationToken cancel) {
    Chain chain;
    QString link = std::move(startLink);
    for (int received = 0;; ++received) {
        const QUrl url(link, QUrl::StrictMode);
        if (!isGraphLink(link, url))
            throw GraphDeltaSyncError(GraphDeltaSyncError::Kind::unexpectedLink);
        // Tested before the request: 200 pages may be fetched, and a next link on the 200th
        // throws. The items gathered so far are dropped with the chain.
        if (received == maxPagesPerChain)
            throw GraphDeltaSyncError(GraphDeltaSyncError::Kind::pageLimitReached);
        GraphDeltaPage page = co_await client_->get<GraphDeltaPage>(url, cancel);
        std::move(page.value.begin(), page.value.end(), std::back_inserter(chain.items));
        // A page with both links ends the chain.
        if (page.deltaLink) {
            // A delta link away from Graph is dropped: the next pass then loads in full.
            if (isGraphLink(*page.deltaLink, QUrl(*page.deltaLink, QUrl::StrictMode)))
                chain.deltaLink = *page.deltaLink;
            co_return chain;
        }
        // A page with neither link leaves no place to resume from. runPass does not answer this
        // kind with a full load, so the error reaches handlePassFailure.
        if (!page.nextLink || !QUrl(*page.nextLink, QUrl::StrictMode).isValid())
            throw GraphDeltaSyncError(GraphDeltaSyncError::Kind::missingDeltaLink);
        // Checked by isGraphLink at the top of the next round, before it is requested.
        link = *page.nextLink;
    }
}

bool GraphDeltaSync::isGraphLink(const QString& link, const QUrl& url) const {
    // The scheme is compared as written: the parsed URL would have lower-cased it. Beyond
    // that, exactly the links the client follows: one it would refuse would fail every pass.
    return link.startsWith(QLatin1String("https:")) && client_->follows(url);
}

void GraphDeltaSync::apply(std::vector<GraphDeltaItem> items, GraphDeltaEvents& events) const {
    int unreadable = 0;
    // Items are applied in the order received, so the last one for an id wins.
    for (GraphDeltaItem& item : items) {
        if (item.event && !item.isRemoved && item.event->isCancelled != true) {
            events.insert_or_assign(item.id, forStorage(std::move(*item.event)));
            continue;
        }
        if (!item.isRemoved && !item.event) {
            // The version held is known to be out of date; showing it as if current could
            // put a moved meeting at its old time.
            ++unreadable;
        }
        // Removed, cancelled and unreadable items all end here; an id that is not held is simply
        // ignored.
        events.erase(item.id);
    }
    if (unreadable > 0)
        qCWarning(graphLog).noquote()
            << "Delta do Graph: eventos alterados ilegíveis retirados da agenda:" << unreadable;
}

// Housekeeping -----------------------------------------------------------------------------

void GraphDeltaSync::markStale() {
    platform::assertMainThread();
    isStale_ = true;
    ++generation_;
    // Dropped without cancelling: waiting callers hold their own copy, and the next call to events
    // starts a new pass.
    running_.reset();
}

void GraphDeltaSync::reset() {
    platform::assertMainThread();
    ++resets_;
    ++generation_;
    // running_ is emptied before the cancellation, so code that it wakes finds no pass to join.
    if (running_)
        std::exchange(running_, std::nullopt)->cancel->cancel();
    state_.reset();
    backoffUntil_.reset();
    lastError_ = nullptr;
    lastPersistedAt_.reset();
    isStale_ = false;
    // Counts as loaded, so the next call does not read a file whose deletion has only been queued.
    didLoadFromDisk_ = true;
    diskLoad_.reset();
    // True for the primary, which clears the secondary files too; a secondary clears only its own.
    store_->clearInBackground(!calendarId_.has_value());
}

void GraphDeltaSync::clearSecondaryFiles(std::set<QString> keeping) {
    platform::assertMainThread();
    // On a secondary this does nothing.
    if (!calendarId_)
        store_->clearSecondariesInBackground(std::move(keeping));
}

} // namespace orvo::core
