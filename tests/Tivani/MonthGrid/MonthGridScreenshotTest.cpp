// Draws the month grid offscreen, in the light and the dark appearance, and writes what it
// draws as PNG files for a person to look at.
#include "Tivani/MonthGrid/CalendarView.h"

#include "tests/Tivani/MonthGrid/MonthGridFixture.h"
#include "tests/support/Screenshot.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::app;
using namespace orvo::test;
using orvo::core::CalendarColor;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::platform::Date;
namespace rx = orvo::platform::rx;

namespace {

// One parameter of the suite. The name ends up in both the test's name and the picture's, so it
// must be unique and made of characters that a test name accepts.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

const Appearance appearances[] = {{"light", OrvoColorScheme::light},
                                  {"dark", OrvoColorScheme::dark}};

// The environment variable takes precedence and gets a MonthGrid subfolder; without it the path
// set at build time is used as it is. The folder is created along with its missing parents.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_MONTHGRID_TEST_OUTPUT_DIR)
                          : path + QStringLiteral("/MonthGrid");
    QDir directory(path);
    directory.mkpath(QStringLiteral("."));
    return directory;
}

// The test framework builds a new object for each test and appearance, so entries and preferences
// set by one don't reach the next.
class MonthGridScreenshots : public ::testing::TestWithParam<Appearance>, public MonthGridFixture {
protected:
    void SetUp() override {
        // The appearance is shared by the whole process, so it is forced before any widget exists
        // and released in TearDown, or later tests would inherit it.
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    void TearDown() override {
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }

    // `hovered` arrives after the model starts, as the pointer does.
    void save(const char* screen, std::optional<Date> hovered = std::nullopt) {
        // The model is built here, so a test sets its entries, preferences and clock before it
        // calls save().
        start();
        if (hovered)
            hover.onNext(hovered);
        // Ownership moves to the view's shared pointer and leaves the fixture's viewModel null, so
        // nothing may use that member after this line.
        auto shared = std::shared_ptr<CalendarViewModel>(std::move(viewModel));
        auto frame = std::make_unique<QWidget>();
        frame->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(14, 12, 14, 14);
        // The layout makes the frame the view's parent, which then deletes it. The dummy observers
        // drop what the view reports, as the picture needs no reactions.
        layout->addWidget(new CalendarView(shared, rx::Observer<std::optional<Date>>::dummy(),
                                           rx::Observer<Date>::dummy(),
                                           rx::Observer<Date>::dummy()));
        // The appearance goes into the name, as in month-grid-busy-dark, so the two runs don't
        // overwrite each other.
        saveScreenshot(frame.get(), outputDirectory(),
                       QString::fromLatin1(screen) + u'-' + QString::fromLatin1(GetParam().name));
    }

    void addBusyMonth() {
        const CalendarColor colors[] = {CalendarColor::systemRed, CalendarColor::systemGreen,
                                        CalendarColor::systemBlue, CalendarColor::systemOrange,
                                        CalendarColor::systemPurple};
        QStringList ids;
        for (int c = 0; c < 5; ++c) {
            const auto calendar =
                calendarModel(QStringLiteral("c%1").arg(c), QString::number(c), colors[c]);
            ids.append(calendar.id);
            // The test below compares a remainder with a limit that falls as day % 5 grows. On day
            // 1 the limit is 9 and the remainders are 7, 10, 2, 5 and 8, so only calendar 1 gets
            // an event. On day 4 the limit is 3 and only calendar 2 is left out. On multiples of
            // five the limit is 11, which no remainder reaches, so those days stay empty.
            for (int day = 1; day <= 31; ++day) {
                // Every day one to five calendars: dots on most days, a bar on some.
                if ((day * 7 + c * 3) % 11 < 11 - (day % 5) * 2)
                    continue;
                // One start hour per calendar, from 9 to 13, keeps the half-hour events of a day
                // from overlapping.
                const Date start = utcDay(2026, 1, static_cast<unsigned>(day), 9 + c);
                service->entries.push_back(event(QStringLiteral("e%1-%2").arg(c).arg(day), start,
                                                 start.addingSeconds(1800), calendar));
            }
        }
        // Replaces the fixture's initial list, which has none of the ids c0 to c4.
        enabled.onNext(ids);
    }
};

TEST_P(MonthGridScreenshots, BusyMonthWithWeekNumbersOutlineAndBands) {
    addBusyMonth();
    preferences.showWeekNumbers.set(true);
    preferences.highlightedWeekdays.set({0, 6});
    // The clock stays on 15 January, the chosen date is the 22nd and the pointer is on the 27th,
    // so the three states land on different cells.
    date.onNext(utcDay(2026, 1, 22, 9));
    save("month-grid-busy", utcDay(2026, 1, 27));
}

TEST_P(MonthGridScreenshots, LunarCalendarWithAHoliday) {
    const auto holidays = calendarModel(QStringLiteral("holidays"), QStringLiteral("节假日"),
                                        CalendarColor::systemRed);
    // The end is the midnight after the day, so the festival covers 17 February alone.
    auto festival =
        event(QStringLiteral("春节"), utcDay(2026, 2, 17), utcDay(2026, 2, 18), holidays);
    festival.isAllDay = true;
    festival.title = QStringLiteral("春节");
    auto workday = event(QStringLiteral("班"), utcDay(2026, 2, 28), utcDay(2026, 3, 1), holidays);
    workday.isAllDay = true;
    // A make-up working day in the same holiday calendar, to show beside the festival how such a
    // title is drawn.
    workday.title = QStringLiteral("春节调休 (班)");
    service->entries = {
        festival, workday,
        event(QStringLiteral("meeting"), utcDay(2026, 2, 10, 9), utcDay(2026, 2, 10, 10))};
    // Has to match the id of the calendar above, which is also in the fixture's enabled list.
    preferences.holidayCalendars.set({QStringLiteral("holidays")});
    preferences.showLunarCalendar.set(true);
    preferences.showWeekNumbers.set(true);
    // Clock and date both move to February, two days apart, so that today and the chosen day can
    // be told apart in the month that holds the festival.
    dates->setNow(utcDay(2026, 2, 10, 12));
    date.onNext(utcDay(2026, 2, 12, 9));
    save("month-grid-lunar");
}

// Runs each test once per appearance and uses its name as the suffix, so a failure reads light or
// dark instead of an index.
INSTANTIATE_TEST_SUITE_P(Appearances, MonthGridScreenshots, ::testing::ValuesIn(appearances),
                         [](const auto& appearance) { return std::string(appearance.param.name); });

} // namespace
