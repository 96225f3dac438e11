// A planning pass runs every five minutes and after changes on the main thread; over a busy
// day of 500 meetings it must stay far below a frame. The centre answers at once, so the
// figures are the pass's own work: planning (link search, hashing) and the comparison with
// what is pending.
#include "Tivani/MeetingNotifications/MeetingNotification.h"
#include "Tivani/MeetingNotifications/MeetingNotificationScheduler.h"
#include "tests/Tivani/MeetingNotifications/FakeMeetingNotificationCenter.h"
#include "tests/Tivani/MeetingNotifications/MeetingEvents.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

using namespace orvo;

namespace {

const platform::Date now = platform::Date::fromSecondsSince1970(1'800'000'000);

// `everyNth` meeting carries its link in its notes, the way invitations usually do; the
// others in their link field.
std::vector<core::EventModel> meetings(int count, int everyNth = 2) {
    std::vector<core::EventModel> events;
    for (int index = 0; index < count; ++index) {
        core::EventModel event = test::teamsMeeting(QStringLiteral("ms:meeting-%1").arg(index),
                                                    now.addingSeconds(120 + index * 150));
        if (everyNth > 0 && index % everyNth == 0) {
            event.url.reset();
            event.notes = QStringLiteral("Join the meeting\n") + test::kTeamsLink.toString() +
                          QStringLiteral("\nMeeting ID: 123");
        }
        events.push_back(event);
    }
    return events;
}

// Argument: every how many meetings one has its link in the notes (0: none).
void planOf500(benchmark::State& state) {
    const auto events = meetings(500, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(app::MeetingNotification::plan(events, now, 86'400));
}
BENCHMARK(planOf500)->Arg(0)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

void passOf500Unchanged(benchmark::State& state) {
    const auto events = meetings(500);
    test::FakeMeetingNotificationCenter center;
    app::MeetingNotificationScheduler scheduler(
        center, [] { return now; }, [] { return platform::Calendar::current(); },
        [] { return true; });
    scheduler.reschedule(events, {});
    for (auto _ : state)
        scheduler.reschedule(events, {});
}
BENCHMARK(passOf500Unchanged)->Unit(benchmark::kMillisecond);

void passOf500AllNew(benchmark::State& state) {
    const auto events = meetings(500);
    for (auto _ : state) {
        test::FakeMeetingNotificationCenter center;
        app::MeetingNotificationScheduler scheduler(
            center, [] { return now; }, [] { return platform::Calendar::current(); },
            [] { return true; });
        scheduler.reschedule(events, {});
        benchmark::DoNotOptimize(center.pending.size());
    }
}
BENCHMARK(passOf500AllNew)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
