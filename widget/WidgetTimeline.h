#pragma once

#include "widget/WidgetEntries.h"

#include "platform/timers/WallClockTimer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace orvo::widget {

// One timeline on the desktop, shared by the widgets of equal kind and configuration. It asks
// for entries off the main thread, shows the latest entry whose date has come, and sets
// wall-clock timers only for the next entry and for the reload date, so that sleep and
// clock changes move them and nothing ticks in between.
//
// Main thread only.
class WidgetTimeline : public QObject {
    Q_OBJECT
public:
    // Reminders entries travel in the agenda entry's shape: a date and a snapshot.
    using Entries = Timeline<AgendaEntry>;
    using Provide = std::function<Entries(platform::Date now)>;
    // Runs `work` somewhere and hands its result to `done` on the main thread.
    using Runner =
        std::function<void(std::function<Entries()> work, std::function<void(Entries)> done)>;

    WidgetTimeline(Provide provide, platform::WallClock& clock, Runner runner = worker(),
                   QObject* parent = nullptr);
    ~WidgetTimeline() override;

    // Asks for a new timeline now; a request while one runs is answered by one more run.
    void reload();
    std::optional<AgendaEntry> current() const { return current_; }

    // A worker thread through QtConcurrent.
    static Runner worker();
    // The work done at once, for tests and benchmarks.
    static Runner immediate();

Q_SIGNALS:
    void entryChanged();

private:
    void apply(Entries entries);
    void step();

    Provide provide_;
    platform::WallClock& clock_;
    Runner runner_;
    std::unique_ptr<platform::WallClockTimer> nextEntry_;
    std::unique_ptr<platform::WallClockTimer> reloadTimer_;
    Entries entries_;
    std::optional<AgendaEntry> current_;
    bool running_ = false;
    bool again_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orvo::widget
