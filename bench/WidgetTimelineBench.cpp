// The widgets must reload every timeline from a day's snapshot in under 5 ms and redraw within
// a frame (16 ms). (The calendar store's first read, far longer, runs inside the providers,
// which the host only ever runs on a worker thread.)
#include "widget/AgendaLayout.h"
#include "widget/RemindersLayout.h"
#include "widget/TimelineProviders.h"
#include "widget/WidgetPainter.h"

#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace orvo::widget;
using orvo::core::AgendaSnapshot;
using orvo::platform::Calendar;
using orvo::platform::Date;

constexpr double monday = 1528675200; // 2018-06-11T00:00Z
const Date now = Date::fromSecondsSince1970(monday + 9 * 3600);

// 200 events over today and tomorrow in eight calendars, 30 reminders.
AgendaSnapshot daySnapshot() {
    std::vector<AgendaSnapshot::CalendarInfo> calendars;
    for (int index = 0; index < 8; ++index) {
        calendars.push_back({QStringLiteral("C%1").arg(index),
                             QStringLiteral("Calendar %1").arg(index), QStringLiteral("Local"),
                             QStringLiteral("#3499FF"), index == 7});
    }
    std::vector<AgendaSnapshot::Event> events;
    for (int index = 0; index < 200; ++index) {
        AgendaSnapshot::Event event;
        const double start = monday + 6 * 3600 + index * 1000.0;
        event.id = AgendaSnapshot::occurrenceId(QStringLiteral("E%1").arg(index),
                                                Date::fromSecondsSince1970(start));
        event.title = QStringLiteral("Meeting number %1 about the quarterly plan").arg(index);
        event.start = Date::fromSecondsSince1970(start);
        event.end = Date::fromSecondsSince1970(start + 1800);
        event.isAllDay = index % 25 == 0;
        event.colorHex = QStringLiteral("#30D158");
        event.calendarID = QStringLiteral("C%1").arg(index % 7);
        if (index % 3 == 0)
            event.meetingURL =
                QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/%1").arg(index));
        events.push_back(event);
    }
    std::vector<AgendaSnapshot::Reminder> reminders;
    for (int index = 0; index < 30; ++index) {
        AgendaSnapshot::Reminder reminder;
        reminder.id = QStringLiteral("R%1").arg(index);
        reminder.title = QStringLiteral("Reminder %1").arg(index);
        reminder.due = Date::fromSecondsSince1970(monday - 86'400 + index * 20'000.0);
        reminder.colorHex = QStringLiteral("#FF9F0A");
        reminder.calendarID = QStringLiteral("C7");
        reminders.push_back(reminder);
    }
    return AgendaSnapshot(now, std::move(events), std::move(calendars), std::move(reminders));
}

struct SnapshotFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("agenda-snapshot.json"));
    SnapshotFile() {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(daySnapshot().encoded());
    }
};

const Calendar& utcCalendar() {
    static const Calendar calendar(Calendar::Identifier::gregorian,
                                   orvo::platform::Locale(QStringLiteral("en_US")),
                                   orvo::platform::TimeZone::utc());
    return calendar;
}

// What a reload does for a desktop with the usual mix: the agenda of every calendar, an
// agenda of two calendars without all-day events, and the reminders, over a file decoded
// already (the decode is measured below).
void BM_ReloadAllWidgetsFromA200EventSnapshot(benchmark::State& state) {
    const SnapshotFile file;
    const WidgetSnapshotSource source(file.path, {});
    AgendaWidgetIntent some;
    some.calendars =
        std::vector{CalendarOptionEntity{"C1", "", ""}, CalendarOptionEntity{"C2", "", ""}};
    some.allDayEvents = false;
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = AgendaProvider(source).timeline({}, now, utcCalendar()).entries.size();
        entries += AgendaProvider(source).timeline(some, now, utcCalendar()).entries.size();
        entries += RemindersProvider(source).timeline({}, now, utcCalendar()).entries.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ReloadAllWidgetsFromA200EventSnapshot)->Unit(benchmark::kMillisecond);

// The one decode a reload after each write adds (the timelines share the decoded file).
void BM_DecodeTheWrittenSnapshotOnce(benchmark::State& state) {
    const SnapshotFile file;
    for (auto _ : state)
        benchmark::DoNotOptimize(AgendaSnapshot::read(file.path));
}
BENCHMARK(BM_DecodeTheWrittenSnapshotOnce)->Unit(benchmark::kMillisecond);

// One entry step: both large layouts measured and painted, as a widget window repaints.
void BM_LayoutAndPaintBothLargeWidgets(benchmark::State& state) {
    const SharedSnapshot snapshot = shareSnapshot(daySnapshot());
    const WidgetColors colors = WidgetColors::forScheme(orvo::kit::OrvoColorScheme::light);
    QImage image(720, 760, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const WidgetDrawing agenda =
            AgendaLayout::make(WidgetFamily::large, {now, snapshot, false}, utcCalendar(), colors);
        const WidgetDrawing reminders =
            RemindersLayout::make(WidgetFamily::large, {now, snapshot}, utcCalendar(), colors);
        QPainter painter(&image);
        WidgetPainter::paint(painter, agenda);
        painter.translate(0, 380);
        WidgetPainter::paint(painter, reminders);
    }
}
BENCHMARK(BM_LayoutAndPaintBothLargeWidgets)->Unit(benchmark::kMillisecond);

} // namespace
