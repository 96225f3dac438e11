/*
 * Drives a real year view over the fixture's fake calendar service and checks its layout, day
 * summaries, tooltips, clicks, painted letters and accessible buttons. The first call of view()
 * loads the model and shows the widget, and later calls return that same widget. Events and
 * calendars therefore have to be in the service before that call, while search text, mode and
 * first weekday can change afterwards to test how the live view follows. Rectangles are asked for
 * again after each such change, because the old ones describe the old layout.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/OrvoKit/AccessibleTree.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaYearView.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

using orvo::app::AgendaMode;
using orvo::app::AgendaYearView;
using orvo::core::EventModel;
using orvo::platform::Date;
using orvo::test::AccessibleText;
using orvo::test::AgendaModelFixture;
using orvo::test::accessibleTexts;
using orvo::test::findAccessible;
using orvo::test::pressAccessible;
using orvo::test::agendaCalendarModel;
using orvo::test::agendaEvent;

namespace {

struct YearFixture : AgendaModelFixture {
    YearFixture() { model().setMode(AgendaMode::year); }
    // The reference points into the service's entries, so use it at once: adding another event may
    // invalidate it.
    EventModel& add(const QString& title, Date start, Date end, const orvo::core::CalendarModel& calendar) {
        service->entries.push_back(agendaEvent(title, title, start, end, calendar));
        return service->entries.back();
    }
    // The size counts on the first call only; later calls ignore it and return the view as it
    // stands.
    AgendaYearView& view(QSize size = {1000, 700}) {
        if (!view_) {
            model().load(false);
            view_ = std::make_unique<AgendaYearView>(model());
            view_->resize(size);
            view_->show();
            // Lets the show and resize events take effect before a test reads any geometry.
            QApplication::processEvents();
        }
        return *view_;
    }
    // Takes a point in content coordinates, as dayRect and monthNameRect give them, and turns it
    // into a viewport point by taking off the scroll offset: content y 900 with the bar at 300 is
    // clicked at y 600.
    void click(QPoint contentPoint) {
        QWidget* viewport = view().viewport();
        const QPoint at = contentPoint - QPoint(0, view().verticalScrollBar()->value());
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        // sendEvent delivers before it returns, so the model's new mode and anchor can be read
        // right after click().
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &release);
    }

    // A member rather than a local of the constructor, so that English stays in force for each
    // text a test asks for later.
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};

private:
    // Belongs to the derived struct, so it is destroyed before the base whose model it was built
    // on.
    std::unique_ptr<AgendaYearView> view_;
};

// Parses the tooltip as rich text and returns what a reader would see: tags vanish, escaped
// characters come back as themselves and paragraphs end in newlines.
QString visibleText(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace

TEST(AgendaYearView, MonthsPerRowFollowTheWidthAndMonthsFillTheHeightDownToTheirMinimum) {
    struct Case {
        int width;
        int height;
        int columns;
        int monthHeight;
    };
    // Widths sit on either side of the steps at 540 and 860. The twelve months make 12 / columns
    // rows, and a month gets the height less 32 and less 18 for each row after the first, divided
    // by the rows: three columns at 1400 give (1400 - 32 - 54) / 4 = 328. At 400 high, four
    // columns would give 332 / 3 = 110, so the minimum of 168 holds instead.
    const Case cases[] = {
        {539, 1400, 2, (1400 - 32 - 18 * 5) / 6}, {540, 1400, 3, (1400 - 32 - 18 * 3) / 4},
        {859, 1400, 3, (1400 - 32 - 18 * 3) / 4}, {860, 1400, 4, (1400 - 32 - 18 * 2) / 3},
        {860, 400, 4, 168},
    };
    for (const Case& c : cases) {
        YearFixture f;
        auto& view = f.view({c.width, c.height});
        // The widths are the viewport's own, without a scroll bar beside it.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(c.width, c.height);
        QApplication::processEvents();
        ASSERT_EQ(view.viewport()->width(), c.width);
        EXPECT_EQ(view.columns(), c.columns) << c.width;
        EXPECT_EQ(view.monthHeight(), c.monthHeight) << c.width << "x" << c.height;
    }
}

TEST(AgendaYearView, ADaySummarisesItsCountedEventsInItsThreeBusiestCalendars) {
    YearFixture f;
    const auto a = agendaCalendarModel("a", "A");
    const auto b = agendaCalendarModel("b", "B");
    const auto c = agendaCalendarModel("c", "C");
    const auto d = agendaCalendarModel("d", "D");
    f.service->calendarList = {a, b, c, d};
    const Date day = f.at(2026, 5, 4);
    int hour = 8;
    // Gives one-hour events E8 to E14: d at 8, b at 9 and 10, c at 11 to 13, a at 14. That makes c
    // 3, b 2 and d and a 1 each. The last of the three places goes to d, whose event is the
    // earlier one, although a stands first in the calendar list. The hour advances only after the
    // event has used it.
    for (const auto* calendar : {&d, &b, &b, &c, &c, &c, &a})
        f.add(QStringLiteral("E%1").arg(hour), f.at(2026, 5, 4, hour, 0), f.at(2026, 5, 4, hour + 1, 0), *calendar), ++hour;
    // Declined events do not count: May 4 stays at seven, and May 5, which has nothing else, gets
    // no summary at all.
    f.add(QStringLiteral("Declined"), f.at(2026, 5, 4, 20), f.at(2026, 5, 4, 21), a).type =
        orvo::core::EventType::event(orvo::core::EventStatus::declined);
    f.add(QStringLiteral("Only declined"), f.at(2026, 5, 5, 20), f.at(2026, 5, 5, 21), a).type =
        orvo::core::EventType::event(orvo::core::EventStatus::declined);
    auto& view = f.view();
    const auto* facts = view.day(day);
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->count, 7U);
    ASSERT_EQ(facts->calendars.size(), 3U);
    EXPECT_EQ(facts->calendars[0].id, QStringLiteral("c"));
    EXPECT_EQ(facts->calendars[1].id, QStringLiteral("b"));
    EXPECT_EQ(facts->calendars[2].id, QStringLiteral("d"));
    EXPECT_EQ(view.day(f.at(2026, 5, 5)), nullptr);
    // The first three titles are listed and the others become a number, 7 - 3 = 4.
    EXPECT_EQ(visibleText(view.tooltipHtml(day)),
              QStringLiteral("Monday, May 4 \u00B7 7 events\n\u2022 E8\n\u2022 E9\n\u2022 E10\n+4 more"));
    // A day without a summary still has a tooltip, so tooltipHtml must cope where day() returns
    // null.
    EXPECT_EQ(visibleText(view.tooltipHtml(f.at(2026, 5, 5))), QStringLiteral("Tuesday, May 5\nNo events"));

    // The search narrows the view that is already shown. The day is looked up afresh because the
    // earlier pointer need not survive the change.
    f.model().setSearchText(QStringLiteral("E1"));
    ASSERT_NE(view.day(day), nullptr);
    EXPECT_EQ(view.day(day)->count, 5U);  // E10 to E14 hold "e1"; E8 and E9 do not
}

TEST(AgendaYearView, TooltipsShowMarkupInTitlesAsTyped) {
    YearFixture f;
    // The title mixes a closed tag, an ampersand and a tag left open. Since visibleText parses the
    // tooltip as HTML, the title comes back whole only if it was escaped on the way in.
    f.add(QStringLiteral("<b>x</b> & <i>y"), f.at(2026, 3, 11, 12), f.at(2026, 3, 11, 13), *f.work);
    auto& view = f.view();
    EXPECT_EQ(visibleText(view.tooltipHtml(f.at(2026, 3, 11))),
              QStringLiteral("Wednesday, March 11 \u00B7 1 event\n\u2022 <b>x</b> & <i>y"));
}

TEST(AgendaYearView, ADayOpensInDayModeAndAMonthNameInMonthMode) {
    YearFixture f;
    // The anchor starts in June of a leap year, so each click has to move the date as well as the
    // mode, and February 29 exists to be clicked.
    f.model().setAnchor(f.at(2028, 6, 1));
    auto& view = f.view();
    f.click(view.dayRect(f.at(2028, 2, 29)).center());
    EXPECT_EQ(f.model().mode(), AgendaMode::day);
    EXPECT_EQ(f.model().anchor(), f.at(2028, 2, 29));

    // The first click left the model in day mode; the year has to be back before the next one.
    f.model().setMode(AgendaMode::year);
    // Months are counted from zero here, so 2 is March, and opening it anchors on the first of
    // that month.
    f.click(view.monthNameRect(2).center());
    EXPECT_EQ(f.model().mode(), AgendaMode::month);
    EXPECT_EQ(f.model().anchor(), f.at(2028, 3, 1));
}

TEST(AgendaYearView, ANewFirstWeekdayMovesTheDaysToTheirNewColumns) {
    YearFixture f;
    auto& view = f.view();
    // 1 March 2026 is a Sunday: the last column when weeks start on Monday, the first when
    // they start on Sunday.
    const Date sunday = f.at(2026, 3, 1);
    const int mondayFirst = view.dayRect(sunday).left();
    // The last argument is the first weekday, 1 for Sunday. The view already exists, so it has to
    // pick up the new calendar by itself.
    f.dates->setCalendar(orvo::test::agendaCalendar("en_US", "Europe/Prague", 1));
    const int sundayFirst = view.dayRect(sunday).left();
    EXPECT_LT(sundayFirst, mondayFirst);
    // Hit testing must agree with the moved rectangle, or a click would open another day.
    EXPECT_EQ(view.dayAt(view.dayRect(sunday).center()), sunday);
}

// The Czech weekday letters keep their marks: Thursday's "Č" rises above Friday's "P".
TEST(AgendaYearView, TheWeekdayLettersKeepTheirMarks) {
    YearFixture f;
    f.dates->setCalendar(orvo::test::agendaCalendar("cs_CZ", "Europe/Prague", 2));
    auto& view = f.view();
    const QImage shot = view.viewport()->grab().toImage();
    QDir().mkpath(QStringLiteral(ORVO_AGENDA_TEST_OUTPUT_DIR));
    shot.save(QStringLiteral(ORVO_AGENDA_TEST_OUTPUT_DIR "/year-cs_CZ.png"));
    // March 2026: Monday the 2nd heads the first column, Thursday the 5th the fourth.
    const QRect thursday = view.dayRect(f.at(2026, 3, 5));
    const QRect friday = view.dayRect(f.at(2026, 3, 6));
    // March 1 is a Sunday, so the 2nd lies in the second row of days and this band reaches below
    // the weekday letters. The scan still meets the letters first, because it goes downwards.
    const int headerBottom = view.dayRect(f.at(2026, 3, 2)).top();
    const int headerTop = view.monthNameRect(2).bottom();
    // Returns the first image row, in device pixels, where the column differs from the background
    // sampled at its left edge. Widget coordinates are multiplied by the pixel ratio because the
    // grabbed image may be denser than the widget. A column without ink gives the bottom of the
    // band, so a missing letter cannot pass for a high one.
    const auto inkTop = [&](const QRect& column) {
        const double ratio = shot.devicePixelRatio();
        const QColor background = shot.pixelColor(QPoint(column.left(), headerTop) * ratio);
        for (int y = static_cast<int>(headerTop * ratio); y < headerBottom * ratio; ++y)
            for (int x = static_cast<int>(column.left() * ratio); x < column.right() * ratio; ++x)
                if (shot.pixelColor(x, y) != background)
                    return y;
        return static_cast<int>(headerBottom * ratio);
    };
    // With the 1 added, Thursday's ink has to start at least two device pixels above Friday's; a
    // single pixel of difference is not enough.
    EXPECT_LT(inkTop(thursday) + 1, inkTop(friday)) << "the caron of Č";
}

TEST(AgendaYearView, MonthNamesAndDaysAreReadAsTheirTooltipsAndPressedAsClicks) {
    YearFixture f; // the year 2026
    f.add(QStringLiteral("Standup"), f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10), *f.work);
    f.add(QStringLiteral("Review"), f.at(2026, 3, 11, 14), f.at(2026, 3, 11, 15), *f.work);
    auto& view = f.view();
    const auto buttons = accessibleTexts(&view, {QAccessible::Button});
    // Twelve month names and the 365 days of 2026: each day is offered once.
    ASSERT_EQ(buttons.size(), 12U + 365U);
    // The tooltip's first line becomes the button's name and the rest its description, which for a
    // month name says what pressing it does.
    const AccessibleText expected[] = {
        {QAccessible::Button, QStringLiteral("January"), QStringLiteral("Open in Month view")},
        {QAccessible::Button, QStringLiteral("Thursday, January 1"), QStringLiteral("No events")},
        {QAccessible::Button, QStringLiteral("Wednesday, March 11 \u00B7 2 events"),
         QStringLiteral("\u2022 Standup\n\u2022 Review")},
        {QAccessible::Button, QStringLiteral("Thursday, December 31"), QStringLiteral("No events")},
    };
    for (const AccessibleText& text : expected)
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), text), buttons.end()) << text;
    EXPECT_EQ(buttons.front(), expected[0]);

    // Pressing goes through the accessibility interface rather than the mouse, and must leave the
    // same mode and anchor as a click.
    EXPECT_TRUE(pressAccessible(
        findAccessible(&view, QAccessible::Button, QStringLiteral("Thursday, March 12"))));
    EXPECT_EQ(f.model().mode(), AgendaMode::day);
    EXPECT_EQ(f.model().anchor(), f.at(2026, 3, 12));
    f.model().setMode(AgendaMode::year);
    EXPECT_TRUE(
        pressAccessible(findAccessible(&view, QAccessible::Button, QStringLiteral("April"))));
    EXPECT_EQ(f.model().mode(), AgendaMode::month);
    EXPECT_EQ(f.model().anchor(), f.at(2026, 4, 1));
}
