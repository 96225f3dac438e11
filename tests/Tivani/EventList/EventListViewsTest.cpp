// The list's views offscreen: behaviour checks, and pictures of a day holding every kind of
// row, the summary strip and the drop-down in the light and the dark appearance.
#include "Tivani/Controls/Dropdown.h"
#include "Tivani/EventList/EventIntervalView.h"
#include "Tivani/EventList/EventListArea.h"
#include "Tivani/EventList/EventListSummaryView.h"
#include "Tivani/EventList/EventListView.h"
#include "Tivani/EventList/EventListViewModel.h"
#include "Tivani/EventList/EventView.h"
#include "Tivani/WallTimeScheduler.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Empty.h"
#include "platform/rx/Just.h"
#include "platform/rx/MainThreadScheduler.h"
#include "tests/Tivani/EventList/EventListFixture.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::app;
using namespace orvo::test;
using orvo::core::CalendarColor;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::platform::Date;
namespace rx = orvo::platform::rx;

namespace {

// The fixture's clock starts here, so expected times are worked out from 10:30: an event from
// 10:00 to 11:00 is running, and advancing by 3600 seconds reaches 11:30.
const Date kNow = utc(2026, 3, 2, 10, 30);
const Date kToday = utc(2026, 3, 2);

// The day is one of March 2026 and comes last so that it can be left out: at(9, 45) is 9:45 on
// kToday, while at(0, 0, 4) is midnight at the start of 4 March.
Date at(int hour, int minute = 0, int day = 2) {
    return utc(2026, 3, day, hour, minute);
}

// An unset variable and an empty one read alike here, and both select the directory compiled in. A
// directory from the environment gets a subfolder, so these pictures stay apart from others
// written under the same root.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_EVENTLIST_TEST_OUTPUT_DIR)
                          : path + QStringLiteral("/EventList");
    QDir directory(path);
    // Creates the directory itself along with its missing parents, and does nothing when it is
    // already there.
    directory.mkpath(QStringLiteral("."));
    return directory;
}

// A working day with every kind of row: overdue reminders, all-day items, a running Teams
// meeting, a tentative one, an unanswered invitation, a declined one, a flagged reminder with
// tags, a birthday, gaps, and the coming days.
std::vector<EventModel> fixtureDay() {
    // Takes the event by value and returns the changed copy, so a call can wrap timedEvent
    // directly. Events that do not pass through it keep the calendar timedEvent gives them.
    const auto calendar = [](EventModel event, const char* id, CalendarColor color) {
        event.calendar.id = QString::fromLatin1(id);
        event.calendar.colorValue = color;
        return event;
    };
    const auto green = CalendarColor::srgb(0.2, 0.75, 0.35, 1);
    const auto orange = CalendarColor::srgb(1, 0.58, 0, 1);
    const auto purple = CalendarColor::srgb(0.6, 0.35, 0.9, 1);

    // Start and end are the same moment, 9:00 on the day before kToday, which makes the reminder
    // overdue at 10:30 and gives it no length.
    EventModel overdue = timedEvent(QStringLiteral("Send the invoices"), at(9, 0, 1), at(9, 0, 1));
    overdue.type = EventType::reminder(false);
    overdue = calendar(overdue, "todo", orange);

    // The end is midnight of 4 March, so the event covers 2 and 3 March, while the birthday below
    // ends a day earlier and covers kToday alone.
    EventModel trip = timedEvent(QStringLiteral("Team offsite"), at(0), at(0, 0, 4));
    trip.isAllDay = true;
    trip.location = QStringLiteral("Lisbon");
    EventModel birthday = calendar(timedEvent(QStringLiteral("Ana's birthday"), at(0), at(0, 0, 3)),
                                   "birthdays", green);
    birthday.isAllDay = true;
    birthday.type = EventType::birthday();

    EventModel standUp = timedEvent(QStringLiteral("Stand-up"), at(9, 30), at(9, 45));
    standUp.hasRecurrenceRules = true;
    // Spans kNow, which makes it the running meeting of the picture. The stand-up before it has
    // ended by then, so the picture needs past events to be shown.
    EventModel planning = timedEvent(QStringLiteral("Sprint planning"), at(10), at(11));
    planning.location = QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc");
    planning.hasRecurrenceRules = true;
    // The title carries markup characters and the location a line break, so the picture shows how
    // a row treats both.
    EventModel review = timedEvent(QStringLiteral("Design review <b>draft</b>"), at(12), at(13),
                                   EventStatus::maybe);
    review.location = QStringLiteral("Room 4\nSecond floor");
    EventModel invite =
        timedEvent(QStringLiteral("Budget sync"), at(14), at(14, 30), EventStatus::pending);
    // Gives this one event a time zone of its own, set apart from the zone its start and end are
    // written in.
    invite.timeZone = orvo::platform::TimeZone::fromIdentifier(QStringLiteral("America/New_York"));
    EventModel declined =
        timedEvent(QStringLiteral("Vendor call"), at(15), at(15, 30), EventStatus::declined);
    EventModel errand =
        calendar(timedEvent(QStringLiteral("Pick up the parcel"), at(17), at(17)), "todo", orange);
    errand.type = EventType::reminder(false);
    errand.priority = orvo::core::Priority::high;
    errand.flagged = true;
    errand.tags = {QStringLiteral("home"), QStringLiteral("errands")};
    EventModel tomorrow =
        calendar(timedEvent(QStringLiteral("Dentist"), at(8, 30, 3), at(9, 0, 3)), "home", purple);
    tomorrow.notes = QStringLiteral("Bring the insurance card");
    return {overdue, trip, birthday, standUp, planning, review, invite, declined, errand, tomorrow};
}

// The subjects are the inputs the tests drive: a new value in days replaces the whole day. Members
// are destroyed in reverse order, so list, declared last, is released before the subjects and the
// fixture it was built from. Views local to a test body are gone before any of them.
struct EventListViews : ::testing::Test {
    EventListFixture f{kNow};
    rx::BehaviorSubject<DateEvents> days{DateEvents{kToday, {}}};
    rx::BehaviorSubject<bool> modal{false};
    rx::BehaviorSubject<double> scaling{1.0};
    std::shared_ptr<EventListViewModel> list;

    EventListViews() {
        // Lets tests use events that ended before 10:30. ChangedEventsKeepTheRowsInTheirPlaces,
        // for one, counts a meeting from 9:00 to 9:30 among its eight rows.
        f.preferences.showPastEvents.set(true);
        // One test scheduler fills all three roles, so f.advance drives every timed step of the
        // model and no test using this list has to wait for real time.
        list = std::make_shared<EventListViewModel>(
            EventDetailsSource::calendar, days.asObservable(), modal,
            rx::Observer<ContextCallbackAction>::dummy(), f.services(), f.settings,
            rx::empty<rx::Unit>(),
            EventListViewModel::Schedulers{f.scheduler, f.scheduler, f.scheduler});
    }
};

TEST_F(EventListViews, HiddenWhileEmptyAndRowsByIndex) {
    EventListView view(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    EXPECT_TRUE(view.isHidden());
    // The view reacts inside onNext: the checks that follow run with no advance and no turn of the
    // event loop in between.
    days.onNext(DateEvents{kToday, {timedEvent(QStringLiteral("A"), at(11), at(12))}});
    EXPECT_FALSE(view.isHidden());
    view.resize(320, 200);
    // One event makes two rows, the section at index 0 and the event at index 1, so 2 is the first
    // index without a rectangle.
    EXPECT_TRUE(view.childRect(1).has_value());
    EXPECT_EQ(view.childRect(-1), std::nullopt);
    EXPECT_EQ(view.childRect(2), std::nullopt) << "one past the last row";
    days.onNext(DateEvents{kToday, {}});
    EXPECT_TRUE(view.isHidden());
}

TEST_F(EventListViews, ClicksAndRightClicksReachTheOwner) {
    EventListView view(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    days.onNext(DateEvents{kToday, {timedEvent(QStringLiteral("A"), at(11), at(12))}});
    view.resize(320, 200);
    view.show();
    std::vector<QString> clicked;
    std::vector<QString> menus;
    QObject::connect(&view, &EventListView::rowClicked,
                     [&](const auto& row) { clicked.push_back(row->title()); });
    QObject::connect(&view, &EventListView::rowContextMenu,
                     [&](const auto& row, QPoint) { menus.push_back(row->title()); });
    auto* row = view.findChild<EventView*>();
    ASSERT_NE(row, nullptr);
    // In the row's own coordinates. The events also carry the global position, which has to name
    // the same spot.
    const QPointF inside(20, 10);
    QMouseEvent press(QEvent::MouseButtonPress, inside, row->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The held buttons are those left after the event, hence none here, whereas the press above
    // already counts the left button as held.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, row->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row, &press);
    QApplication::sendEvent(row, &release);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 10),
                           row->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(row, &menu);
    EXPECT_EQ(clicked, std::vector<QString>{QStringLiteral("A")});
    EXPECT_EQ(menus, std::vector<QString>{QStringLiteral("A")});
}

TEST_F(EventListViews, AGapRowFadesOnceTheNextEventStarts) {
    EventListView view(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    days.onNext(DateEvents{kToday,
                           {timedEvent(QStringLiteral("A"), at(10), at(11)),
                            timedEvent(QStringLiteral("B"), at(11, 30), at(12))}});
    // Runs what is due at the present moment without moving the clock past 10:30.
    f.advance(0);
    auto* gap = view.findChild<EventIntervalView*>();
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->text(), QStringLiteral("30m"));
    EXPECT_FALSE(gap->isFaded());
    // Moves the clock to 11:30, exactly B's start, so the test also fixes the boundary: the gap is
    // over at that moment, not one tick later. Its text is the full length from 11:00 to 11:30
    // both before the gap begins and after it has passed.
    f.advance(3600);
    EXPECT_TRUE(gap->isFaded());
    EXPECT_EQ(gap->text(), QStringLiteral("30m"));
}

// Builds the whole area instead of a bare list, because centring needs the scroll area, its
// viewport and the index of the row to scroll to working together.
TEST_F(EventListViews, TheAreaCentresTheRowToScrollTo) {
    EventListArea::Inputs inputs;
    inputs.events = days.asObservable();
    inputs.isShowingDetailsModal = modal;
    inputs.callback = rx::Observer<ContextCallbackAction>::dummy();
    inputs.services = f.services();
    inputs.settings = &f.settings;
    inputs.showSummary = rx::just(true);
    inputs.scaling = scaling.asObservable();
    inputs.viewDidAppear = rx::empty<rx::Unit>();
    inputs.schedulers = {f.scheduler, f.scheduler, f.scheduler};
    EventListArea area(inputs);
    // The test owns the scroll area and deletes it through this pointer. Being declared after
    // area, it goes first, while area still exists.
    std::unique_ptr<QScrollArea> owner(area.list());
    owner->resize(320, 200);
    owner->show();
    std::vector<EventModel> day;
    // The events follow each other without a break, so no gap rows come between them and the event
    // of hour h sits at index h + 1, after the section.
    for (int hour = 0; hour < 24; ++hour)
        day.push_back(timedEvent(QStringLiteral("Hour %1").arg(hour), at(hour), at(hour + 1)));
    days.onNext(DateEvents{kToday, day});
    QApplication::processEvents(); // the new rows are laid out before the index arrives
    // Lets the index of the row to scroll to arrive. Without the layout pass before it, the rows
    // would not yet have the positions the scrolling is computed from.
    f.advance(0.01);
    const auto row = area.listView()->childRect(11); // "Hour 10", running at 10:30
    ASSERT_TRUE(row.has_value());
    // childRect answers in the list's coordinates. Taking off the scroll offset gives the position
    // in the viewport, which is what has to match half its height, give or take a pixel of integer
    // rounding.
    const int middle = row->center().y() - owner->verticalScrollBar()->value();
    EXPECT_NEAR(middle, owner->viewport()->height() / 2, 1);
    // The first row has nothing above it and cannot be centred, so the scroll bar stops at its
    // minimum, 0.
    area.scrollToRow(0);
    EXPECT_EQ(owner->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(latest(area.isEmpty()) == false);
    // The summary is a separate widget that the scroll area does not own, so the test deletes it
    // itself.
    delete area.summary();
}

TEST(EventListSummaryView, ShowsOnlyPartsWithRowsAndFollowsTheSwitch) {
    rx::BehaviorSubject<EventListSummary> summary{EventListSummary{}};
    rx::BehaviorSubject<bool> show{true};
    rx::BehaviorSubject<double> scaling{1.0};
    EventListSummaryView view(summary.asObservable(), show.asObservable(), scaling.asObservable());
    EXPECT_TRUE(view.isHidden()) << "all counts 0";

    EventListSummary counted;
    counted.allday.add(CalendarColor::srgb(1, 0, 0, 1));
    counted.allday.add(CalendarColor::srgb(0, 0, 1, 1));
    // Blue is added twice on purpose: the label counts what was added, 3, and not the two
    // different colours. The parts left at zero get no label.
    counted.allday.add(CalendarColor::srgb(0, 0, 1, 1));
    summary.onNext(counted);
    EXPECT_FALSE(view.isHidden());
    EXPECT_EQ(view.labels(), QStringList{QStringLiteral("All day: 3")});

    show.onNext(false);
    EXPECT_TRUE(view.isHidden());
    // The subject of the counts stays silent here, so the view has to remember the last summary
    // while it is switched off.
    show.onNext(true);
    EXPECT_FALSE(view.isHidden()) << "no new summary needed";
}

TEST(EventListSummaryView, EachBlockKeepsItsTitleAndCountOnOneLine) {
    EventListSummary counted;
    const CalendarColor colors[] = {CalendarColor::srgb(1, 0, 0, 1),
                                    CalendarColor::srgb(0, 0, 1, 1),
                                    CalendarColor::srgb(0, 1, 0, 1)};
    // Gives each of the three parts a count of 3 in three colours, so all blocks are present and
    // compete for the strip's width.
    for (const auto& color : colors) {
        counted.overdue.add(color);
        counted.allday.add(color);
        counted.today.add(color);
    }
    struct Case {
        double textScaling;
        int width; // the strip's in the popover, under a month grid of that scaling
    };
    for (const auto [textScaling, width] : {Case{1.0, 284}, Case{1.5, 400}}) {
        // Declared before the strip, so it outlives the view that listens to it. The view itself
        // belongs to the strip once the layout takes it in.
        rx::BehaviorSubject<double> scaling{textScaling};
        QWidget strip;
        strip.setFixedWidth(width);
        auto* layout = new QVBoxLayout(&strip);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(
            new EventListSummaryView(rx::just(counted), rx::just(true), scaling.asObservable()));
        // Takes up the spare height. Otherwise the labels could be stretched, and the height check
        // below would fail for text that does fit on one line.
        layout->addStretch(1);
        strip.show();
        QApplication::processEvents();
        const auto labels = strip.findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 3);
        for (const QLabel* label : labels) {
            // Measured with the label's own font, which follows the scaling, so the same three
            // checks hold for both cases. A label must be as wide as its text, lower than two
            // lines, and end inside the strip; a label wide enough for its text could still stick
            // out on the right.
            const QFontMetrics metrics(label->font());
            EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()))
                << label->text().toStdString() << " at " << textScaling;
            EXPECT_LT(label->height(), 2 * metrics.lineSpacing())
                << label->text().toStdString() << " at " << textScaling;
            EXPECT_LE(label->mapTo(&strip, QPoint(label->width(), 0)).x(), width)
                << label->text().toStdString() << " at " << textScaling;
        }
    }
}

// Presses and releases the left button at `point` of `widget`.
void clickAt(QWidget* widget, QPointF point) {
    QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, point, widget->mapToGlobal(point),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent returns after the widget has handled the event, so callers can check the outcome
    // on their next line. It also leaves the event with the caller, which is why both can live on
    // the stack.
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// The order is that of the child objects, which need not be the order on screen, so tests that
// need a certain row find it by title. isHidden tells whether the row itself is hidden, so rows
// also count while the view has not been shown.
std::vector<EventView*> eventRows(const EventListView& view) {
    std::vector<EventView*> rows;
    for (auto* row : view.findChildren<EventView*>()) {
        if (!row->isHidden())
            rows.push_back(row);
    }
    return rows;
}

TEST_F(EventListViews, SubtitlesAndTagsStopAtTwoLinesTitlesDoNot) {
    const QString words = QStringLiteral(
        "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
        "fifteen sixteen seventeen eighteen nineteen twenty");
    // Twenty words are far too long for two lines at 240 pixels. The same text serves as title and
    // location, so a difference in wrapping comes from the kind of line and not from its content.
    EventModel reminder = timedEvent(words, at(11), at(11));
    reminder.type = EventType::reminder(false);
    reminder.location = words;
    for (const QString& word : words.split(u' '))
        reminder.tags.push_back(word);
    EventView row(f.row(reminder), 1.0);
    // The height has to be asked for at the very width the row gets, since the number of lines
    // depends on it.
    row.resize(240, row.heightForWidth(240));
    const QStringList shown = row.shownText();
    ASSERT_EQ(shown.size(), 4) << shown.join(u'|').toStdString(); // title, place, time, tags
    const QChar ellipsis(0x2026);
    // shownText separates the lines of one text by newlines: more than one newline means at least
    // three lines, and exactly one, as checked for place and tags, means two.
    EXPECT_GT(shown[0].count(u'\n'), 1) << "the title wraps as far as it needs";
    EXPECT_FALSE(shown[0].endsWith(ellipsis));
    for (const QString& capped : {shown[1], shown[3]}) {
        EXPECT_EQ(capped.count(u'\n'), 1) << capped.toStdString();
        EXPECT_TRUE(capped.endsWith(ellipsis)) << capped.toStdString();
    }
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("#one #two"))) << shown[3].toStdString();
}

TEST_F(EventListViews, ARowOpensOneDetailsAtATime) {
    EventListView view(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    days.onNext(DateEvents{kToday, {timedEvent(QStringLiteral("A"), at(11), at(12))}});
    view.resize(320, 200);
    view.show();
    std::vector<std::unique_ptr<QObject>> opened;
    std::vector<QWidget*> anchors;
    // Plain objects stand in for the details. The view gets a bare pointer while the test keeps
    // ownership, so destroying the object is how the view learns that the details have closed.
    view.setDetailsOpener([&](const std::shared_ptr<EventViewModel>&, QWidget* anchor) {
        anchors.push_back(anchor);
        opened.push_back(std::make_unique<QObject>());
        return opened.back().get();
    });
    auto* row = eventRows(view).at(0);
    clickAt(row, QPointF(40, 10));
    clickAt(row, QPointF(40, 10));
    ASSERT_EQ(opened.size(), 1u) << "a second click while the details show";
    EXPECT_EQ(anchors.at(0), row) << "the details open beside the clicked row";

    // The slot stays in the vector as a null pointer, so its size goes on counting how often
    // details were opened: 1 here, 2 at the end.
    opened.front().reset(); // the details close
    clickAt(row, QPointF(40, 10));
    // Just short of the 300 ms that must pass after closing. The next step brings the total to 301
    // ms, and the click then opens although clicks were ignored in between, so an ignored click
    // does not start the wait anew.
    f.advance(0.299);
    clickAt(row, QPointF(40, 10));
    EXPECT_EQ(opened.size(), 1u) << "within 300 ms of the details closing";
    f.advance(0.002);
    clickAt(row, QPointF(40, 10));
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(EventListViews, ButtonsActOnTheRowWithoutOpeningItsDetails) {
    EventModel reminder = timedEvent(QStringLiteral("Call back"), at(11), at(11));
    reminder.type = EventType::reminder(false);
    EventModel linked = timedEvent(QStringLiteral("Notes"), at(12), at(13));
    linked.url = QUrl(QStringLiteral("https://example.com/notes"));
    EventListView view(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    days.onNext(DateEvents{kToday, {reminder, linked}});
    view.resize(320, 300);
    view.show();
    int clicks = 0;
    QObject::connect(&view, &EventListView::rowClicked, [&](const auto&) { ++clicks; });
    const auto rows = eventRows(view);
    ASSERT_EQ(rows.size(), 2u);
    // Told apart by title, because eventRows does not promise the order on screen.
    EventView* reminderRow = rows[0]->viewModel()->title() == reminder.title ? rows[0] : rows[1];
    EventView* linkRow = reminderRow == rows[0] ? rows[1] : rows[0];

    // Must hold before the click: an empty rectangle still has a centre, and a click there would
    // land elsewhere on the row.
    ASSERT_FALSE(reminderRow->completeButtonRect().isEmpty());
    clickAt(reminderRow, reminderRow->completeButtonRect().center());
    // The completion reaches the calendar service through the scheduler, so time has to move
    // before it can be counted. The link further down opens within the click itself.
    f.advance(1);
    ASSERT_EQ(f.calendarService.completions.size(), 1u);
    EXPECT_TRUE(f.calendarService.completions[0].complete);

    ASSERT_FALSE(linkRow->linkButtonRect().isEmpty());
    clickAt(linkRow, linkRow->linkButtonRect().center());
    EXPECT_EQ(f.workspace.opened,
              std::vector<QUrl>{QUrl(QStringLiteral("https://example.com/notes"))});
    EXPECT_EQ(clicks, 0);
}

// A search that finds nothing hides the list, and its scroll area shrinks it while hidden;
// when the day's rows come back the area grows it again within the showing itself (the
// popover then grows the area to just that size, so no later resize mends it). The rows are
// laid out at the size the list is shown with, not the one it had while hidden.
TEST_F(EventListViews, RowsShownAgainAfterAnEmptyListAreLaidOutWhole) {
    QScrollArea area;
    // Makes the scroll area set the size of the list, which is how the list gets shrunk while it
    // is hidden.
    area.setWidgetResizable(true);
    auto* view = new EventListView(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    area.setWidget(view);
    area.resize(320, 300);
    area.show();
    const std::vector<EventModel> day{timedEvent(QStringLiteral("A"), at(11), at(12)),
                                      timedEvent(QStringLiteral("B"), at(13), at(14)),
                                      timedEvent(QStringLiteral("C"), at(15), at(16))};
    days.onNext(DateEvents{kToday, day});
    QCoreApplication::processEvents();
    days.onNext(DateEvents{kToday, {}});
    // Four pixels are less than any row needs, so rows laid out at this leftover size would come
    // out squashed and fail the height check below. The area keeps this size when the day returns.
    area.resize(320, 4);
    QCoreApplication::processEvents();
    // processEvents does not carry out deleteLater requests made at this level, so they are
    // delivered by hand. Widgets waiting for deletion are then really gone before the rows come
    // back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    days.onNext(DateEvents{kToday, day});
    QCoreApplication::processEvents();
    const auto rows = eventRows(*view);
    ASSERT_EQ(rows.size(), 3u);
    for (const EventView* row : rows) {
        SCOPED_TRACE(row->viewModel()->title().toStdString());
        EXPECT_GT(row->height(), 20);
        // The qualified call takes QWidget's geometry, the frame in the coordinates of the parent
        // list, which can be compared with the list's own rect.
        EXPECT_TRUE(view->rect().contains(row->QWidget::geometry())) << "inside the list";
    }
}

TEST_F(EventListViews, RowsOfUnchangedEventsKeepTheirWidgets) {
    EventListView view(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    const EventModel first = timedEvent(QStringLiteral("A"), at(11), at(12));
    const EventModel second = timedEvent(QStringLiteral("B"), at(13), at(14));
    days.onNext(DateEvents{kToday, {first, second}});
    view.resize(320, 300);
    view.show();
    const auto before = eventRows(view);
    ASSERT_EQ(before.size(), 2u);
    EventView* rowA =
        before[0]->viewModel()->title() == QStringLiteral("A") ? before[0] : before[1];

    // A copy of the second event with nothing but its title changed, so the list has one unchanged
    // event and one changed one.
    EventModel moved = second;
    moved.title = QStringLiteral("B, moved");
    days.onNext(DateEvents{kToday, {first, moved}});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto after = eventRows(view);
    ASSERT_EQ(after.size(), 2u);
    // Compares pointers: the same two widgets in the same child order. The count after it also
    // includes hidden rows, which eventRows would leave out.
    EXPECT_EQ(after, before) << "both widgets reused";
    EXPECT_EQ(view.findChildren<EventView*>().size(), 2) << "none left behind";
    std::vector<QString> clicked;
    QObject::connect(&view, &EventListView::rowClicked,
                     [&](const auto& row) { clicked.push_back(row->title()); });
    // Clicking each row shows which event its widget now stands for: a reused widget still tied to
    // the old model would report B. The titles are sorted because the click order follows the
    // child order.
    for (EventView* row : after)
        clickAt(row, QPointF(40, 10));
    std::sort(clicked.begin(), clicked.end());
    EXPECT_EQ(clicked, (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B, moved")}));
    EXPECT_EQ(rowA->viewModel()->title(), QStringLiteral("A"))
        << "the unchanged event keeps its own widget";
}

// The rows of the view from top to bottom.
std::vector<QWidget*> rowsInOrder(const EventListView& view) {
    std::vector<QWidget*> rows;
    for (int i = 0; i < view.layout()->count(); ++i)
        rows.push_back(view.layout()->itemAt(i)->widget());
    return rows;
}

TEST_F(EventListViews, ChangedEventsKeepTheRowsInTheirPlaces) {
    EventListView view(list, QMargins(4, 0, 4, 4), scaling.asObservable());
    std::vector<EventModel> events;
    for (int hour : {9, 11, 13, 15})
        events.push_back(
            timedEvent(QStringLiteral("Meeting at %1").arg(hour), at(hour), at(hour, 30)));
    days.onNext(DateEvents{kToday, events});
    view.resize(320, 600);
    view.show();
    // Computes the geometry now instead of at the next turn of the event loop, so the frames
    // recorded below are final. The same is needed after the titles change.
    view.layout()->activate();
    const auto before = rowsInOrder(view);
    ASSERT_EQ(before.size(), 8u) << "a section, four events and three gaps";
    std::vector<QRect> frames;
    for (QWidget* row : before)
        frames.push_back(row->geometry());

    for (auto& event : events)
        event.title += QStringLiteral(", moved");
    days.onNext(DateEvents{kToday, events});
    view.layout()->activate();
    EXPECT_EQ(rowsInOrder(view), before) << "every widget shows the row at its old place";
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i]->geometry(), frames[i]) << "row " << i << " did not move";
    ASSERT_EQ(eventRows(view).size(), 4u) << "no widget left behind";
    // Events sit at the odd indexes 1, 3, 5 and 7, with the section at 0 and the gaps at 2, 4 and
    // 6. The casts here rely on that, and the count of 8 above guards it.
    EXPECT_EQ(static_cast<EventView*>(before[1])->viewModel()->title(),
              QStringLiteral("Meeting at 9, moved"));
    EXPECT_EQ(static_cast<EventView*>(before[7])->viewModel()->title(),
              QStringLiteral("Meeting at 15, moved"));
}

// The window stands for the popover's: hiding it hides the list, as closing the popover does.
TEST_F(EventListViews, TheRowsClocksStopWhileTheListIsOffScreen) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new EventListView(list, QMargins(4, 0, 4, 4), scaling.asObservable()));
    days.onNext(DateEvents{kToday,
                           {timedEvent(QStringLiteral("A"), at(10), at(11)),
                            timedEvent(QStringLiteral("B"), at(12), at(13))}});
    window.resize(320, 300);
    window.show();
    f.advance(1);
    auto* gap = window.findChild<EventIntervalView*>();
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->text(), QStringLiteral("1h"));

    window.hide();
    // Reset after hiding, so readings made while the window was shown or being hidden do not
    // count.
    f.clock->reads = 0;
    f.advance(50 * 60); // 11:20:01: A is over, B starts in 40 minutes
    EXPECT_EQ(f.clock->reads, 0);
    EXPECT_EQ(gap->text(), QStringLiteral("1h"));
    window.show();
    // At 11:20:01 there are 39 minutes and 59 seconds left until 12:00, shown as 40m, so a started
    // minute counts in full. A minute later 38:59 remain and the text is 39m. Before the gap began
    // it showed its whole length, 1h.
    EXPECT_EQ(gap->text(), QStringLiteral("40m")) << "current as soon as it shows";
    f.advance(60);
    EXPECT_EQ(gap->text(), QStringLiteral("39m"));
}

// The program's clock, counting its readings.
class CountingSystemClock final : public orvo::core::DateProviding {
public:
    orvo::platform::Calendar calendar() const override { return englishCalendar(); }
    Date now() const override {
        ++reads;
        return Date::now();
    }

    // Mutable because now() is const in the interface and still has to count.
    mutable int reads = 0;
};

// With the program's own schedulers and clock, a hidden list wakes nothing.
TEST_F(EventListViews, OffScreenTheProgramsClockIsNotRead) {
    auto clock = std::make_shared<CountingSystemClock>();
    // A copy, so that exchanging the clock leaves the fixture's own services as they are.
    EventDetailsServices services = f.services();
    services.actions.dateProvider = clock;
    const auto wall = WallTimeScheduler::instance();
    auto live = std::make_shared<EventListViewModel>(
        EventDetailsSource::calendar, days.asObservable(), modal,
        rx::Observer<ContextCallbackAction>::dummy(), services, f.settings, rx::empty<rx::Unit>(),
        EventListViewModel::Schedulers{rx::MainThreadScheduler::instance(), wall, wall});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new EventListView(live, QMargins(4, 0, 4, 4), scaling.asObservable()));
    // The events are placed around the real time, because this clock cannot be set: A is halfway
    // through its hour, and the gap after it runs from 30 to 60 minutes ahead.
    const Date now = Date::now();
    days.onNext(DateEvents{
        now,
        {timedEvent(QStringLiteral("A"), now.addingSeconds(-1800), now.addingSeconds(1800)),
         timedEvent(QStringLiteral("B"), now.addingSeconds(3600), now.addingSeconds(7200))}});
    window.show();
    // Showing the window already reads the clock, so counting starts from here. At least three
    // further readings are needed, more than a single late update would explain.
    const int shownAt = clock->reads;
    // Real seconds tick here: on a machine busy with other sanitized tests the first ones come
    // late, so the limit is wider than the usual ten seconds.
    EXPECT_TRUE(
        processEventsUntil([&] { return clock->reads > shownAt + 2; }, std::chrono::seconds(30)))
        << "shown: the running row and the gap tick";

    window.hide();
    // Handles what hiding left in the event queue before the counter is cleared, so that a
    // leftover event is not mistaken for a tick.
    QApplication::processEvents();
    clock->reads = 0;
    // Only time shows that nothing ticks: a little over two seconds of it.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(2200));
    EXPECT_EQ(clock->reads, 0);
    window.show();
    EXPECT_GT(clock->reads, 0) << "read at once when shown";
}

// The name ends up both in the picture's file name and in the test's name, where GoogleTest
// accepts only letters, digits and underscores.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

class EventListScreenshots : public EventListViews,
                             public ::testing::WithParamInterface<Appearance> {
protected:
    // Runs after the fixture's constructor but before the test body, so the widgets a test creates
    // are built under the forced scheme.
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    // The appearance is one object shared by the whole process, so the forced scheme must be
    // lifted or it would carry over into later tests. TearDown also runs after a failed assertion.
    void TearDown() override {
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }

    // Takes over content: the layout makes it a child of the local frame, which deletes it on
    // return, so callers must not use the pointer afterwards. The frame is 320 wide with margins
    // of 8, leaving 304 for the content. The file name joins both names, as in event-list-dark.
    void save(QWidget* content, const char* name) {
        QWidget frame;
        frame.setAutoFillBackground(true);
        frame.setFixedWidth(320);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(content);
        saveScreenshot(&frame, outputDirectory(),
                       QString::fromLatin1(name) + u'-' + QString::fromLatin1(GetParam().name));
    }
};

TEST_P(EventListScreenshots, ADayWithEveryKindOfRow) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    f.preferences.showPastEvents.set(true);
    layout->addWidget(
        new EventListSummaryView(list->summary(), rx::just(true), scaling.asObservable()));
    layout->addWidget(new EventListView(list, QMargins(4, 0, 4, 4), scaling.asObservable()));
    days.onNext(DateEvents{kToday, fixtureDay()});
    // Runs the work due at 10:30, so the rows are up to date when the picture is taken.
    f.advance(0);
    save(content, "event-list");
}

TEST_P(EventListScreenshots, TheDropdown) {
    auto* dropdown = new Dropdown(scaling.asObservable());
    dropdown->addItems({QStringLiteral("Default browser"), QStringLiteral("Firefox")});
    QFont font;
    font.setPointSizeF(11);
    dropdown->setBaseFont(font);
    save(dropdown, "dropdown");
}

// Runs each test of the class once per appearance, with the name as the suffix of the test, so the
// two tests yield four pictures.
INSTANTIATE_TEST_SUITE_P(Appearances, EventListScreenshots,
                         ::testing::Values(Appearance{"light", OrvoColorScheme::light},
                                           Appearance{"dark", OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
