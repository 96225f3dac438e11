/*
 * Keeps a list of dated entries and announces which one is current. A reload passes the work to
 * the runner, whose answer goes through apply to step; step picks the entry and sets a timer for
 * the next one, which calls step again. A second timer starts the next reload, so after the first
 * call to reload the cycle keeps itself going.
 */
#include "widget/WidgetTimeline.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace orvo::widget {

// The clock is held by reference and must outlive the timeline. Nothing is asked for until reload
// is called.
WidgetTimeline::WidgetTimeline(Provide provide, platform::WallClock& clock, Runner runner,
                               QObject* parent)
    : QObject(parent), provide_(std::move(provide)), clock_(clock), runner_(std::move(runner)),
      nextEntry_(clock.makeTimer()), reloadTimer_(clock.makeTimer()) {}

WidgetTimeline::~WidgetTimeline() {
    *alive_ = false;
}

WidgetTimeline::Runner WidgetTimeline::worker() {
    return [](std::function<Entries()> work, std::function<void(Entries)> done) {
        auto* watcher = new QFutureWatcher<Entries>;
        // Connected before the future is set, so that even work that ends at once is reported. The
        // signal arrives on the thread that made the watcher, which brings the result back from
        // the worker.
        QObject::connect(watcher, &QFutureWatcher<Entries>::finished, watcher, [watcher, done] {
            done(watcher->result());
            // Deleted later, not here, because the watcher is still sending this signal. It has no
            // parent, so nothing else frees it.
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run(std::move(work)));
    };
}

WidgetTimeline::Runner WidgetTimeline::immediate() {
    return [](std::function<Entries()> work, std::function<void(Entries)> done) { done(work()); };
}

void WidgetTimeline::reload() {
    if (running_) {
        // Any number of requests during a run leave this one flag, so three of them lead to one
        // more run.
        again_ = true;
        return;
    }
    running_ = true;
    const platform::Date now = clock_.now();
    std::weak_ptr<bool> alive = alive_;
    // The work owns copies of the provider and the time and touches no member from the other
    // thread.
    runner_([provide = provide_, now] { return provide(now); },
            [this, alive](Entries entries) {
                // The timeline may be gone by the time the worker answers.
                if (alive.expired())
                    return;
                // Cleared before apply, so that a reload asked for by a listener of entryChanged
                // starts a run instead of only being noted.
                running_ = false;
                apply(std::move(entries));
                if (std::exchange(again_, false))
                    reload();
            });
}

void WidgetTimeline::apply(Entries entries) {
    entries_ = std::move(entries);
    reloadTimer_->start(entries_.reloadAfter, [this] { reload(); });
    step();
}

// At 14:40, with entries for 14:00, 14:30 and 15:00, the second is shown and the timer is set for
// 15:00. The last listed entry whose date has come wins, so the list must run from oldest to
// newest.
void WidgetTimeline::step() {
    const platform::Date now = clock_.now();
    std::optional<AgendaEntry> shown;
    std::optional<platform::Date> next;
    for (const AgendaEntry& entry : entries_.entries) {
        if (entry.date <= now)
            shown = entry;
        else if (!next || entry.date < *next)
            next = entry.date;
    }
    // Before the first entry's date (a clock set back) the first entry stands in.
    if (!shown && !entries_.entries.empty())
        shown = entries_.entries.front();
    if (next)
        nextEntry_->start(*next, [this] { step(); });
    else
        nextEntry_->cancel();
    // An entry equal to the current one is not announced, so a reload that brings nothing new
    // causes no redraw.
    if (shown != current_) {
        current_ = std::move(shown);
        Q_EMIT entryChanged();
    }
}

} // namespace orvo::widget
