/*
 * Tests the agenda's list mode at two levels: the entries built from the model, and the widget
 * that draws them, answers clicks and offers them to accessibility tools. The fixture pushes
 * events into a fake service, and a load of the model carries them on to the entries. The widget
 * is made on first use, after one load, so events go in before that moment or the test loads the
 * model again. Clicks leave their traces in two places the tests read back: links opened through
 * the fake workspace, and ids of events whose card was requested.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/OrvoKit/AccessibleTree.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaListContent.h"
#include "Tivani/Agenda/AgendaListView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

using orvo::app::AgendaListContent;
using orvo::app::AgendaListEntry;
using orvo::app::AgendaListView;
using orvo::app::AgendaMode;
using orvo::core::EventModel;
using orvo::test::AccessibleText;
using orvo::test::AgendaModelFixture;
using orvo::test::accessibleTexts;
using orvo::test::findAccessible;
using orvo::test::pressAccessible;
using orvo::test::agendaEvent;

namespace {

// Puts the inherited model in list mode and holds the widget under test. Members are destroyed in
// reverse order, so view_, declared last, goes first, while the workspace and the cards vector
// that its callback writes to still exist.
struct ListFixture : AgendaModelFixture {
    ListFixture() { model().setMode(AgendaMode::list); }

    // Returns a copy of the stored event. To give an event a link, a status or the all-day flag,
    // change service->entries.back() after the call; a change to the returned value never reaches
    // the model.
    EventModel add(const char* id, const char* title, orvo::platform::Date start, orvo::platform::Date end) {
        service->entries.push_back(agendaEvent(QString::fromUtf8(id), QString::fromUtf8(title), start, end, *work));
        return service->entries.back();
    }
    // Reloads and builds the entries without creating a widget, so tests of pure content can add
    // events between two calls and see them in the second.
    std::vector<AgendaListEntry> entries() {
        model().load(false);
        return AgendaListContent::build(model());
    }
    // Creates the view once and returns the same one afterwards. It is shown and the event loop is
    // run before it is handed out, so that rectangles read by a test come from a finished layout
    // at 700 by 500.
    AgendaListView& view() {
        if (!view_) {
            model().load(false);
            // The card factory notes which event was asked for and returns a blank widget, since
            // the tests look at the id and not at the card's contents.
            view_ = std::make_unique<AgendaListView>(
                model(), workspace,
                [this](const EventModel& event, orvo::app::AgendaEventActions&, std::function<void()>) {
                    cards.push_back(event.id);
                    return new QWidget;
                });
            view_->resize(700, 500);
            view_->show();
            QApplication::processEvents();
        }
        return *view_;
    }
    // Takes a point in viewport coordinates, the same ones entryRect and joinRect give. sendEvent
    // delivers synchronously, so the effects can be checked as soon as this returns.
    void click(QPoint at) {
        QWidget* viewport = view().viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // On release the left button is the one that changed, but it is no longer held, hence
        // NoButton for the buttons still down.
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &release);
    }
    // Gives an index into the whole entry list, headers included: with one event the header is 0
    // and its row is 1. An event spread over several days yields its first row. A missing id marks
    // the test as failed but lets it continue with index 0.
    std::size_t rowOf(const QString& id) {
        const auto& all = view().entries();
        for (std::size_t i = 0; i < all.size(); ++i) {
            // The kind is checked first because only rows are known to carry an event; the pointer
            // is not followed for a header.
            if (all[i].kind == AgendaListEntry::Kind::row && all[i].event->id == id)
                return i;
        }
        ADD_FAILURE() << "no row for " << id.toStdString();
        return 0;
    }

    // Fixes the language of day names and the time format. It is declared before view_, so it is
    // in force when the widget is built and outlives it.
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    std::shared_ptr<orvo::test::FakeWorkspace> workspace = std::make_shared<orvo::test::FakeWorkspace>();
    std::vector<QString> cards;

private:
    std::unique_ptr<AgendaListView> view_;
};

// "Today 11 March" style lines, one per entry, so a test reads the whole table at once.
QStringList lines(const std::vector<AgendaListEntry>& entries) {
    QStringList result;
    for (const auto& entry : entries) {
        // A header becomes "label|date". A row is indented by two spaces and becomes
        // "title|start|end"; an all-day row has no end text, so it finishes with a bare bar.
        if (entry.kind == AgendaListEntry::Kind::header)
            result << entry.label + u'|' + entry.dateText;
        else
            result << QStringLiteral("  ") + entry.event->title + u'|' + entry.startText + u'|' +
                          entry.endText;
    }
    return result;
}

} // namespace

// The thirty days count the anchor itself: 21 days from 11 to 31 March plus 9 in April, so 9 April
// is in and 10 April is out. Days without events get no header. Night crosses midnight and is
// listed under both days with its full times, while Holiday ends at the midnight that opens 17
// March and so stays on the 16th alone.
TEST(AgendaListView, DaysWithEventsBecomeSectionsFromTheFirstToTheLastOfTheThirtyDays) {
    ListFixture f; // today: Wednesday 11 March 2026, the anchor
    f.add("a", "First day", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10));
    f.add("n", "Night", f.at(2026, 3, 12, 22), f.at(2026, 3, 13, 2));
    f.add("z", "Last day", f.at(2026, 4, 9, 8), f.at(2026, 4, 9, 9));
    f.add("o", "Outside", f.at(2026, 4, 10, 8), f.at(2026, 4, 10, 9));
    auto all = f.add("d", "Holiday", f.at(2026, 3, 16), f.at(2026, 3, 17));
    f.service->entries.back().isAllDay = true;
    // The character between the time and AM or PM is U+202F, a narrow no-break space; an ordinary
    // space would not compare equal.
    EXPECT_EQ(lines(f.entries()), (QStringList{
                                      "Today|March 11",
                                      "  First day|9:00\u202FAM|10:00\u202FAM",
                                      "Tomorrow|March 12",
                                      "  Night|10:00\u202FPM|2:00\u202FAM",
                                      "Friday|March 13",
                                      "  Night|10:00\u202FPM|2:00\u202FAM",
                                      "Monday|March 16",
                                      "  Holiday|all-day|",
                                      "Thursday|April 9",
                                      "  Last day|8:00\u202FAM|9:00\u202FAM",
                                  }));
}

// The anchor is moved a day behind the clock, which stays at 11 March. The 10th must then read as
// a plain weekday although it is the anchor, and the 12th as Tomorrow although it lies two days
// after the anchor.
TEST(AgendaListView, TodayAndTomorrowFollowTheClockNotTheAnchor) {
    ListFixture f;
    f.model().setAnchor(f.at(2026, 3, 10));
    f.add("y", "Yesterday", f.at(2026, 3, 10, 9), f.at(2026, 3, 10, 10));
    f.add("t", "Tomorrow", f.at(2026, 3, 12, 9), f.at(2026, 3, 12, 10));
    const auto entries = f.entries();
    // Two days with one event each give header, row, header, row, so the headers sit at 0 and 2.
    // The size is asserted first because the next lines index into the vector.
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(entries[0].label, QStringLiteral("Tuesday"));
    EXPECT_EQ(entries[2].label, QStringLiteral("Tomorrow"));
}

TEST(AgendaListView, SummaryNamesTheCalendarAPlaceThatIsNotALinkAndTheHeadCount) {
    struct Case {
        std::optional<QString> location;
        int people;
        const char* english;
        const char* portuguese;
    };
    // A web address is dropped from the summary, but "HTTP Room" stays, so beginning with those
    // four letters is not enough to count as a link. One person and three people cover the
    // singular and the plural, and a count of zero adds nothing.
    const Case cases[] = {
        {std::nullopt, 0, "Work", "Work"},
        {QStringLiteral(""), 0, "Work", "Work"},
        {QStringLiteral("https://zoom.us/j/1"), 0, "Work", "Work"},
        {QStringLiteral("HTTP Room"), 0, "Work \u00B7 HTTP Room", "Work \u00B7 HTTP Room"},
        {QStringLiteral("Room 4"), 1, "Work \u00B7 Room 4 \u00B7 1 person", "Work \u00B7 Room 4 \u00B7 1 pessoa"},
        {std::nullopt, 3, "Work \u00B7 3 people", "Work \u00B7 3 pessoas"},
    };
    for (const Case& c : cases) {
        // Start and end can be default dates because the summary carries no times.
        EventModel event = agendaEvent("e", "E", {}, {}, orvo::test::agendaCalendarModel("w", "Work"));
        event.location = c.location;
        event.participants.resize(static_cast<std::size_t>(c.people));
        {
            // The inner scope ends the English setting before the Portuguese one begins. The same
            // event must give both texts in one process, so the language has to be looked up at
            // each call and not kept from the first.
            orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
            EXPECT_EQ(AgendaListContent::summary(event), QString::fromUtf8(c.english));
        }
        orvo::test::ScopedEnvironment portuguese{{"LANGUAGE", "pt"}, {"LC_ALL", "pt_BR.UTF-8"}};
        EXPECT_EQ(AgendaListContent::summary(event), QString::fromUtf8(c.portuguese));
    }
}

TEST(AgendaListView, RowsMarkDeclinedEventsAndTeamsMeetings) {
    ListFixture f;
    f.add("t", "Teams", f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12));
    f.service->entries.back().url = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc"));
    f.add("z", "Zoom", f.at(2026, 3, 11, 12), f.at(2026, 3, 11, 13));
    f.service->entries.back().url = QUrl(QStringLiteral("https://zoom.us/j/123"));
    f.add("d", "Declined", f.at(2026, 3, 11, 13), f.at(2026, 3, 11, 14));
    f.service->entries.back().type = orvo::core::EventType::event(orvo::core::EventStatus::declined);
    const auto entries = f.entries();
    // Entry 0 is the Today header; the three rows follow by start time at 11, 12 and 13. The
    // declined event was given no link, so it also covers a row with neither Join nor badge.
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_TRUE(entries[1].link && entries[1].teamsBadge);
    EXPECT_TRUE(entries[2].link && !entries[2].teamsBadge);
    EXPECT_FALSE(entries[3].link || entries[3].teamsBadge);
    EXPECT_TRUE(entries[3].declined);
    EXPECT_FALSE(entries[1].declined);
}

TEST(AgendaListView, NothingInThePeriodOrNothingMatchingTheSearchLeavesTheEmptyState) {
    ListFixture f;
    EXPECT_TRUE(f.entries().empty());
    f.add("a", "Standup", f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12));
    EXPECT_FALSE(f.entries().empty());
    f.model().setSearchText(QStringLiteral("dentist"));
    // Builds straight from the model, without the reload that entries() does, so the search must
    // narrow events that are already loaded.
    EXPECT_TRUE(AgendaListContent::build(f.model()).empty());
    EXPECT_EQ(AgendaListContent::emptyText(), QStringLiteral("Nothing scheduled in these 30 days."));
}

TEST(AgendaListView, JoinOpensTheLinkWithoutTheCardAndTheRestOfTheRowOpensTheCard) {
    ListFixture f;
    f.add("z", "Zoom", f.at(2026, 3, 11, 12), f.at(2026, 3, 11, 13));
    f.service->entries.back().url = QUrl(QStringLiteral("https://zoom.us/j/123"));
    // The link is set before this call because rowOf creates the view, and with it loads the
    // model.
    const std::size_t row = f.rowOf(QStringLiteral("z"));
    const QRect join = f.view().joinRect(row);
    ASSERT_FALSE(join.isNull());
    f.click(join.center());
    ASSERT_EQ(f.workspace->opened.size(), 1U);
    EXPECT_EQ(f.workspace->opened.front(), QUrl(QStringLiteral("https://zoom.us/j/123")));
    EXPECT_TRUE(f.cards.empty());

    // Aims 20 pixels right and 10 down from the row's top left corner, which keeps clear of the
    // Join button.
    f.click(f.view().entryRect(row).topLeft() + QPoint(20, 10));
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("z")});
    EXPECT_EQ(f.view().detailsRow(), row);
    // The count is still one from the Join click, so opening the card opened no link.
    EXPECT_EQ(f.workspace->opened.size(), 1U);
}

TEST(AgendaListView, TheCardClosesWhenItsEventLeavesAfterAReload) {
    ListFixture f;
    f.add("a", "Standup", f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12));
    f.add("b", "Review", f.at(2026, 3, 11, 14), f.at(2026, 3, 11, 15));
    f.click(f.view().entryRect(f.rowOf(QStringLiteral("b"))).center());
    ASSERT_TRUE(f.view().detailsRow());
    // Removing the earlier event moves Review from entry 2 to entry 1. The open card must follow
    // its event by identity, since the old index now points past the end.
    f.service->entries.erase(f.service->entries.begin());
    f.model().load(false);
    EXPECT_EQ(f.view().detailsRow(), f.rowOf(QStringLiteral("b")));
    f.service->entries.clear();
    f.model().load(false);
    EXPECT_FALSE(f.view().detailsRow());
}

TEST(AgendaListView, ThePinnedHeaderAnswersClicksAtTheTopOnceTheListScrolls) {
    ListFixture f;
    // Twelve hour-long events from 8:00 to 20:00 make Today taller than the viewport. The
    // temporary byte array lives until the add call ends, and add copies its text into a QString,
    // so passing constData() is fine.
    for (int i = 0; i < 12; ++i)
        f.add(QByteArray::number(i).constData(), "Busy", f.at(2026, 3, 11, 8 + i), f.at(2026, 3, 11, 9 + i));
    f.add("x", "Later", f.at(2026, 3, 20, 8), f.at(2026, 3, 20, 9));
    auto& view = f.view();
    view.verticalScrollBar()->setValue(300);
    // After scrolling 300 pixels the header's own place is above the viewport. A hit five pixels
    // from the top still has to return entry 0, the header, and not the row beneath it.
    const auto top = view.entryAt(QPoint(100, 5));
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, 0U);
    EXPECT_EQ(view.entries()[*top].label, QStringLiteral("Today"));
}

TEST(AgendaListView, AHeaderFirstDrawnPinnedShowsItsTexts) {
    ListFixture f;
    for (int i = 0; i < 12; ++i) {
        const QByteArray today = QByteArray("a").append(QByteArray::number(i));
        const QByteArray tomorrow = QByteArray("b").append(QByteArray::number(i));
        f.add(today.constData(), "Busy", f.at(2026, 3, 11, 8 + i), f.at(2026, 3, 11, 9 + i));
        f.add(tomorrow.constData(), "Busy", f.at(2026, 3, 12, 8 + i), f.at(2026, 3, 12, 9 + i));
    }
    auto& view = f.view();
    const auto& all = view.entries();
    // The search starts after entry 0, the Today header, so it finds the second one: one header
    // and twelve rows put it at index 13.
    const auto tomorrow = static_cast<std::size_t>(
        std::find_if(all.begin() + 1, all.end(),
                     [](const AgendaListEntry& entry) {
                         return entry.kind == AgendaListEntry::Kind::header;
                     }) -
        all.begin());
    // Also catches a search that found nothing, because the index would then equal the size.
    ASSERT_LT(tomorrow + 6, all.size());
    // Straight to the middle of tomorrow's rows: its header is drawn only where it is pinned.
    view.verticalScrollBar()->setValue(view.entryRect(tomorrow + 6).top());
    // Grabbing the viewport paints it at once, so the pinned header has really been drawn before
    // it is checked.
    view.viewport()->grab();
    const auto top = view.entryAt(QPoint(100, 5));
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, tomorrow);
    EXPECT_EQ(view.entries()[tomorrow].label, QStringLiteral("Tomorrow"));
    EXPECT_EQ(view.entries()[tomorrow].dateText, QStringLiteral("March 12"));
}

TEST(AgendaListView, HeadingsRowsAndJoinAreReadByNameAndPressedAsClicks) {
    ListFixture f; // today: Wednesday 11 March 2026
    f.add("z", "Zoom", f.at(2026, 3, 11, 12), f.at(2026, 3, 11, 13));
    f.service->entries.back().url = QUrl(QStringLiteral("https://zoom.us/j/123"));
    f.add("d", "Holiday", f.at(2026, 3, 12), f.at(2026, 3, 13));
    f.service->entries.back().isAllDay = true;
    // Enough days below to push the last row out of sight.
    for (int day = 13; day < 31; ++day)
        f.add(QByteArray("r").append(QByteArray::number(day)).constData(),
              QByteArray("Row ").append(QByteArray::number(day)).constData(), f.at(2026, 3, day, 9),
              f.at(2026, 3, day, 10));
    auto& view = f.view();
    // The order matters as much as the names: heading, row, then that row's Join button. Join has
    // the event's title as its description, which tells apart the Join buttons of different rows.
    const auto texts = accessibleTexts(&view, {QAccessible::Heading, QAccessible::Button});
    ASSERT_GE(texts.size(), 5U);
    EXPECT_EQ(std::vector<AccessibleText>(texts.begin(), texts.begin() + 5),
              (std::vector<AccessibleText>{
                  {QAccessible::Heading, QStringLiteral("Today, March 11"), QString()},
                  {QAccessible::Button, QStringLiteral("Zoom"),
                   QStringLiteral("12:00\u202FPM \u2013 1:00\u202FPM, Work")},
                  {QAccessible::Button, QStringLiteral("Join"), QStringLiteral("Zoom")},
                  {QAccessible::Heading, QStringLiteral("Tomorrow, March 12"), QString()},
                  {QAccessible::Button, QStringLiteral("Holiday"), QStringLiteral("all-day, Work")},
              }));

    EXPECT_TRUE(
        pressAccessible(findAccessible(&view, QAccessible::Button, QStringLiteral("Join"))));
    ASSERT_EQ(f.workspace->opened.size(), 1U);
    EXPECT_TRUE(f.cards.empty());

    QAccessibleInterface* last =
        findAccessible(&view, QAccessible::Button, QStringLiteral("Row 30"));
    ASSERT_NE(last, nullptr);
    // A row out of sight must still be found and pressed. The same interface pointer is asked
    // again after the press, so the accessible item has to survive the scroll and the opening of
    // the card.
    EXPECT_TRUE(last->state().offscreen);
    EXPECT_TRUE(pressAccessible(last));
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("r30")});
    EXPECT_EQ(f.view().detailsRow(), f.rowOf(QStringLiteral("r30")));
    EXPECT_FALSE(last->state().offscreen) << "scrolled into sight for the card";
}

TEST(AgendaListView, TheEmptyStateIsReadAsItsText) {
    ListFixture f;
    EXPECT_EQ(accessibleTexts(&f.view(), {QAccessible::StaticText}),
              (std::vector<AccessibleText>{{QAccessible::StaticText,
                                            QStringLiteral("Nothing scheduled in these 30 days."),
                                            QString()}}));
}
