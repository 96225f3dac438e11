// The event editor reads its title on every keystroke: the read runs on a worker, and what
// follows on the main thread (blanking the repeat phrase, restores and captures, the
// calendar match against every calendar, the highlights, the meeting fields, the dates)
// must stay well inside a frame. Each benchmark types two titles in turn, so that every
// cycle changes the fields; "apply" hands the model ready reads and so times the main
// thread alone, "read" times the worker's part alone.
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeCalendarService.h"

#include "Tivani/EventEditor/EventEditorViewModel.h"
#include "Tivani/EventEditor/TitleReading.h"
#include "Tivani/Settings/EventEditorSettings.h"

#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "platform/rx/ImmediateScheduler.h"
#include "platform/rx/Just.h"
#include "platform/rx/TestScheduler.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace orvo;
using platform::Calendar;
using platform::Date;

namespace {

const Calendar prague(Calendar::Identifier::gregorian, platform::Locale(QStringLiteral("en_US")),
                      *platform::TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
const Date now = Date::fromSecondsSince1970(1'797'340'800); // 2026-12-15, a Tuesday

class Settings final : public app::EventEditorSettings {
public:
    platform::rx::Observable<bool> naturalLanguageEventInputEnabled() const override {
        return platform::rx::just(true);
    }
    platform::rx::Observable<core::EventTitleParserLanguage>
    naturalLanguageEventInputLanguage() const override {
        return platform::rx::just(core::EventTitleParserLanguage::english);
    }
};

QString repeated(const QString& piece, qsizetype length) {
    QString text;
    while (text.size() + piece.size() <= length)
        text += piece;
    return text;
}

struct TitlePair {
    const char* name;
    QString first;
    QString second;
};

std::vector<TitlePair> titles() {
    const qsizetype cap = core::TitleTextLimits::maxLength;
    // A calendar name that nearly matches many of the 300 calendars, so that every one is
    // measured by edit distance.
    const QString nearName = QStringLiteral(" /Projetc 1");
    return {
        {"typical", QStringLiteral("Lunch with ana@example.com tomorrow at 1pm for 90 minutes /wrk"),
         QStringLiteral("Lunch with ana@example.com on Friday at 2pm for 1 hour /pers")},
        {"typical-repeat", QStringLiteral("Standup every weekday at 9am for 15 min #teams /Work"),
         QStringLiteral("Standup every weekday at 10am for 15 min /Work")},
        {"hostile-phrases",
         repeated(QStringLiteral("tomorrow at 1 for 2 hours with a@b.io no Aa every day 1/2 "), cap),
         repeated(QStringLiteral("friday at 3 for 4 days with c@d.io em Bb all day 3/4 "), cap)},
        {"hostile-calendar", repeated(QStringLiteral("a"), cap - nearName.size()) + nearName,
         repeated(QStringLiteral("b"), cap - nearName.size()) + nearName},
        {"hostile-addresses", repeated(QStringLiteral("with a@b "), cap),
         repeated(QStringLiteral("with c@d "), cap)},
    };
}

std::vector<core::CalendarModel> calendars() {
    std::vector<core::CalendarModel> list;
    for (int i = 0; i < 300; ++i) {
        core::CalendarModel calendar;
        calendar.id = QStringLiteral("cal-%1").arg(i);
        calendar.title = QStringLiteral("Project %1 planning").arg(i);
        calendar.account.title = QStringLiteral("Account %1").arg(i % 10);
        calendar.allowsContentModifications = true;
        list.push_back(calendar);
    }
    list[0].title = QStringLiteral("Work");
    list[1].title = QStringLiteral("Personal");
    return list;
}

struct Editor {
    std::shared_ptr<test::FakeCalendarService> service = std::make_shared<test::FakeCalendarService>();
    std::shared_ptr<platform::rx::TestScheduler> scheduler =
        std::make_shared<platform::rx::TestScheduler>(now);
    std::unique_ptr<app::EventEditorViewModel> model;

    explicit Editor(app::TitleReader reader) {
        service->calendarList = calendars();
        app::EventEditorViewModel::Dependencies d;
        d.calendarService = service;
        d.dateProvider = std::make_shared<test::FixedDateProvider>(prague, now);
        d.settings = std::make_shared<Settings>();
        d.scheduler = scheduler;
        d.titleReader = std::move(reader);
        model = std::make_unique<app::EventEditorViewModel>(now.addingSeconds(86400 * 2),
                                                            std::nullopt, std::move(d), true);
        scheduler->start();
    }
};

app::TitleReadingRequest request(const QString& title) {
    return {title, title, prague, now, core::EventTitleParserLanguage::english};
}

// The main thread's part: the reads are made beforehand and handed over ready.
void applying(benchmark::State& state, const TitlePair& pair) {
    auto reads = std::make_shared<std::map<QString, app::TitleReading>>();
    Editor editor([reads](app::TitleReadingRequest r) -> QCoro::Task<app::TitleReading> {
        auto found = reads->find(r.title);
        if (found == reads->end())
            found = reads->emplace(r.title, app::readTitle(r)).first;
        co_return found->second;
    });
    editor.model->setTitle(pair.first); // fills the cache
    editor.model->setTitle(pair.second);
    bool flip = false;
    for (auto _ : state) {
        editor.model->setTitle(flip ? pair.second : pair.first);
        flip = !flip;
    }
    state.counters["length"] = static_cast<double>(pair.first.size());
}

// The worker's part: both parsers on the title.
void reading(benchmark::State& state, const TitlePair& pair) {
    const app::TitleReadingRequest first = request(pair.first);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::readTitle(first));
    state.counters["length"] = static_cast<double>(pair.first.size());
}

const bool registered = [] {
    for (const TitlePair& pair : titles()) {
        benchmark::RegisterBenchmark((std::string("EditorTitleCycle/apply/") + pair.name).c_str(),
                                     applying, pair)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("EditorTitleCycle/read/") + pair.name).c_str(),
                                     reading, pair)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
