// Reading the local calendar store through the agenda's source: a store of 20 calendars with
// 10,000 events, 500 of them recurring (some for years), read for one month and for one
// year, beside the floor that libical sets for the same work.
//
// - libicalFloor: a plain single-threaded program that reads and parses every file once
//   and expands the month; what a whole start of ours is compared with.
// - firstReadOfANewStore: a start on a store never seen (no index): open it, read the month.
// - laterStartWithTheIndex: the same with the index a previous start left in the cache.
// - warm…: reads of a store already open; monthReadAfterOneChange: after another program
//   changed one file, which alone is parsed again.

#include "RoridoDizi/EventKit/EventKitSource.h"
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"
#include "RoridoDizi/EventKit/SystemDateProvider.h"
#include "platform/calendarstore/CalendarStore.h"

#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <tuple>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::TimeZone;
namespace store = orvo::platform::calendarstore;

namespace {

constexpr int calendarCount = 20;
constexpr int eventCount = 10'000;
constexpr int recurringCount = 500;

const TimeZone& prague() {
    static const auto zone = *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague"));
    return zone;
}

Calendar pragueCalendar() {
    return Calendar(Calendar::Identifier::gregorian,
                    orvo::platform::Locale(QStringLiteral("en_US")), prague());
}

Date wall(int year, int month, int day) {
    orvo::platform::DateComponents components;
    components.year = year;
    components.month = month;
    components.day = day;
    return *pragueCalendar().date(components);
}

QString two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString stamp(int year, int month, int day, int hour) {
    return QString::number(year) + two(month) + two(day) + u'T' + two(hour) + QLatin1String("0000");
}

// A single event somewhere in 2025 or 2026, or a series: daily for a year, weekly since 2020
// without end, monthly since 2015 until 2035; every fifth daily or weekly series has a moved
// and a removed occurrence.
QByteArray eventFile(int index) {
    const bool recurring = index % (eventCount / recurringCount) == 0;
    const int kind = index % 3;
    const int year = recurring ? (kind == 0   ? 2026
                                  : kind == 1 ? 2020
                                              : 2015)
                               : 2025 + (index / 7) % 2;
    const int month = 1 + index % 12;
    const int day = 1 + index % 28;
    const int hour = 8 + index % 10;
    QString text =
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VEVENT\r\n"
                       "UID:bench-%1\r\nDTSTAMP:20250101T000000Z\r\nSUMMARY:Event %1\r\n"
                       "LOCATION:Room %2\r\n")
            .arg(index)
            .arg(index % 40);
    text += QLatin1String("DTSTART;TZID=Europe/Prague:") + stamp(year, month, day, hour) +
            QLatin1String("\r\n");
    text += QLatin1String("DTEND;TZID=Europe/Prague:") + stamp(year, month, day, hour + 1) +
            QLatin1String("\r\n");
    if (recurring) {
        text += kind == 0   ? QStringLiteral("RRULE:FREQ=DAILY;COUNT=365\r\n")
                : kind == 1 ? QStringLiteral("RRULE:FREQ=WEEKLY\r\n")
                            : QStringLiteral("RRULE:FREQ=MONTHLY;UNTIL=20351231T230000Z\r\n");
    }
    text += QLatin1String(
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n");
    if (recurring && index % 100 == 0) {
        // The third occurrence of a daily or weekly series moved by an hour (an override), and
        // the second removed (an exception date).
        const Date first = wall(year, month, day);
        const int step = kind == 0 ? 1 : kind == 1 ? 7 : 0;
        if (step > 0) {
            const auto second =
                pragueCalendar().dateByAdding(orvo::platform::CalendarComponent::day, step, first);
            const auto third = pragueCalendar().dateByAdding(orvo::platform::CalendarComponent::day,
                                                             2 * step, first);
            const auto dayOf = [](Date date) {
                const auto parts =
                    pragueCalendar().components({orvo::platform::CalendarComponent::year,
                                                 orvo::platform::CalendarComponent::month,
                                                 orvo::platform::CalendarComponent::day},
                                                date);
                return std::make_tuple(*parts.year, *parts.month, *parts.day);
            };
            const auto [y2, m2, d2] = dayOf(*second);
            const auto [y3, m3, d3] = dayOf(*third);
            text.insert(text.indexOf(QLatin1String("BEGIN:VALARM")),
                        QLatin1String("EXDATE;TZID=Europe/Prague:") + stamp(y2, m2, d2, hour) +
                            QLatin1String("\r\n"));
            text += QStringLiteral("BEGIN:VEVENT\r\nUID:bench-%1\r\nDTSTAMP:"
                                   "20250101T000000Z\r\nSUMMARY:Moved %1\r\n")
                        .arg(index);
            text += QLatin1String("RECURRENCE-ID;TZID=Europe/Prague:") + stamp(y3, m3, d3, hour) +
                    QLatin1String("\r\n");
            text += QLatin1String("DTSTART;TZID=Europe/Prague:") + stamp(y3, m3, d3, hour + 1) +
                    QLatin1String("\r\n");
            text += QLatin1String("DTEND;TZID=Europe/Prague:") + stamp(y3, m3, d3, hour + 2) +
                    QLatin1String("\r\nEND:VEVENT\r\n");
        }
    }
    text += QLatin1String("END:VCALENDAR\r\n");
    return text.toUtf8();
}

void writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(contents) != contents.size())
        throw std::runtime_error("cannot write the bench store");
}

QString calendarId(int index) {
    return QStringLiteral("account%1/calendar%2")
        .arg(index % 2)
        .arg(index, 2, 10, QLatin1Char('0'));
}

// Spreads the series over the calendars as well as the single events.
int calendarOf(int event) {
    return (event + event / calendarCount) % calendarCount;
}

// The calendars of the store under `root`: accounts of calendars, as the application reads them.
QStringList writeStore(const QString& root) {
    QStringList calendarIds;
    for (int index = 0; index < calendarCount; ++index) {
        const QString path = root + u'/' + calendarId(index);
        QDir().mkpath(path);
        writeFile(path + QLatin1String("/displayname"),
                  QStringLiteral("Calendar %1").arg(index).toUtf8());
        writeFile(path + QLatin1String("/components"), "VEVENT");
        calendarIds.append(calendarId(index));
    }
    for (int index = 0; index < eventCount; ++index)
        writeFile(root + u'/' + calendarId(calendarOf(index)) +
                      QStringLiteral("/event-%1.ics").arg(index),
                  eventFile(index));
    return calendarIds;
}

// The folder tree, made once for the whole run.
struct BenchTree {
    QTemporaryDir directory;
    QString root = directory.path() + QLatin1String("/calendars");
    QString consent = directory.path() + QLatin1String("/consent.json");
    QString indexPath = directory.path() + QLatin1String("/cache/calendar-index");
    QStringList calendarIds = writeStore(root);

    BenchTree() { writeFile(consent, R"({"events": "granted", "reminders": "granted"})"); }

    QString firstFile() const {
        return root + u'/' + calendarId(calendarOf(0)) + QLatin1String("/event-0.ics");
    }
};

BenchTree& tree() {
    static BenchTree instance;
    return instance;
}

struct BenchSource {
    std::shared_ptr<store::CalendarStore> calendarStore;
    std::shared_ptr<EventKitSource> source;

    BenchSource() {
        store::CalendarStoreOptions options;
        options.rootPath = tree().root;
        options.consentPath = tree().consent;
        options.indexPath = tree().indexPath;
        options.floatingTimeZone = prague();
        options.changeDebounce = std::chrono::milliseconds(1);
        calendarStore = std::make_shared<store::CalendarStore>(options);
        source = std::make_shared<EventKitSource>(
            calendarStore, std::make_shared<LocalStorePrivateExtras>(calendarStore),
            std::make_shared<SystemDateProvider>(pragueCalendar()), QStringLiteral("Others"));
    }

    std::size_t read(Date from, Date to) const {
        return QCoro::waitFor(source->events(from, to, tree().calendarIds)).size();
    }
};

// The occurrences of one VEVENT in [from, to), expanded by libical from its start.
std::size_t occurrencesIn(icalcomponent* event, icaltimetype from, icaltimetype to) {
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const icaltimetype end = icalcomponent_get_dtend(event);
    const int length = icaldurationtype_as_int(icaltime_subtract(end, start));
    const auto overlaps = [&](icaltimetype begin) {
        icaltimetype finish = begin;
        icaltime_adjust(&finish, 0, 0, 0, length);
        return icaltime_compare(begin, to) < 0 && icaltime_compare(finish, from) > 0;
    };
    icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
    if (!rule)
        return overlaps(start) ? 1u : 0u;
    std::size_t count = 0;
    icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), start);
    for (icaltimetype next = icalrecur_iterator_next(iterator);
         !icaltime_is_null_time(next) && icaltime_compare(next, to) < 0;
         next = icalrecur_iterator_next(iterator))
        count += overlaps(next) ? 1u : 0u;
    icalrecur_iterator_free(iterator);
    return count;
}

// The floor: every file read and parsed once, the month expanded, on one thread.
void libicalFloor(benchmark::State& state) {
    tree();
    // Wall times of the month; the files' times are in the same zone.
    const icaltimetype from = icaltime_from_string("20260301T000000");
    const icaltimetype to = icaltime_from_string("20260401T000000");
    std::size_t count = 0;
    for (auto _ : state) {
        count = 0;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(tree().root.toStdString())) {
            if (entry.path().extension() != ".ics")
                continue;
            QFile input(QString::fromStdString(entry.path().string()));
            if (!input.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = input.readAll();
            icalcomponent* calendar = icalparser_parse_string(text.constData());
            for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
                 event; event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
                if (!icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                    count += occurrencesIn(event, from, to);
            icalcomponent_free(calendar);
        }
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(libicalFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole start on a store never seen: the folders scanned, every file parsed (in parallel)
// by the first read, the index written.
void firstReadOfANewStore(benchmark::State& state) {
    tree();
    std::size_t count = 0;
    for (auto _ : state) {
        QFile::remove(tree().indexPath);
        const BenchSource bench;
        count = bench.read(wall(2026, 3, 1), wall(2026, 4, 1));
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(firstReadOfANewStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// A later start: the index the previous one left lets the read skip the files whose span
// cannot meet the month.
void laterStartWithTheIndex(benchmark::State& state) {
    tree();
    QFile::remove(tree().indexPath);
    BenchSource().read(wall(2026, 3, 1), wall(2026, 4, 1));
    std::size_t count = 0;
    for (auto _ : state) {
        const BenchSource bench;
        count = bench.read(wall(2026, 3, 1), wall(2026, 4, 1));
    }
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(laterStartWithTheIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

void warmRead(benchmark::State& state, Date from, Date to) {
    const BenchSource bench;
    std::size_t count = bench.read(from, to);
    for (auto _ : state)
        count = bench.read(from, to);
    state.counters["occurrences"] = static_cast<double>(count);
}

void warmMonthRead(benchmark::State& state) {
    warmRead(state, wall(2026, 3, 1), wall(2026, 4, 1));
}
BENCHMARK(warmMonthRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void warmYearRead(benchmark::State& state) {
    warmRead(state, wall(2026, 1, 1), wall(2027, 1, 1));
}
BENCHMARK(warmYearRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The store's share of a warm read: the occurrences without their mapping into the agenda.
void warmMonthReadOfTheStoreAlone(benchmark::State& state) {
    const BenchSource bench;
    std::vector<QString> ids(tree().calendarIds.begin(), tree().calendarIds.end());
    std::size_t count = bench.read(wall(2026, 3, 1), wall(2026, 4, 1));
    for (auto _ : state)
        count = bench.calendarStore->events(wall(2026, 3, 1), wall(2026, 4, 1), ids).size();
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(warmMonthReadOfTheStoreAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same read on the calling thread, without the hand-off to a worker and back.
void warmMonthReadWithoutWorker(benchmark::State& state) {
    const BenchSource bench;
    const EventKitReader reader(bench.calendarStore, std::make_shared<LocalStorePrivateExtras>(bench.calendarStore),
                                std::make_shared<SystemDateProvider>(pragueCalendar()), QStringLiteral("Others"),
                                [store = bench.calendarStore](store::EntityType type) {
                                    return store->authorizationStatus(type);
                                });
    std::size_t count = reader.events(wall(2026, 3, 1), wall(2026, 4, 1), tree().calendarIds).size();
    for (auto _ : state)
        count = reader.events(wall(2026, 3, 1), wall(2026, 4, 1), tree().calendarIds).size();
    state.counters["occurrences"] = static_cast<double>(count);
}
BENCHMARK(warmMonthReadWithoutWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// One file changed by another program before each read: the store hears of it, and only that
// file is parsed again.
void monthReadAfterOneChange(benchmark::State& state) {
    const BenchSource bench;
    bench.read(wall(2026, 3, 1), wall(2026, 4, 1));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QEventLoop loop;
        const auto connection = QObject::connect(
            bench.calendarStore.get(), &store::CalendarStore::changed, &loop, &QEventLoop::quit);
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        QByteArray contents = eventFile(0);
        const QByteArray summary = QByteArray("SUMMARY:Event 0 v") + QByteArray::number(++round);
        contents.replace(QByteArrayLiteral("SUMMARY:Event 0"), summary);
        writeFile(tree().firstFile(), contents);
        loop.exec();
        QObject::disconnect(connection);
        state.ResumeTiming();
        benchmark::DoNotOptimize(bench.read(wall(2026, 3, 1), wall(2026, 4, 1)));
    }
}
BENCHMARK(monthReadAfterOneChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// `--write-store FOLDER` writes the store's calendars there and ends, for the whole-program
// benchmark; otherwise the benchmarks run.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--write-store") == 0) {
        writeStore(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
