/*
 * Tests the day and week time grid by laying out events through the real model and comparing the
 * resulting rectangles, then by sending mouse, key and accessibility input and checking what
 * reached the model, the service, the editor or the card function. A test adds its events and then
 * calls the fixture's view(), which loads the model and shows the grid once. The expected numbers
 * rest on a gutter of 56 points, week columns of 100 and hours of 52, so 10:00 lies at 520.
 * Rectangles are in content coordinates, and the scroll offset is subtracted before a mouse event
 * goes to the viewport.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/OrvoKit/AccessibleTree.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaTimeGridView.h"
#include "Tivani/Agenda/EventBlockLook.h"
#include "Tivani/Agenda/TimeGridBody.h"
#include "Tivani/Agenda/TimeGridHeader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

using orvo::app::AgendaMode;
using orvo::app::AgendaTimeGridView;
using orvo::app::EventBlockLook;
using orvo::app::TimeGridBody;
using orvo::core::EventModel;
using orvo::platform::Date;
using orvo::test::AccessibleText;
using orvo::test::AgendaModelFixture;
using orvo::test::accessibleTexts;
using orvo::test::findAccessible;
using orvo::test::pressAccessible;
using orvo::test::agendaCalendar;
using orvo::test::agendaEvent;

namespace {

// Adds the grid itself and records of what it asked for: the dates sent to the editor and the ids
// of the events whose cards were opened.
struct GridFixture : AgendaModelFixture {
    explicit GridFixture(AgendaMode mode = AgendaMode::week, orvo::platform::Calendar calendar = agendaCalendar(),
                         std::optional<Date> start = std::nullopt)
        : AgendaModelFixture(std::move(calendar), start) {
        // This already builds the model, so tests on this fixture can no longer swap its
        // schedulers.
        model().setMode(mode);
        // Works although the model exists by now, because the model was given the router's address
        // and not a copy of it.
        editor.openEditor = [this](Date at, std::optional<QString>) { editorDates.push_back(at); };
    }
    // The id doubles as the title, so accessible names can be compared with ids. Events must be
    // added before the first view(), which does the loading, unless the test loads again.
    void add(const char* id, Date start, Date end) {
        service->entries.push_back(agendaEvent(QString::fromUtf8(id), QString::fromUtf8(id), start, end, *work));
    }
    // Loads and builds on the first call and returns the same view afterwards. The card function
    // notes the event's id and hands back an empty widget, so a test can tell which card was
    // opened without building a real one.
    AgendaTimeGridView& view() {
        if (!view_) {
            model().load(false);
            view_ = std::make_unique<AgendaTimeGridView>(
                model(), [this](const EventModel& event, orvo::app::AgendaEventActions&, std::function<void()>) {
                    cards.push_back(event.id);
                    return new QWidget;
                });
            // Columns of 100 points in a week.
            view_->body()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view_->resize(756, 700);
            view_->show();
            QApplication::processEvents();
        }
        return *view_;
    }
    TimeGridBody& body() { return *view().body(); }
    // Throws when no block has the id, which is also the case for an event hidden behind a "+n"
    // marker. The result refers into the body's own list, so fetch it again after anything that
    // lays the grid out anew.
    const TimeGridBody::Block& block(const char* id) {
        for (const auto& block : body().blocks()) {
            if (block.event->id == QString::fromUtf8(id))
                return block;
        }
        throw std::runtime_error("no block");
    }
    void doubleClickAtContent(QPointF content) {
        QWidget* viewport = body().viewport();
        const QPointF at = content - QPointF(0, body().verticalScrollBar()->value());
        // Qt delivers a double click as press, release, double click, release; the whole sequence
        // is sent so that the grid also meets the single click that comes first.
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                          QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                              down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
    }

    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    std::vector<Date> editorDates;
    std::vector<QString> cards;

private:
    // Declared in the derived fixture, so the view goes before the model it displays.
    std::unique_ptr<AgendaTimeGridView> view_;
};

} // namespace

TEST(AgendaTimeGrid, BlocksSitByElapsedTimeAndShareTheirColumnWhenTheyOverlap) {
    GridFixture f; // the week of Wednesday 11 March 2026, Monday first
    f.add("alone", f.at(2026, 3, 9, 10), f.at(2026, 3, 9, 11));
    f.add("a", f.at(2026, 3, 10, 10), f.at(2026, 3, 10, 11));
    f.add("b", f.at(2026, 3, 10, 10), f.at(2026, 3, 10, 11));
    f.add("c", f.at(2026, 3, 10, 10), f.at(2026, 3, 10, 11));
    f.add("short", f.at(2026, 3, 11, 8), f.at(2026, 3, 11, 8, 5));
    f.add("half", f.at(2026, 3, 12, 8), f.at(2026, 3, 12, 8, 30));
    f.add("threeQuarters", f.at(2026, 3, 12, 9), f.at(2026, 3, 12, 9, 45));
    f.add("backwards", f.at(2026, 3, 13, 9), f.at(2026, 3, 13, 8));
    f.view();
    // The rectangles below assume this width, so there is no point in comparing them if it is off.
    ASSERT_DOUBLE_EQ(f.body().columnWidth(), 100);
    // Monday's column starts at 56 and 10:00 is 10 * 52 = 520. The block starts 2 points into the
    // column, and its height is the hour's 52 less 1, which leaves a gap to the next block.
    EXPECT_EQ(f.block("alone").rect, QRectF(56 + 2, 520, 94, 51));
    // A third block would be narrower than one can read: it goes behind a "+1".
    const double sub = 96.0 / 2;
    EXPECT_EQ(f.block("a").rect, QRectF(156 + 2, 520, sub - 2, 51));
    EXPECT_EQ(f.block("b").rect, QRectF(156 + 2 + sub, 520, sub - 2, 51));
    ASSERT_EQ(f.body().overflows().size(), 1U);
    ASSERT_EQ(f.body().overflows()[0].hidden.size(), 1U);
    EXPECT_EQ(f.body().overflows()[0].hidden[0]->id, QStringLiteral("c"));
    // Five minutes would come to about 4 points, so the least height of 17 takes over.
    EXPECT_EQ(f.block("short").rect.height(), 17);
    EXPECT_TRUE(f.block("short").compact);
    // Half an hour is 26 points and falls below the limit of 34 for a full block; three quarters
    // of an hour, 39 points, stay above it even after the gap.
    EXPECT_TRUE(f.block("half").compact);
    EXPECT_FALSE(f.block("threeQuarters").compact);
    EXPECT_EQ(f.block("backwards").rect.height(), 17);  // drawn as 15 minutes
}

TEST(AgendaTimeGrid, ADoubleClickStartsAnEventAtTheHalfHourAboveIt) {
    GridFixture f;
    f.view();
    const double column = 56 + 2 * 100 + 50;  // Wednesday 11 March
    // 559 / 52 is 10.75 hours, or 10:45, which goes down to 10:30. 572 is exactly 11 * 52 and
    // stays at 11:00.
    f.doubleClickAtContent({column, 559});
    f.doubleClickAtContent({column, 572});
    EXPECT_EQ(f.editorDates, (std::vector<Date>{f.at(2026, 3, 11, 10, 30), f.at(2026, 3, 11, 11)}));
    // An x of 20 lies left of the first column at 56, so there is no day to start an event on.
    EXPECT_FALSE(f.body().newEventStart({20, 572}));  // the gutter
}

// The hour scrolled to shows its label whole: the label is centred on the hour's line, and its
// upper half was cut under the header.
TEST(AgendaTimeGrid, ScrollsTwoHoursBeforeNowOnTodayElseToSevenWithTheHoursLabelWhole) {
    struct Case {
        int hour;
        int minute;
        int anchorDay;
        int target;
    };
    // Half of the label rises above the hour's line; the target stops short of the line by that
    // much and 2 points more.
    constexpr int labelRoom = TimeGridBody::hourLabelHalfHeight + 2;
    // At 14:05 two hours earlier is within the 12 o'clock hour, so the target is 12 * 52 less the
    // label's room. At 1:40 two hours earlier would be before midnight, so it is held at 0. The
    // 25th is not today and opens at 7:00.
    const Case cases[] = {
        {14, 5, 11, 12 * 52 - labelRoom}, {1, 40, 11, 0}, {14, 5, 25, 7 * 52 - labelRoom}};
    for (const Case& c : cases) {
        const auto calendar = agendaCalendar();
        GridFixture f(AgendaMode::day, calendar, orvo::test::wallTime(calendar, 2026, 3, 11, c.hour, c.minute));
        f.model().setAnchor(f.at(2026, 3, c.anchorDay));
        f.view();
        EXPECT_EQ(f.body().scrollTarget(), c.target);
        // The bar may stop before the target: 24 hours are 1248 points, and a viewport of nearly
        // 700 leaves little more than half of that to scroll.
        EXPECT_EQ(f.body().verticalScrollBar()->value(), std::min(c.target, f.body().verticalScrollBar()->maximum()));
        // The line for the current time exists only while the shown day is today, the 11th.
        EXPECT_EQ(f.body().nowY().has_value(), c.anchorDay == 11);
    }
}

TEST(AgendaTimeGrid, OnDaylightSavingDaysBlocksLinesAndDoubleClicksAgree) {
    struct Case {
        const char* zone;
        int year, month, day;
        int labels;
        int eventHour;
        double elapsedHours;  // from the day's start to the event
    };
    // The time passed since the day began, not the clock's reading, places an event. 4:00 is 3
    // hours in on the short day in March and 5 hours in on the long one in October; in the third
    // case 10:00 is 9 hours after a start at 1:00.
    const Case cases[] = {
        {"Europe/Prague", 2026, 3, 29, 22, 4, 3},      // 23 hours: 02:00 is skipped
        {"Europe/Prague", 2026, 10, 25, 24, 4, 5},     // 25 hours: 02:00 to 03:00 twice
        {"America/Sao_Paulo", 2018, 11, 4, 22, 10, 9}, // the day starts at 01:00
    };
    for (const Case& c : cases) {
        const auto calendar = agendaCalendar("en_US", c.zone);
        // Half an hour after the event starts, so the line for the current time is expected 26
        // points below the block's top.
        const Date now = orvo::test::wallTime(calendar, c.year, c.month, c.day, c.eventHour, 30);
        GridFixture f(AgendaMode::day, calendar, now);
        f.model().setAnchor(now);
        f.add("e", f.at(c.year, c.month, c.day, c.eventHour), f.at(c.year, c.month, c.day, c.eventHour + 1));
        f.view();
        const double y = c.elapsedHours * 52;
        EXPECT_EQ(f.block("e").rect.top(), y) << c.zone;
        EXPECT_EQ(f.body().nowY(), y + 26) << c.zone;
        // One point below the event's top must lead back to the event's hour, which shows that
        // clicks use the same elapsed-time mapping as the blocks.
        EXPECT_EQ(f.body().newEventStart({100, y + 1}), f.at(c.year, c.month, c.day, c.eventHour)) << c.zone;
        // One label fewer than the day has hours: 22 on the days of 23 hours and 24 on the day of
        // 25.
        EXPECT_EQ(f.body().hourLabels().size(), static_cast<std::size_t>(c.labels)) << c.zone;
    }
}

TEST(AgendaTimeGrid, AWeekMarksTheClockJumpOfItsChangeDayWhereTheNewTimeBegins) {
    struct Case {
        const char* zone;
        int year, month, day;
        AgendaMode mode;
        std::optional<double> elapsedHours;  // from the day's start to the jump
        const char* label;
    };
    // The jump is placed by hours passed and labelled with the new clock time. In March two hours
    // pass before 3:00 appears, at y = 104. In October three pass, since 2:00 is reached, runs its
    // hour and then starts again. In the third case the day itself opens at 1:00, at y = 0.
    const Case cases[] = {
        {"Europe/Prague", 2026, 3, 29, AgendaMode::week, 2, "3:00\u202FAM"},
        {"Europe/Prague", 2026, 10, 25, AgendaMode::week, 3, "2:00\u202FAM"},
        {"America/Sao_Paulo", 2018, 11, 4, AgendaMode::week, 0, "1:00\u202FAM"},
        {"Europe/Prague", 2026, 3, 29, AgendaMode::day, std::nullopt, ""},  // the gutter says it
        {"Europe/Prague", 2026, 3, 18, AgendaMode::week, std::nullopt, ""}, // an ordinary week
    };
    for (const Case& c : cases) {
        const auto calendar = agendaCalendar("en_US", c.zone);
        const Date day = orvo::test::wallTime(calendar, c.year, c.month, c.day, 12);
        GridFixture f(c.mode, calendar, day);
        f.model().setAnchor(day);
        f.view();
        std::optional<TimeGridBody::ClockJump> found;
        // Goes through all the columns instead of looking up the change day, so a mark on a wrong
        // day is caught too.
        for (std::size_t column = 0; column < f.body().days().size(); ++column) {
            if (const auto jump = f.body().clockJump(column)) {
                EXPECT_TRUE(calendar.isDateInSameDay(f.body().days()[column], day)) << c.zone;
                found = jump;
            }
        }
        // The label holds a narrow no-break space between the time and AM; an ordinary space would
        // not compare equal.
        const auto expected = c.elapsedHours
                                  ? std::optional(TimeGridBody::ClockJump{*c.elapsedHours * 52, QString::fromUtf8(c.label)})
                                  : std::nullopt;
        EXPECT_EQ(found, expected) << c.zone << " " << c.day;
    }
}

// The new clock time of a change day lies under the events: an event at that hour keeps its
// title in sight (the label's opaque patch was painted over it).
TEST(AgendaTimeGrid, TheClockJumpsLabelLiesUnderTheEventsAtThatHour) {
    const auto calendar = agendaCalendar("en_US", "Europe/Prague");
    const Date day = orvo::test::wallTime(calendar, 2026, 3, 29, 12);
    GridFixture f(AgendaMode::week, calendar, day);
    f.model().setAnchor(day);
    f.add("e", f.at(2026, 3, 29, 3), f.at(2026, 3, 29, 4));
    f.view();
    std::size_t column = 0;
    // Finds the change day's column by its mark; the assertion after the loop guards the uses of
    // clockJump() below, which need it to have a value.
    while (column < f.body().days().size() && !f.body().clockJump(column))
        ++column;
    ASSERT_LT(column, f.body().days().size());
    // At offset 0 content and viewport coordinates agree, so the block's rectangle can be used on
    // the picture without conversion. 3:00 lies at 104 on this day, well in sight.
    f.body().verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const QImage shot = f.body().viewport()->grab().toImage();
    const double right = TimeGridBody::gutter + static_cast<double>(column + 1) * f.body().columnWidth();
    // A point 6 left of the column's edge and 4 below the jump. The block ends 4 before that edge,
    // so the point is inside both the block and the label's patch.
    const QPointF inPatch(right - 6, f.body().clockJump(column)->y + 4);
    ASSERT_TRUE(f.block("e").rect.contains(inPatch));
    // The grabbed image is measured in device pixels, so on a display with ratio 2 the point's
    // coordinates double.
    const QPoint pixel = (inPatch * shot.devicePixelRatio()).toPoint();
    // The plain background colour here would mean that the patch had been painted over the event.
    EXPECT_NE(shot.pixelColor(pixel), f.body().palette().color(QPalette::Base));
}

TEST(AgendaTimeGrid, AClickOnABlockOpensItsCardAndADoubleClickOnAHeaderOpensTheDay) {
    GridFixture f;
    f.add("a", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10));
    f.view();
    QWidget* viewport = f.body().viewport();
    const QPointF at = f.block("a").rect.center() - QPointF(0, f.body().verticalScrollBar()->value());
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("a")});

    auto* header = f.view().header();
    // Index 4 counts from Monday the 9th.
    const QPointF day = header->dayRect(4).center();  // Friday 13 March
    QMouseEvent twice(QEvent::MouseButtonDblClick, day, header->mapToGlobal(day), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header, &twice);
    EXPECT_EQ(f.model().mode(), AgendaMode::day);
    EXPECT_EQ(f.model().anchor(), f.at(2026, 3, 13));
}

TEST(AgendaTimeGrid, BlocksChipsAndDayHeadersAreReadByNameAndPressedAsClicks) {
    GridFixture f; // now: Wednesday 11 March 2026, 10:20
    f.add("Standup", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 9, 30));
    f.add("Late review", f.at(2026, 3, 12, 22), f.at(2026, 3, 12, 23));
    f.add("Holiday", f.at(2026, 3, 13), f.at(2026, 3, 14));
    // Marks the event just added. It then belongs to the header's row, which is why the body lists
    // two buttons and not three.
    f.service->entries.back().isAllDay = true;
    f.view();
    EXPECT_EQ(accessibleTexts(&f.body(), {QAccessible::Button}),
              (std::vector<AccessibleText>{
                  {QAccessible::Button, QStringLiteral("Standup"),
                   QStringLiteral("9:00\u202FAM \u2013 9:30\u202FAM")},
                  {QAccessible::Button, QStringLiteral("Late review"),
                   QStringLiteral("10:00\u202FPM \u2013 11:00\u202FPM")},
              }));
    QAccessibleInterface* late =
        findAccessible(&f.body(), QAccessible::Button, QStringLiteral("Late review"));
    ASSERT_NE(late, nullptr);
    // 22:00 lies at 1144, while the grid opens near 8:00, two hours before the current time, and
    // is less than 700 points tall.
    EXPECT_TRUE(late->state().offscreen) << "below the hours in sight";
    EXPECT_TRUE(pressAccessible(late));
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("Late review")});
    ASSERT_TRUE(f.body().shownCard());
    EXPECT_EQ(f.body().shownCard()->eventId, QStringLiteral("Late review"));
    EXPECT_FALSE(late->state().offscreen) << "scrolled into sight for the card";

    auto* header = f.view().header();
    const auto days = accessibleTexts(header, {QAccessible::ColumnHeader});
    ASSERT_EQ(days.size(), 7U);
    EXPECT_EQ(days[0], (AccessibleText{QAccessible::ColumnHeader,
                                       QStringLiteral("Monday, March 9, 2026"), QString()}));
    EXPECT_EQ(days[2], (AccessibleText{QAccessible::ColumnHeader,
                                       QStringLiteral("Wednesday, March 11, 2026"),
                                       QStringLiteral("Today")}));
    EXPECT_EQ(accessibleTexts(header, {QAccessible::Button}),
              (std::vector<AccessibleText>{
                  {QAccessible::Button, QStringLiteral("Holiday"), QStringLiteral("all-day")}}));
    EXPECT_TRUE(
        pressAccessible(findAccessible(header, QAccessible::Button, QStringLiteral("Holiday"))));
    EXPECT_EQ(f.cards.back(), QStringLiteral("Holiday"));
    ASSERT_TRUE(header->shownCard());
    EXPECT_EQ(header->shownCard()->eventId, QStringLiteral("Holiday"));
    // A header's press is its double click: the day in day mode.
    EXPECT_TRUE(pressAccessible(findAccessible(header, QAccessible::ColumnHeader,
                                               QStringLiteral("Friday, March 13, 2026"))));
    EXPECT_EQ(f.model().mode(), AgendaMode::day);
    EXPECT_EQ(f.model().anchor(), f.at(2026, 3, 13));
}

TEST(AgendaTimeGrid, AllDayChipsScrolledOutOfTheRowAreListedButNotShown) {
    GridFixture f;
    for (int i = 0; i < 30; ++i) {
        // The temporary byte array lives until the call returns, and add() copies the text, so the
        // raw pointer is good for as long as it is needed.
        f.add(QByteArray("d").append(QByteArray::number(i)).constData(), f.at(2026, 3, 11),
              f.at(2026, 3, 12));
        f.service->entries.back().isAllDay = true;
    }
    auto* header = f.view().header();
    QAccessibleInterface* first = findAccessible(header, QAccessible::Button, QStringLiteral("d0"));
    QAccessibleInterface* last = findAccessible(header, QAccessible::Button, QStringLiteral("d29"));
    ASSERT_TRUE(first && last);
    EXPECT_FALSE(first->state().offscreen);
    EXPECT_TRUE(last->state().offscreen);
    // Its press scrolls the row to it, then opens its card.
    EXPECT_TRUE(pressAccessible(last));
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("d29")});
    // Looked up again because the scroll may have replaced the accessible nodes.
    last = findAccessible(header, QAccessible::Button, QStringLiteral("d29"));
    EXPECT_FALSE(last->state().offscreen);
}

TEST(AgendaTimeGrid, TheAllDayRowStopsNearAQuarterOfThePane) {
    GridFixture f;
    for (int i = 0; i < 30; ++i) {
        f.add(QByteArray("d").append(QByteArray::number(i)).constData(), f.at(2026, 3, 11), f.at(2026, 3, 12));
        f.service->entries.back().isAllDay = true;
    }
    auto* header = f.view().header();
    EXPECT_EQ(header->allDayLines(), 30U);
    // The view is 700 points tall, so the row may take at most 175 however many lines it holds;
    // the other events are reached by scrolling within it.
    EXPECT_LE(header->allDayHeight(), 700 / 4);
    EXPECT_GT(header->allDayHeight(), 0);
}

TEST(AgendaTimeGrid, BlockLooksFollowTheAnswerTheLinkAndThePlace) {
    struct Case {
        orvo::core::EventStatus status;
        const char* link;
        const char* location;
        double fill;
        bool faint;
        bool dashed;
        bool badge;
        const char* place;
    };
    using S = orvo::core::EventStatus;
    // The answer sets the fill, fading and dashes, and the link decides the badge. A location that
    // is itself a link gives no place text, while blanks or a sentence that merely contains a link
    // are passed on unchanged.
    const Case cases[] = {
        {S::accepted, nullptr, "Room 4", 0.22, false, false, false, "Room 4"},
        {S::declined, "https://teams.microsoft.com/l/meetup-join/x", nullptr, 0.08, true, false, true, ""},
        {S::pending, "https://teams.microsoft.com/l/meetup-join/x", "https://x", 0.22, false, true, true, ""},
        {S::maybe, "https://zoom.us/j/1", "   ", 0.22, false, false, false, "   "},
        {S::unknown, nullptr, "see http://x", 0.22, false, false, false, "see http://x"},
    };
    for (const Case& c : cases) {
        EventModel event;
        event.type = orvo::core::EventType::event(c.status);
        if (c.location)
            event.location = QString::fromUtf8(c.location);
        // The link is handed over separately from the event, whose own url stays unset here.
        const auto link = c.link ? std::optional(QUrl(QString::fromUtf8(c.link))) : std::nullopt;
        const auto look = EventBlockLook::of(event, link);
        EXPECT_DOUBLE_EQ(look.fillOpacity, c.fill);
        // `faint` stands for two effects that go together: the weaker text colour and the
        // struck-through title.
        EXPECT_EQ(look.secondaryText, c.faint);
        EXPECT_EQ(look.struckTitle, c.faint);
        EXPECT_EQ(look.dashedBorder, c.dashed);
        EXPECT_EQ(look.teamsBadge, c.badge);
        EXPECT_EQ(look.place, QString::fromUtf8(c.place));
    }
    // The limit itself counts as a full block: 33.9 is compact and 34 is not.
    EXPECT_TRUE(EventBlockLook::isCompact(33.9));
    EXPECT_FALSE(EventBlockLook::isCompact(34));
}

namespace {

// Presses on a block at `from` (content coordinates), moves by the steps and releases where
// the last step ends, as a mouse would.
void dragFrom(GridFixture& f, QPointF from, const std::vector<QPointF>& steps, bool release = true) {
    QWidget* viewport = f.body().viewport();
    // Read once, before the press; the conversion assumes that the body does not scroll during the
    // drag.
    const QPointF scroll(0, f.body().verticalScrollBar()->value());
    auto send = [&](QEvent::Type type, QPointF content, Qt::MouseButtons buttons) {
        const QPointF at = content - scroll;
        // A move has no button of its own, as Qt defines it; the held one travels in `buttons`.
        QMouseEvent event(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    QPointF at = from;
    for (QPointF step : steps) {
        at += step;
        send(QEvent::MouseMove, at, Qt::LeftButton);
    }
    if (release)
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace

TEST(AgendaTimeGrid, DragsMoveAndStretchTheOccurrenceByQuarterHours) {
    struct Case {
        const char* name;
        bool onStrip;
        QPointF by;
        int startDay, startHour, startMinute;
        int endDay, endHour, endMinute;
    };
    // The event: Wednesday 11 March 10:00 to 11:00 in a week of 100-point columns.
    const Case cases[] = {
        {"down an hour", false, {0, 52}, 11, 11, 0, 11, 12, 0},
        {"down 20 minutes snaps to 15", false, {0, 52.0 / 3}, 11, 10, 15, 11, 11, 15},
        {"to the next day", false, {100, 0}, 12, 10, 0, 12, 11, 0},
        {"past the last day stays on Sunday", false, {900, 0}, 15, 10, 0, 15, 11, 0},
        {"stretch by half an hour", true, {0, 26}, 11, 10, 0, 11, 11, 30},
        {"shrink keeps a quarter hour", true, {0, -200}, 11, 10, 0, 11, 10, 15},
    };
    for (const Case& c : cases) {
        GridFixture f;
        f.add("e", f.at(2026, 3, 11, 10), f.at(2026, 3, 11, 11));
        f.view();
        const QRectF rect = f.block("e").rect;
        // Two points above the lower edge is on the strip that stretches the event; the centre
        // moves it whole.
        const QPointF from = c.onStrip ? QPointF(rect.center().x(), rect.bottom() - 2) : rect.center();
        // Split into two moves, so the grid has to add up the way since the press instead of
        // acting on the last step alone.
        dragFrom(f, from, {c.by / 2, c.by / 2});
        ASSERT_EQ(f.service->updates.size(), 1U) << c.name;
        const auto& update = f.service->updates.front();
        EXPECT_EQ(update.id, QStringLiteral("e"));
        // The write must name this single occurrence and leave the rest of a repeating event
        // alone.
        EXPECT_EQ(update.scope, orvo::core::EventDeletionScope::thisEvent);
        EXPECT_EQ(update.update.start, f.at(2026, 3, c.startDay, c.startHour, c.startMinute)) << c.name;
        EXPECT_EQ(update.update.end, f.at(2026, 3, c.endDay, c.endHour, c.endMinute)) << c.name;
        EXPECT_EQ(update.update.isAllDay, false);
        // The block stays where it was dropped.
        EXPECT_FALSE(f.body().drag());
        // The new time shows without the test loading again.
        EXPECT_EQ(f.block("e").event->start, f.at(2026, 3, c.startDay, c.startHour, c.startMinute))
            << c.name;
        // The release that ends a drag must not count as a click as well.
        EXPECT_TRUE(f.cards.empty());
    }
}

TEST(AgendaTimeGrid, LessThanThreePointsIsAClick) {
    GridFixture f;
    f.add("e", f.at(2026, 3, 11, 10), f.at(2026, 3, 11, 11));
    f.view();
    // The pointer ends about 2.8 points from the press. A limit on the sum of both axes, which is
    // 4 here, would make this a drag and fail the test.
    dragFrom(f, f.block("e").rect.center(), {{1, 1}, {1, 1}});
    EXPECT_TRUE(f.service->updates.empty());
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("e")});
}

TEST(AgendaTimeGrid, EventsThatMayNotChangeDoNotMove) {
    GridFixture f;
    // A copy, so that the fixture's own calendar stays writable for the event added next.
    auto readOnly = *f.work;
    readOnly.allowsContentModifications = false;
    f.service->entries.push_back(agendaEvent("r", "Read only", f.at(2026, 3, 11, 10), f.at(2026, 3, 11, 11), readOnly));
    // Its calendar is writable; what keeps this one in place is that it runs past midnight, from
    // 23:00 to 1:00.
    f.add("late", f.at(2026, 3, 12, 23), f.at(2026, 3, 13, 1));
    f.view();
    dragFrom(f, f.block("r").rect.center(), {{0, 30}, {0, 30}});
    dragFrom(f, f.block("late").rect.center(), {{0, -30}, {0, -30}});
    EXPECT_FALSE(f.body().drag());
    EXPECT_TRUE(f.service->updates.empty());
}

TEST(AgendaTimeGrid, EscapeAPeriodChangeOrTheEventLeavingCancelsWithoutAWrite) {
    enum class Cancel { escape, period, vanished };
    for (Cancel cancel : {Cancel::escape, Cancel::period, Cancel::vanished}) {
        GridFixture f;
        f.add("e", f.at(2026, 3, 11, 10), f.at(2026, 3, 11, 11));
        f.view();
        const QPointF from = f.block("e").rect.center();
        // Two moves of half an hour each and no release, so the drag is still open when it is
        // cancelled.
        dragFrom(f, from, {{0, 26}, {0, 26}}, false);
        ASSERT_TRUE(f.body().drag());
        ASSERT_TRUE(f.body().dragPreview());
        // The preview has moved to 11:00 while nothing has been written yet.
        EXPECT_EQ(f.body().dragPreview()->event->start, f.at(2026, 3, 11, 11));
        switch (cancel) {
        case Cancel::escape: {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent to the body and not to its viewport, which is where the mouse events go.
            QApplication::sendEvent(&f.body(), &escape);
            break;
        }
        case Cancel::period:
            f.model().step(1);
            break;
        case Cancel::vanished:
            // The service no longer has the event when the model loads again, so the drag loses
            // what it was holding.
            f.service->entries.clear();
            f.model().load(false);
            break;
        }
        EXPECT_FALSE(f.body().drag());
        // The user still lets go of the button after the cancellation. That late release must not
        // be taken for the end of a drag and cause a write.
        QMouseEvent release(QEvent::MouseButtonRelease, from, from, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.body().viewport(), &release);
        EXPECT_TRUE(f.service->updates.empty());
    }
}

TEST(AgendaTimeGrid, ARefusedWritePutsTheBlockBack) {
    GridFixture f;
    // Makes the fake reply to the write, and reply with the failure. Both fields are set before
    // the drag, whose release sends the write.
    f.service->writesAnswer = true;
    f.service->writeFailure = std::make_exception_ptr(std::runtime_error("refused"));
    f.add("e", f.at(2026, 3, 11, 10), f.at(2026, 3, 11, 11));
    f.view();
    dragFrom(f, f.block("e").rect.center(), {{0, 26}, {0, 26}});
    // The write was really sent, so the old position below comes from its refusal and not from a
    // drag that never took place.
    ASSERT_EQ(f.service->updates.size(), 1U);
    EXPECT_EQ(f.block("e").event->start, f.at(2026, 3, 11, 10));
    EXPECT_EQ(f.block("e").rect.top(), 520);
}

// Runs the same crowd in a narrow and a wide column: 100 points leave room for two readable
// blocks, 700 for fifteen.
TEST(AgendaTimeGrid, FortyOverlappingEventsShowWhatFitsInTheirColumnAndAMarkerThatListsTheRest) {
    struct Case {
        const char* what;
        AgendaMode mode;
        std::size_t column;
        std::size_t visible;
    } cases[] = {
        {"a week's column of 100 points", AgendaMode::week, 2, 2},
        {"the day's column of 700 points", AgendaMode::day, 0, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridFixture f(c.mode); // Wednesday 11 March 2026
        for (int i = 0; i < 40; ++i) {
            const QByteArray id = "e" + QByteArray::number(i);
            // Starts are a minute apart and an event lasts an hour. The last begins at 9:39,
            // before the first ends at 10:00, so all forty overlap and form one group with one
            // marker.
            f.add(id.constData(), f.at(2026, 3, 11, 9, i), f.at(2026, 3, 11, 10, i));
        }
        f.view();
        const double width = f.body().columnWidth();
        std::size_t shown = 0;
        for (const auto& block : f.body().blocks()) {
            // The left edge is worked out from the block's own column, so a block reaching into a
            // neighbouring day fails here.
            const double left = TimeGridBody::gutter + static_cast<double>(block.column) * width;
            EXPECT_GE(block.rect.left(), left) << block.event->id.toStdString();
            EXPECT_LE(block.rect.right(), left + width)
                << block.event->id.toStdString() << " spills over";
            EXPECT_GE(block.rect.width(), TimeGridBody::minimumBlockWidth);
            shown += block.column == c.column ? 1 : 0;
        }
        EXPECT_EQ(shown, c.visible);
        ASSERT_EQ(f.body().overflows().size(), 1U);
        const auto& overflow = f.body().overflows()[0];
        EXPECT_EQ(overflow.column, c.column);
        ASSERT_EQ(overflow.hidden.size(), 40 - c.visible);
        // The earliest starts keep their blocks and the rest are hidden in order: "e2" to "e39" in
        // the week, "e15" to "e39" in the day.
        EXPECT_EQ(overflow.hidden.front()->id, QStringLiteral("e%1").arg(c.visible));
        EXPECT_EQ(overflow.hidden.back()->id, QStringLiteral("e39"));
        const double left = TimeGridBody::gutter + static_cast<double>(c.column) * width;
        EXPECT_GE(overflow.rect.left(), left);
        EXPECT_LE(overflow.rect.right(), left + width);
        // yOf() takes minutes since the day's start; 9 * 60 gives 468, and the marker sits 2
        // points below.
        EXPECT_EQ(overflow.rect.top(), TimeGridBody::yOf(9 * 60) + 2) << "at the group's top";

        // Read and pressed like a block.
        const QString name = QStringLiteral("+%1").arg(40 - c.visible);
        QAccessibleInterface* marker = findAccessible(&f.body(), QAccessible::Button, name);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->text(QAccessible::Description),
                  QStringLiteral("%1 more events").arg(40 - c.visible));
        EXPECT_TRUE(pressAccessible(marker));
        // Turns null when the menu is destroyed, which lets the end of the test check the deletion
        // without touching a dead object.
        QPointer<QMenu> menu = f.body().overflowMenu();
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->isVisible());
        const auto actions = menu->actions();
        ASSERT_EQ(static_cast<std::size_t>(actions.size()), 40 - c.visible);
        // The last of the forty starts 39 minutes after nine. An entry shows the times, two spaces
        // and the title.
        EXPECT_EQ(actions.back()->text(), QStringLiteral("9:39\u202FAM \u2013 10:39\u202FAM  e39"));

        // Chosen as a user does, with the keys of the open menu: its card opens as a click
        // on its block would open it, and the menu goes.
        menu->setActiveAction(actions.back());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
        EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("e39")});
        ASSERT_TRUE(f.body().shownCard());
        EXPECT_EQ(f.body().shownCard()->eventId, QStringLiteral("e39"));
        // Deferred deletions are sent explicitly, because an ordinary pass over pending events may
        // leave them waiting for the event loop that posted them.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(menu) << "a chosen menu is deleted";
    }
}

TEST(AgendaTimeGrid, AClickOnTheMarkerListsItsEventsAndANewLayoutClosesTheList) {
    GridFixture f;
    // Three events at the same hour: the first two fill the week's column and the third goes
    // behind the marker. Its ampersand is there for the check of the menu's text.
    for (const char* id : {"a", "b", "c & d"})
        f.add(id, f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10));
    f.view();
    ASSERT_EQ(f.body().overflows().size(), 1U);
    QWidget* viewport = f.body().viewport();
    // The marker's rectangle is in content coordinates like a block's, so the scroll offset comes
    // off here too.
    const QPointF at =
        f.body().overflows()[0].rect.center() - QPointF(0, f.body().verticalScrollBar()->value());
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    EXPECT_TRUE(f.cards.empty()) << "the block under the marker is not opened";
    QPointer<QMenu> menu = f.body().overflowMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    // In a Qt menu a single ampersand marks the shortcut letter and is not drawn; doubled, it
    // shows as one.
    EXPECT_TRUE(menu->actions()[0]->text().endsWith(QStringLiteral("c && d")))
        << "an ampersand is text";

    // Ten points less width makes the body lay out again, and the open list would then describe a
    // marker that no longer stands.
    f.body().resize(f.body().width() - 10, f.body().height());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu);
    // Closing the list this way must not count as choosing its entry.
    EXPECT_TRUE(f.cards.empty());
}
