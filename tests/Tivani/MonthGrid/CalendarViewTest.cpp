/*
 * Checks the widgets of the month grid: their size and number, what they repaint, how mouse and
 * accessibility input becomes clicks, and the shapes drawn behind the days. CalendarViewTest puts
 * a real CalendarView on the model from MonthGridFixture and records the reported hovers, clicks
 * and double clicks. Events are sent to the widgets directly and the time for double clicks comes
 * from a field, so nothing waits on real input. The shape functions are also tested alone, with
 * plain rectangles.
 */
#include "Tivani/MonthGrid/CalendarView.h"
#include "Tivani/MonthGrid/WeekNumberCellView.h"

#include "tests/OrvoKit/AccessibleTree.h"
#include "tests/Tivani/MonthGrid/MonthGridFixture.h"
#include "tests/support/TestEnvironment.h"

#include "platform/rx/PublishSubject.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace orvo::app;
using namespace orvo::test;
using orvo::platform::Date;
using orvo::test::AccessibleText;
using orvo::test::pressAccessible;
namespace rx = orvo::platform::rx;

namespace {

// The grid's view over the model fixture, with the clicks, double clicks and hovers it reports.
class CalendarViewTest : public ::testing::Test, public MonthGridFixture {
protected:
    // Starts the model, moves it out of the fixture into shared ownership and shows the view on
    // it. After this call the model is reached through shared, as viewModel has been moved from.
    // Preferences and events meant for the first build must be set before.
    CalendarView& makeView() {
        start();
        shared = std::shared_ptr<CalendarViewModel>(std::move(viewModel));
        view = std::make_unique<CalendarView>(
            shared,
            rx::Observer<std::optional<Date>>::make([this](const auto& d) { hovers.push_back(d); }),
            rx::Observer<Date>::make([this](Date d) { clicks.push_back(d); }),
            rx::Observer<Date>::make([this](Date d) { doubleClicks.push_back(d); }),
            [this] { return clock; });
        view->show();
        // Lets the pending layout and paint events run, so sizes and repaint counts are settled
        // before a test reads them.
        QApplication::processEvents();
        return *view;
    }

    // Finds the cell by the date of its model and skips cells without one. A missing day throws,
    // as there is no cell to refer to. Do not keep the reference across a change of the week
    // count, which rebuilds the grid.
    CalendarCellView& dayCell(Date day) {
        for (const auto& cell : view->dayCells()) {
            if (cell->model() && cell->model()->date == day)
                return *cell;
        }
        throw std::out_of_range("no such day cell");
    }

    static void click(QWidget& widget) {
        const QPointF inside(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, inside, widget.mapToGlobal(inside),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The buttons still held are none here, since Qt reports the state after the release.
        QMouseEvent release(QEvent::MouseButtonRelease, inside, widget.mapToGlobal(inside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &press);
        QApplication::sendEvent(&widget, &release);
    }

    std::shared_ptr<CalendarViewModel> shared;
    std::unique_ptr<CalendarView> view;
    double clock = 100;
    std::vector<std::optional<Date>> hovers;
    std::vector<Date> clicks;
    std::vector<Date> doubleClicks;
};

TEST_F(CalendarViewTest, GridHasAColumnOfWeekNumbersThatHidesWhenOff) {
    preferences.showWeekNumbers.set(true);
    auto& grid = makeView();
    EXPECT_EQ(grid.dayCells().size(), 42u);
    EXPECT_FALSE(grid.isWeekNumberColumnHidden());
    const auto numbers = grid.findChildren<WeekNumberCellView*>();
    ASSERT_EQ(numbers.size(), 6);
    EXPECT_EQ(numbers.front()->text(), QStringLiteral("1"));
    // The column of 21.25 is rounded to 21 pixels, so the grid is 21 + 175 = 196 wide. The height
    // is one header row and six weeks.
    EXPECT_EQ(grid.width(), qRound(0.85 * 25) + 7 * 25);
    EXPECT_EQ(grid.height(), 7 * 25);

    preferences.showWeekNumbers.set(false);
    QApplication::processEvents();
    EXPECT_TRUE(grid.isWeekNumberColumnHidden());
    EXPECT_FALSE(numbers.front()->isVisible());
    EXPECT_EQ(grid.width(), 7 * 25);
}

TEST_F(CalendarViewTest, OnlyAWeekCountChangeRebuildsTheGrid) {
    auto& grid = makeView();
    const auto first = grid.dayCells().front();
    // Another month only gives the same cells new models, so the first cell is still the same one.
    date.onNext(utcDay(2026, 3, 10));
    EXPECT_EQ(grid.dayCells().front(), first);
    preferences.weekCount.set(4);
    // The new week count passes through the model's debounce, so the grid changes only once that
    // time is over.
    scheduler->advanceBy(debounce);
    EXPECT_EQ(grid.dayCells().size(), 28u);
    EXPECT_EQ(grid.builtWeekCount(), 4);
}

TEST_F(CalendarViewTest, ASelectionChangeRepaintsOnlyTheTwoCellsConcerned) {
    auto& grid = makeView();
    std::vector<int> before;
    for (const auto& cell : grid.dayCells())
        before.push_back(cell->repaints());
    date.onNext(utcDay(2026, 1, 16, 9));
    QApplication::processEvents();
    int repainted = 0;
    for (std::size_t k = 0; k < grid.dayCells().size(); ++k)
        repainted += grid.dayCells()[k]->repaints() != before[k] ? 1 : 0;
    // The cell that loses the selection and the one that gains it. Comparing models is what keeps
    // the others from being painted again.
    EXPECT_EQ(repainted, 2);
}

// Up to three colours are drawn as dots and four as one bar. A dot is 3 wide times the text
// scaling of 1.5, so 4.5, and the bar is as wide as four dots, 18.
TEST_F(CalendarViewTest, ThreeColoursAreDotsAndFourABar) {
    preferences.calendarTextScaling.set(1.5);
    const auto day = utcDay(2026, 1, 20, 9);
    const orvo::core::CalendarColor colors[] = {
        orvo::core::CalendarColor::systemRed, orvo::core::CalendarColor::systemGreen,
        orvo::core::CalendarColor::systemBlue, orvo::core::CalendarColor::systemOrange};
    for (int k = 0; k < 4; ++k)
        service->entries.push_back(
            event(QString::number(k), day, day.addingSeconds(600),
                  calendarModel(QStringLiteral("c%1").arg(k), QString::number(k), colors[k])));
    // The next day gets events from only three of the four calendars.
    for (int k = 0; k < 3; ++k)
        service->entries.push_back(
            event(QString::number(10 + k), day.addingSeconds(86400), day.addingSeconds(86400 + 600),
                  calendarModel(QStringLiteral("c%1").arg(k), QString::number(k), colors[k])));
    enabled.onNext({"c0", "c1", "c2", "c3"});
    makeView();
    const auto four = dayCell(utcDay(2026, 1, 20)).contentLayout();
    ASSERT_TRUE(four.bar);
    EXPECT_DOUBLE_EQ(four.bar->width(), 4 * 3 * 1.5);
    EXPECT_TRUE(four.dots.empty());
    const auto three = dayCell(utcDay(2026, 1, 21)).contentLayout();
    EXPECT_FALSE(three.bar);
    ASSERT_EQ(three.dots.size(), 3u);
    EXPECT_DOUBLE_EQ(three.dots.front().width(), 4.5);
    EXPECT_DOUBLE_EQ(three.borderWidth, 2.0) << "the border follows the size scaling only";
}

// A click counts as double when the previous one was on the same day and within the interval. The
// third click is close to the second, so it is a double click again and not the start of a new
// pair.
TEST_F(CalendarViewTest, ClicksWithinTheDoubleClickIntervalOnOneDayAreADoubleClick) {
    makeView();
    // Qt gives the interval in milliseconds, while the clock of the view runs in seconds.
    const double interval = QApplication::doubleClickInterval() / 1000.0;
    auto& twentieth = dayCell(utcDay(2026, 1, 20));
    click(twentieth);
    clock += interval / 2;
    click(twentieth);
    clock += interval / 2;
    click(twentieth);
    EXPECT_EQ(clicks, std::vector<Date>{utcDay(2026, 1, 20)});
    EXPECT_EQ(doubleClicks, (std::vector<Date>{utcDay(2026, 1, 20), utcDay(2026, 1, 20)}));

    clock += interval / 2;
    click(dayCell(utcDay(2026, 1, 21)));
    clock += 2 * interval;
    click(dayCell(utcDay(2026, 1, 21)));
    EXPECT_EQ(clicks.size(), 3u) << "another day, then too late: two plain clicks";
}

TEST_F(CalendarViewTest, ADayReadsAsAButtonNamedByItsDateWhosePressIsOneClick) {
    // Names and descriptions depend on the language, so it is fixed before the view is made.
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    for (int k = 0; k < 2; ++k)
        service->entries.push_back(
            event(QString::number(k), utcDay(2026, 1, 20, 9 + k), utcDay(2026, 1, 20, 10 + k)));
    service->entries.push_back(
        event(QStringLiteral("x"), utcDay(2026, 1, 21, 9), utcDay(2026, 1, 21, 10)));
    makeView();
    struct Case {
        Date day;
        const char* name;
        const char* description;
        bool selected;
    };
    // The rows cover none, one and several events, because the wording differs for each, and
    // "Today" is put before the count.
    const Case cases[] = {
        {utcDay(2026, 1, 15), "Thursday, January 15, 2026", "Today, No events", true},
        {utcDay(2026, 1, 20), "Tuesday, January 20, 2026", "2 events", false},
        {utcDay(2026, 1, 21), "Wednesday, January 21, 2026", "1 event", false},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(&dayCell(c.day));
        EXPECT_EQ((AccessibleText{cell->role(), cell->text(QAccessible::Name),
                                  cell->text(QAccessible::Description)}),
                  (AccessibleText{QAccessible::Button, QString::fromUtf8(c.name),
                                  QString::fromUtf8(c.description)}));
        EXPECT_EQ(cell->state().selected, c.selected) << c.name;
    }
    // The selection follows the model.
    date.onNext(utcDay(2026, 1, 20, 9));
    QApplication::processEvents();
    EXPECT_TRUE(
        QAccessible::queryAccessibleInterface(&dayCell(utcDay(2026, 1, 20)))->state().selected);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(&dayCell(utcDay(2026, 1, 15)))->state().selected);

    // Two presses in a row are two clicks, never a double click.
    QAccessibleInterface* twentyFirst =
        QAccessible::queryAccessibleInterface(&dayCell(utcDay(2026, 1, 21)));
    // The clock stands still between the presses; two mouse clicks like that on one day would be a
    // double click.
    EXPECT_TRUE(pressAccessible(twentyFirst));
    EXPECT_TRUE(pressAccessible(twentyFirst));
    EXPECT_EQ(clicks, (std::vector<Date>{utcDay(2026, 1, 21), utcDay(2026, 1, 21)}));
    EXPECT_TRUE(doubleClicks.empty());
}

TEST_F(CalendarViewTest, EnteringADayHoversItAndLeavingTheDaysClearsIt) {
    auto& grid = makeView();
    auto& cell = dayCell(utcDay(2026, 1, 20));
    // Drops whatever was reported while the view was being built.
    hovers.clear();
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), cell.mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(&cell, &enter);
    QEvent leave(QEvent::Leave);
    // Leaving is sent to the grid and not to the cell: the hover is cleared when the pointer
    // leaves the days as a whole.
    QApplication::sendEvent(&grid, &leave);
    EXPECT_EQ(hovers, (std::vector<std::optional<Date>>{utcDay(2026, 1, 20), std::nullopt}));
}

TEST_F(CalendarViewTest, AMonthOfFourWholeWeeksIsOneRoundedRectangle) {
    date.onNext(utcDay(2026, 2, 10)); // 1 February 2026 is a Sunday
    auto& grid = makeView();
    const QRectF bounds = grid.outline().boundingRect();
    // The outline lies one pixel outside the cells on each side and begins below the header row of
    // 25, so it is 177 wide and 102 high.
    EXPECT_DOUBLE_EQ(bounds.left(), -1);
    EXPECT_DOUBLE_EQ(bounds.top(), 25 - 1);
    EXPECT_DOUBLE_EQ(bounds.width(), 7 * 25 + 2);
    EXPECT_DOUBLE_EQ(bounds.height(), 4 * 25 + 2);
    // Four corners, each a line and a curve, and the closing move.
    EXPECT_EQ(grid.outline().elementCount(), 1 + 4 * 4);

    date.onNext(utcDay(2026, 1, 10));
    QApplication::processEvents();
    EXPECT_GT(grid.outline().elementCount(), 1 + 4 * 4) << "a month starting mid-week steps";
}

TEST_F(CalendarViewTest, HighlightedWeekendsGiveOneBandPerRunOfColumns) {
    // Gives the seven weekdays in column order, with 0 for Sunday. For a first weekday of 2,
    // column 0 is Monday, and columns 5 and 6 are Saturday and Sunday.
    const auto days = [](int firstWeekday) {
        std::vector<WeekDay> result;
        for (int position = 0; position < 7; ++position) {
            const int index = (firstWeekday + position - 1) % 7;
            result.push_back({QString(), index == 0 || index == 6, index});
        }
        return result;
    };
    const auto sundayFirst = CalendarView::bandRects(days(1), {25, 25}, 0, 6);
    ASSERT_EQ(sundayFirst.size(), 2u);
    EXPECT_EQ(sundayFirst[0], QRectF(0, 0, 25, 150));
    EXPECT_EQ(sundayFirst[1], QRectF(150, 0, 25, 150));
    // Saturday and Sunday are neighbours here, so they share one band: it starts at the offset of
    // 20 plus five columns, 145, and is two columns wide. When Sunday is first, they lie at
    // opposite ends and need two.
    const auto mondayFirst = CalendarView::bandRects(days(2), {25, 25}, 20, 6);
    ASSERT_EQ(mondayFirst.size(), 1u);
    EXPECT_EQ(mondayFirst[0], QRectF(20 + 125, 0, 50, 150));
}

TEST(CalendarViewOutline, SnapsToWholeDevicePixels) {
    // Grown by 1 on each side, the square runs from -0.7 to 26.3. With two device pixels to a unit
    // the edges may lie on halves, and moving them outward gives -1 and 26.5, a width of 27.5.
    const auto path = CalendarView::outlinePath({QRectF(0.3, 0.3, 25, 25)}, 2);
    EXPECT_EQ(path.boundingRect(), QRectF(-1, -1, 27.5, 27.5));
}

} // namespace
