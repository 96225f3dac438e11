/*
 * Tests the agenda's month mode, from the rule that decides how many event chips fit a day cell to
 * the grid widget with its clicks, double clicks, search and accessible items. The fixture feeds
 * events through a fake service into the model and builds the widget on first use, so events are
 * added before that. Mouse events go to the widget at points taken from its own cell, chip and
 * overflow rectangles. Results are read back from the model's anchor and mode and from lists that
 * record requested cards and new-event dates.
 */
#include "tests/Tivani/Agenda/AgendaTestFixture.h"
#include "tests/OrvoKit/AccessibleTree.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaMonthView.h"
#include "Tivani/Agenda/MonthCellCapacity.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using orvo::app::AgendaMode;
using orvo::app::AgendaMonthView;
using orvo::app::MonthCellCapacity;
using orvo::core::EventModel;
using orvo::platform::Date;
using orvo::test::AccessibleText;
using orvo::test::AgendaModelFixture;
using orvo::test::findAccessible;
using orvo::test::pressAccessible;
using orvo::test::agendaEvent;

namespace {

// Switches the inherited model to month mode and records the dates for which a new event is
// requested. view_ is declared last, so the widget is destroyed before the vectors its callbacks
// write to.
struct MonthFixture : AgendaModelFixture {
    MonthFixture() {
        model().setMode(AgendaMode::month);
        editor.openEditor = [this](Date at, std::optional<QString>) { editorDates.push_back(at); };
    }
    // The id doubles as the title, so a test can look a chip up by the same text it used to add
    // it.
    void add(const char* id, Date start, Date end) {
        service->entries.push_back(
            agendaEvent(QString::fromUtf8(id), QString::fromUtf8(id), start, end, *work));
    }
    // The size counts on the first call only; later calls return the same widget unchanged. As
    // cellOf and the mouse helpers also call this, a test that wants its own size must ask for it
    // before using them.
    AgendaMonthView& view(QSize size = {840, 600}) {
        if (!view_) {
            model().load(false);
            view_ = std::make_unique<AgendaMonthView>(
                model(), [this](const EventModel& event, orvo::app::AgendaEventActions&, std::function<void()>) {
                    cards.push_back(event.id);
                    return new QWidget;
                });
            view_->resize(size);
            view_->show();
            QApplication::processEvents();
        }
        return *view_;
    }
    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, view().mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&view(), &event);
    }
    void click(QPointF at) {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // Follows the order Qt uses: press, release, double click, release. The first click therefore
    // takes full effect before the double click arrives, and may already have moved the grid.
    void doubleClick(QPointF at) {
        click(at);
        send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // For a day outside the grid this returns the number of days, 42, which is not a valid cell;
    // callers pass days they know to be shown.
    std::size_t cellOf(Date day) {
        const auto& days = view().days();
        return static_cast<std::size_t>(std::find(days.begin(), days.end(), day) - days.begin());
    }

    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    std::vector<Date> editorDates;
    std::vector<QString> cards;

private:
    std::unique_ptr<AgendaMonthView> view_;
};

} // namespace

TEST(AgendaMonthView, ChipsThatFitFollowTheRowHeight) {
    struct Case {
        double height;
        std::size_t events;
        std::size_t chips;
        const char* overflow;
    };
    // The first chip needs a height of 43 and each further one 17 more: 60 for two, 77 for three,
    // 94 for four. If not all fit, a chip's place goes to the overflow line, so three events at 60
    // give one chip and "+2 more". At 100, four fit but five give three and "+2 more". A negative
    // height counts as no room.
    const Case cases[] = {
        {40, 0, 0, ""},        {40, 1, 0, "+1 more"}, {42.9, 1, 0, "+1 more"}, {43, 1, 1, ""},
        {50, 1, 1, ""},        {50, 2, 0, "+2 more"}, {59.9, 2, 0, "+2 more"}, {60, 2, 2, ""},
        {60, 3, 1, "+2 more"}, {77, 3, 3, ""},        {100, 4, 4, ""},         {100, 5, 3, "+2 more"},
        {-5, 2, 0, "+2 more"},
    };
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    for (const Case& c : cases) {
        const auto fits = MonthCellCapacity::of(c.height, c.events);
        EXPECT_EQ(fits.chips, c.chips) << c.height << " " << c.events;
        EXPECT_EQ(fits.hidden, c.events - c.chips);
        EXPECT_EQ(fits.overflowText(), QString::fromUtf8(c.overflow)) << c.height << " " << c.events;
    }
    orvo::test::ScopedEnvironment portuguese{{"LANGUAGE", "pt"}, {"LC_ALL", "pt_BR.UTF-8"}};
    EXPECT_EQ(MonthCellCapacity::of(60, 3).overflowText(), QStringLiteral("+2 mais"));
}

TEST(AgendaMonthView, ShowsSixWeeksFromTheWeekOfTheFirstAndATinyWindowKeepsRowsOfOnePixel) {
    MonthFixture f; // March 2026 starts on a Sunday; weeks start on Monday
    auto& view = f.view({300, 20});
    // Six weeks of seven days: 6 days of February from Monday the 23rd, 31 of March and 5 of April
    // make 42.
    ASSERT_EQ(view.days().size(), 42U);
    EXPECT_EQ(view.days().front(), f.at(2026, 2, 23));
    EXPECT_EQ(view.days().back(), f.at(2026, 4, 5));
    EXPECT_GE(view.rowHeight(), 1.0);
    EXPECT_EQ(view.capacity(0).chips, 0U);
}

TEST(AgendaMonthView, AClickOnADayOfTheNextMonthMovesTheGridAndADoubleClickKeepsTheFirstDay) {
    MonthFixture f;
    auto& view = f.view();
    const Date april2 = f.at(2026, 4, 2);
    // Taken while March is shown, where 2 April is cell 38. The first click moves the grid to
    // April, which starts on 30 March, so the same point then lies on 7 May. The new event must
    // still go to 2 April, at 9:00.
    const QPointF point = view.cellRect(f.cellOf(april2)).center();
    f.doubleClick(point);
    EXPECT_EQ(f.model().anchor(), april2);
    ASSERT_EQ(f.editorDates.size(), 1U);
    EXPECT_EQ(f.editorDates.front(), f.at(2026, 4, 2, 9));
    // The grid now shows April; the same point is another day, and no click moved there.
    EXPECT_NE(view.days()[f.cellOf(april2)], view.days()[*view.cellAt(point)]);
}

// A double click on an event opens it in the editor, as in the time grid; it made a new
// event on that day.
TEST(AgendaMonthView, ADoubleClickOnAnEventOpensIt) {
    MonthFixture f;
    std::vector<QString> edited;
    // Set apart from openEditor, so the test can tell opening an existing event from starting a
    // new one.
    f.editor.openEditorForEvent = [&edited](const EventModel& event) { edited.push_back(event.id); };
    f.add("e0", f.at(2026, 3, 12, 8), f.at(2026, 3, 12, 9));
    auto& view = f.view({840, 600});
    const std::size_t cell = f.cellOf(f.at(2026, 3, 12));
    ASSERT_GT(view.capacity(cell).chips, 0U);
    f.doubleClick(view.chipRect(cell, 0).center());
    EXPECT_EQ(edited, std::vector<QString>{QStringLiteral("e0")});
    EXPECT_TRUE(f.editorDates.empty()) << "no new event";
}

TEST(AgendaMonthView, AChipOpensItsCardAndTheOverflowOpensTheDay) {
    MonthFixture f;
    for (int i = 0; i < 6; ++i)
        f.add(QByteArray("e").append(char('0' + i)).constData(), f.at(2026, 3, 12, 8 + i), f.at(2026, 3, 12, 9 + i));
    auto& view = f.view({840, 600});
    const std::size_t cell = f.cellOf(f.at(2026, 3, 12));
    // Both asserts guard the clicks that follow: without a visible chip or a hidden event,
    // chipRect or overflowRect would have nothing to point at.
    const auto fits = view.capacity(cell);
    ASSERT_GT(fits.chips, 0U);
    ASSERT_GT(fits.hidden, 0U);
    // The anchor is 11 March while the chip lies on the 12th, so an unwanted move would show.
    const Date anchor = f.model().anchor();
    f.click(view.chipRect(cell, 0).center());
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("e0")});
    EXPECT_EQ(f.model().anchor(), anchor);  // a chip does not move the anchor

    f.click(view.overflowRect(cell).center());
    EXPECT_EQ(f.model().mode(), AgendaMode::day);
    EXPECT_EQ(f.model().anchor(), f.at(2026, 3, 12));
}

TEST(AgendaMonthView, AnEventOverSeveralDaysHasAChipInEachAndASearchNarrowsThem) {
    MonthFixture f;
    f.add("Trip", f.at(2026, 3, 12, 10), f.at(2026, 3, 14, 10));
    f.add("Dentist", f.at(2026, 3, 13, 9), f.at(2026, 3, 13, 10));
    auto& view = f.view();
    EXPECT_EQ(view.capacity(f.cellOf(f.at(2026, 3, 12))).chips, 1U);
    EXPECT_EQ(view.capacity(f.cellOf(f.at(2026, 3, 13))).chips, 2U);
    EXPECT_EQ(view.capacity(f.cellOf(f.at(2026, 3, 14))).chips, 1U);
    // The search takes effect without a reload and ignores case: "dent" keeps Dentist and drops
    // Trip, so the 13th goes from two chips to one.
    f.model().setSearchText(QStringLiteral("dent"));
    EXPECT_EQ(view.capacity(f.cellOf(f.at(2026, 3, 12))).chips, 0U);
    EXPECT_EQ(view.capacity(f.cellOf(f.at(2026, 3, 13))).chips, 1U);
}

TEST(AgendaMonthView, DaysChipsAndTheirOverflowAreReadByNameAndPressedAsClicks) {
    MonthFixture f; // now: Wednesday 11 March 2026, the anchor
    f.add("Standup", f.at(2026, 3, 11, 9), f.at(2026, 3, 11, 10));
    for (int i = 0; i < 8; ++i)
        f.add(QByteArray("Busy ").append(QByteArray::number(i)).constData(),
              f.at(2026, 3, 12, 8 + i), f.at(2026, 3, 12, 8 + i, 30));
    auto& view = f.view();
    const auto textOf = [](QAccessibleInterface* node) {
        return AccessibleText{node->role(), node->text(QAccessible::Name),
                              node->text(QAccessible::Description)};
    };
    QAccessibleInterface* today =
        findAccessible(&view, QAccessible::Button, QStringLiteral("Wednesday, March 11, 2026"));
    QAccessibleInterface* busy =
        findAccessible(&view, QAccessible::Button, QStringLiteral("Thursday, March 12, 2026"));
    QAccessibleInterface* chip =
        findAccessible(&view, QAccessible::Button, QStringLiteral("Standup"));
    ASSERT_TRUE(today && busy && chip);
    EXPECT_EQ(textOf(today).description, QStringLiteral("Today, 1 event"));
    EXPECT_TRUE(today->state().selected);
    EXPECT_EQ(textOf(busy).description, QStringLiteral("8 events"));
    EXPECT_FALSE(busy->state().selected);
    EXPECT_EQ(textOf(chip).description, QStringLiteral("9:00\u202FAM"));
    // The number of visible chips depends on the layout, so the overflow label is worked out from
    // it; with 3 shown it would be "+5 more".
    const std::size_t shown = view.capacity(f.cellOf(f.at(2026, 3, 12))).chips;
    ASSERT_LT(shown, 8U);
    const QString more = QStringLiteral("+%1 more").arg(8 - shown);
    QAccessibleInterface* overflow = findAccessible(&view, QAccessible::Button, more);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(textOf(overflow).description, QStringLiteral("Thursday, March 12, 2026"));
    // Busy 7 starts last and is hidden behind the overflow line, so it must not be offered as a
    // button.
    EXPECT_EQ(findAccessible(&view, QAccessible::Button, QStringLiteral("Busy 7")), nullptr)
        << "behind +N more";

    EXPECT_TRUE(pressAccessible(chip));
    EXPECT_EQ(f.cards, std::vector<QString>{QStringLiteral("Standup")});
    EXPECT_EQ(view.shownCard()->eventId, QStringLiteral("Standup"));

    // A day's press selects it as a click does.
    EXPECT_TRUE(pressAccessible(busy));
    EXPECT_EQ(f.model().anchor(), f.at(2026, 3, 12));
    // The day is looked up again after the press, so its selected state is read from the current
    // tree and not from the earlier pointer.
    EXPECT_TRUE(
        findAccessible(&view, QAccessible::Button, QStringLiteral("Thursday, March 12, 2026"))
            ->state()
            .selected);

    EXPECT_TRUE(pressAccessible(findAccessible(&view, QAccessible::Button, more)));
    EXPECT_EQ(f.model().mode(), AgendaMode::day);
    EXPECT_EQ(f.model().anchor(), f.at(2026, 3, 12));
}
