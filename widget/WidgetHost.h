#pragma once

#include "widget/AgendaOpener.h"
#include "widget/WidgetDrawing.h"
#include "widget/WidgetRecord.h"
#include "widget/WidgetSnapshotSource.h"
#include "widget/WidgetTimeline.h"
#include "widget/WidgetTheme.h"

#include "platform/foundation/Calendar.h"
#include "platform/rx/DisposeBag.h"
#include "platform/timers/WallClockTimer.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace orvo::widget {

class WidgetWindow;

// Where the host reads and writes, and what it runs on; tests give their own.
struct WidgetHostOptions {
    QString recordsPath;
    // The application's snapshot file; its folder is watched.
    std::optional<QString> snapshotPath;
    WidgetSnapshotSource::Fallback fallback;
    platform::WallClock* clock = nullptr;
    WidgetTimeline::Runner runner = WidgetTimeline::worker();
    std::function<platform::Calendar()> calendar = [] { return platform::Calendar::current(); };
    std::function<WidgetColors()> colors;
    // Called with true while at least one widget exists, to bring them back at login.
    std::function<void(bool)> keepAtLogin;
    std::optional<AgendaOpener> opener;
    // Opens a meeting link that the snapshot's rule allows.
    std::function<void(const QUrl&)> openLink;
    bool showWindows = true;
};

// The widget host: the user's widgets from the widgets file, one window each, fed by timelines
// that widgets of equal kind and configuration share. Every timeline reloads, after a quiet
// 250 ms, when the application asks over the bus, when the snapshot's folder changes (the
// writer's rename replaces the file, so the folder is what is watched) and when the time zone
// changes.
//
// Main thread only.
class WidgetHost : public QObject {
    Q_OBJECT
public:
    static constexpr int reloadDebounceMs = 250;

    explicit WidgetHost(WidgetHostOptions options, QObject* parent = nullptr);
    ~WidgetHost() override;

    const std::vector<WidgetRecord>& records() const { return records_; }
    // False while the widgets file can neither be read nor set aside: it is then never
    // written over.
    bool recordsReadable() const { return recordsReadable_; }
    WidgetWindow* window(const QString& id) const;
    std::optional<AgendaEntry> entryOf(const QString& id) const;
    const WidgetSnapshotSource& source() const { return source_; }

    QString add(WidgetKind kind, WidgetFamily family);
    void remove(const QString& id);
    void setFamily(const QString& id, WidgetFamily family);
    void configure(const QString& id, const WidgetConfiguration& configuration);
    void setPosition(const QString& id, const QString& screen, const QPoint& position);

    // Every timeline asks again, after the quiet interval.
    void scheduleReload();
    // Draws every window again (a change of the light or dark look).
    void redrawAll();
    // The latest entry of a kind and configuration drawn in a size.
    WidgetDrawing drawing(const WidgetRecord& record, const AgendaEntry& entry) const;

    // Shared timelines in use, for tests.
    std::size_t timelineCount() const { return timelines_.size(); }

Q_SIGNALS:
    void editRequested(const QString& id);
    void addRequested();
    void reloaded();

private:
    struct Shared {
        std::unique_ptr<WidgetTimeline> timeline;
        int users = 0;
    };

    static QString timelineKey(const WidgetRecord& record);
    // A place on the screen where no widget stands yet; there is at least one widget.
    QPoint freePosition(const QString& screen) const;
    WidgetTimeline::Provide provideFor(const WidgetRecord& record) const;
    void attach(const WidgetRecord& record);
    void detach(const WidgetRecord& record);
    void showWindow(const WidgetRecord& record);
    void redraw(const QString& key);
    void save();
    void watchFolder();
    WidgetRecord* find(const QString& id);

    WidgetHostOptions options_;
    WidgetSnapshotSource source_;
    std::vector<WidgetRecord> records_;
    bool recordsReadable_ = true;
    std::map<QString, Shared> timelines_;
    QHash<QString, QPointer<WidgetWindow>> windows_;
    QFileSystemWatcher watcher_;
    QTimer reloadTimer_;
    QTimer saveTimer_;
};

} // namespace orvo::widget
