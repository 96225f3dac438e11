// The event details must open within a frame for an ordinary event, and a large invitation
// (300 participants, 64 KiB of HTML notes) must build its model and view within 50 ms.
#include "Tivani/EventDetails/EventDetailsViewController.h"
#include "Tivani/EventDetails/EventDetailsViewModel.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"

#include "platform/rx/MainThreadScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeWorkspace.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace orvo;
namespace rx = platform::rx;

constexpr double start = 1'772'445'600; // a Monday 10:00 UTC

// Serves both sizes of event: largeInvitation starts from this one and replaces only its notes and
// participants, so a difference between the timings comes from those two fields.
core::EventModel ordinaryEvent() {
    core::EventModel event;
    event.id = QStringLiteral("bench-1");
    event.title = QStringLiteral("Design review");
    event.start = platform::Date::fromSecondsSince1970(start);
    event.end = platform::Date::fromSecondsSince1970(start + 3600);
    event.type = core::EventType::event(core::EventStatus::accepted);
    event.location = QStringLiteral("Room 4");
    event.notes = QStringLiteral("Bring the sketches.\nhttps://example.com/board");
    event.calendar.id = QStringLiteral("cal");
    event.calendar.allowsContentModifications = true;
    event.participants = {{QStringLiteral("Ana"), core::EventStatus::accepted, true, false, {}},
                          {QStringLiteral("Rui"), core::EventStatus::pending, false, true, {}}};
    return event;
}

// Appends numbered copies of one block until the text holds at least 65,536 UTF-16 units, so it
// overshoots by less than one block. The single arg call fills all three %1 places, which gives
// each block its own two links.
QString largeHtml() {
    QString html;
    int item = 0;
    while (html.size() < 64 * 1024) {
        html += QStringLiteral("<p><b>Topic %1</b> see <a href='https://example.com/%1'>notes</a>"
                               " and <https://example.com/raw/%1></p>\n<ul><li>point</li>"
                               "<li>another point</li></ul><br> <br><br><br>")
                    .arg(item++);
    }
    return html;
}

core::EventModel largeInvitation() {
    core::EventModel event = ordinaryEvent();
    event.notes = largeHtml();
    // The meeting link comes after all the HTML, so a search from the front passes the whole text
    // before it meets the link.
    event.notes->append(QStringLiteral("\nhttps://teams.microsoft.com/l/meetup-join/19%3Am/0"));
    event.participants.clear();
    for (int index = 0; index < 300; ++index) {
        // The status cycles through the values 0 to 4, 60 participants each. As in the ordinary
        // event, each of the two flags is true for exactly one participant, here index 0 and index
        // 7.
        event.participants.push_back({QStringLiteral("Participant %1").arg(index),
                                      static_cast<core::EventStatus>(index % 5), index == 0,
                                      index == 7, QStringLiteral("p%1@example.com").arg(index)});
    }
    return event;
}

// Owns what the models work with. The fakes, settings and preferences are handed over by address
// or reference, so a Services object must outlive the models and views made from it.
struct Services {
    // The clock stands at 09:50 UTC, ten minutes before the event starts, so the run does not
    // depend on the real time.
    std::shared_ptr<test::FixedDateProvider> dates = std::make_shared<test::FixedDateProvider>(
        platform::Calendar(), platform::Date::fromSecondsSince1970(start - 600));
    test::FakeCalendarService calendarService;
    test::FakeWorkspace workspace;
    // Must stay declared before settings, whose initializer takes it; members are built in
    // declaration order.
    app::LocalStorageProvider preferences{std::make_shared<platform::InMemoryUserDefaults>()};
    orvo::test::TestSettingsViewModel settings{preferences};

    std::shared_ptr<app::EventDetailsViewModel> model(const core::EventModel& event) {
        app::EventDetailsServices services;
        services.actions.dateProvider = dates;
        services.actions.calendarService = &calendarService;
        services.actions.workspace = &workspace;
        return app::EventDetailsViewModel::make(app::EventDetailsSource::calendar, event, services,
                                                settings, &preferences, rx::Observer<bool>::dummy(),
                                                rx::Observer<app::ContextCallbackAction>::dummy(),
                                                rx::MainThreadScheduler::instance());
    }
};

// Times building the model, building the view and showing it, with the events that this posts. The
// services are made once, outside the loop, and outlive each view.
void openDetails(benchmark::State& state, const core::EventModel& event) {
    Services services;
    for (auto _ : state) {
        auto view = std::make_unique<app::EventDetailsViewController>(services.model(event));
        view->show();
        QApplication::processEvents();
        // Tearing the view down and handling the events this leaves behind stay off the clock;
        // otherwise the next pass would pay for them.
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_OrdinaryEventDetailsShown(benchmark::State& state) {
    openDetails(state, ordinaryEvent());
}
BENCHMARK(BM_OrdinaryEventDetailsShown)->Unit(benchmark::kMillisecond);

void BM_LargeInvitationDetailsShown(benchmark::State& state) {
    openDetails(state, largeInvitation());
}
BENCHMARK(BM_LargeInvitationDetailsShown)->Unit(benchmark::kMillisecond);

// Leaves out the view and the event loop, so set beside BM_LargeInvitationDetailsShown it tells
// the model's cost from the view's. Releasing each model is timed too, since the temporary dies
// within the loop.
void BM_LargeInvitationModelOnly(benchmark::State& state) {
    Services services;
    const core::EventModel event = largeInvitation();
    for (auto _ : state)
        benchmark::DoNotOptimize(services.model(event));
}
BENCHMARK(BM_LargeInvitationModelOnly)->Unit(benchmark::kMillisecond);

} // namespace
