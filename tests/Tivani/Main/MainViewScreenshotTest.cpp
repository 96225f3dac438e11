// The popover's content and its toolbar menus, light and dark, in Portuguese and English,
// written as PNG files for a person to look at. Run one case per process: the application's
// texts are read once per process.
#include "Tivani/Main/MainViewAreas.h"
#include "platform/rx/Just.h"
#include "Tivani/Main/MainViewController.h"

#include "Tivani/Controls/TrackedMenu.h"
#include "Tivani/Popover/Popover.h"
#include "Tivani/Popover/PopoverWindow.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Preferences/PreferenceDefaults.h"
#include "tests/Tivani/Settings/TestSettingsViewModel.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/fakes/FakeCalendarService.h"
#include "platform/statusitems/StatusItem.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/Tivani/Main/LanguageScope.h"
#include "tests/Tivani/Main/MainViewFakes.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include "Tivani/Controls/ImageButton.h"
#include "Tivani/EventList/EventListSectionView.h"
#include "Tivani/EventList/EventListSummaryView.h"
#include "Tivani/EventList/EventView.h"
#include "Tivani/Strings/Strings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace orvo::app;
using orvo::kit::OrvoColorScheme;
namespace rx = orvo::platform::rx;

namespace {

// A tray item that drops pictures and tooltips and keeps only the last visibility it was given, so
// `isVisible` answers the controller consistently.
class QuietItem final : public orvo::platform::StatusItem {
public:
    void setImage(const QImage&) override {}
    void setToolTip(const QString&) override {}
    void setVisible(bool value) override { visible_ = value; }
    bool isVisible() const override { return visible_; }

private:
    bool visible_ = false;
};

// Builds a whole main view controller over fakes and a scheduler that moves only when told to. The
// parameter is a pair: whether the texts are in Portuguese, then the colour scheme. The usual
// order in a test is to add events, call `open`, drive the view model, call `settle` and then
// measure or save.
class MainViewScreenshots : public ::testing::TestWithParam<std::tuple<bool, OrvoColorScheme>> {
protected:
    // The language and the forced scheme are in place before the controller is built, so its views
    // are made under them from the start.
    void SetUp() override {
        portuguese_ = std::get<0>(GetParam());
        scheme_ = std::get<1>(GetParam());
        language_ = std::make_unique<orvo::test::LanguageScope>(portuguese_);
        orvo::kit::OrvoApplicationAppearance::instance().setForcedScheme(scheme_);
        // Popovers see the same surroundings on each machine: a clock that stands still, a screen
        // area 1920 by 1050 starting at y 30, and a pointer far outside it, so that nothing is
        // drawn or closed because of where the real pointer happens to be.
        Popover::setEnvironment({
            .now = [] { return std::chrono::steady_clock::time_point(std::chrono::hours(1)); },
            .visibleFrameAt = [](QPointF) { return QRectF(0, 30, 1920, 1050); },
            .cursor = [] { return QPointF(-500, -500); },
            .hasCompositor = [] { return true; },
        });
        // "Now" is 14 January 2026 at 10:20 in Lisbon. The sample events are placed around this
        // moment, so moving it changes which of them are past and how many rows "today" has. Only
        // the calendar's locale follows the language; the instant is the same in both.
        dates_ = std::make_shared<orvo::test::FakeObservableDateProvider>(
            orvo::test::gregorian("Europe/Lisbon", portuguese_ ? "pt_BR" : "en_US"),
            orvo::test::wallTime(orvo::test::gregorian("Europe/Lisbon"), 2026, 1, 14, 10, 20));
        // The services take plain pointers to the fixture's fields, so those fields must outlive
        // the controller.
        MainViewController::Services services;
        services.dateProvider = dates_.get();
        services.settings = &settings_;
        services.launchServices = &launchServices_;
        services.isAppActive = active_.asObservable();
        services.didWake = wake_.asObservable();
        services.screenFrame = [] { return QRect(0, 30, 1920, 1050); };
        services.makeStatusItem = [](const QString&) { return std::make_unique<QuietItem>(); };
        // One test scheduler serves as main and time scheduler here, and again as main and wall
        // scheduler for the areas below. Delays therefore pass together, and only when `settle`
        // advances it.
        services.mainScheduler = scheduler_;
        services.timeScheduler = scheduler_;
        MainViewController::Hooks hooks;
        // This has to come before the loop below that gathers calendar ids: with `calendarList`
        // still empty, no calendar would be enabled.
        addSampleDay();
        registerDefaultPrefs(preferences_, dates_->calendar(), {QStringLiteral("en")});
        MainViewAreas areas;
        areas.calendarService = calendarService_;
        areas.dateProvider = dates_;
        areas.calendarSettings = &preferenceSettings_;
        areas.listSettings = &preferenceSettings_;
        areas.preferences = &preferences_;
        areas.detailsServices.actions.dateProvider = dates_;
        areas.detailsServices.actions.calendarService = calendarService_.get();
        areas.textScaling = scaling_.asObservable();
        QStringList calendars;
        for (const auto& calendar : calendarService_->calendarList)
            calendars.append(calendar.id);
        areas.enabledCalendars = orvo::platform::rx::just(calendars);
        areas.mainScheduler = scheduler_;
        areas.wallScheduler = scheduler_;
        // The hook keeps its own copy of `areas`, because the local one ends with `SetUp`. It lets
        // the real areas be made and then replaces just the pending invitations with `invites_`,
        // so a test decides whether there are any.
        hooks.makeAreas = [this, areas](const MainViewController::AreaInputs& inputs) {
            MainViewController::Areas made = areas.make(inputs);
            made.hasPendingInvites = invites_.asObservable();
            return made;
        };
        controller_ = std::make_unique<MainViewController>(std::move(services), std::move(hooks));
    }

    // The order matters: popovers close first, pending events run, and only then does the
    // controller go, followed by another round of events. The system's environment returns last,
    // once the fixture's views no longer need the fixed one.
    void TearDown() override {
        for (const auto& popover : Popover::openPopovers())
            popover->setBehavior(Popover::Behavior::transient);
        Popover::closeAll();
        QApplication::processEvents();
        controller_.reset();
        QApplication::processEvents();
        Popover::setEnvironment(Popover::systemEnvironment());
    }

    // A working day with a few meetings in the calendar "Work".
    void addSampleDay() {
        const auto calendar = orvo::test::gregorian("Europe/Lisbon");
        orvo::core::CalendarModel work;
        work.id = QStringLiteral("work");
        work.title = QStringLiteral("Work");
        work.colorValue = orvo::core::CalendarColor::systemBlue;
        calendarService_->calendarList = {work};
        struct Sample {
            const char* title;
            int day, hour, minute, minutes;
        };
        // Three of the five fall on the 14th, the fixed today, and a later test counts on exactly
        // that. At 10:20 "Standup" is already over (9:30 plus 15 minutes is 9:45), while the lunch
        // and the review are still ahead.
        const Sample samples[] = {{"Standup", 14, 9, 30, 15},
                                  {"Lunch with Ana", 14, 12, 0, 60},
                                  {"Design review", 14, 15, 0, 60},
                                  {"Dentist", 16, 11, 0, 45},
                                  {"Release", 21, 10, 0, 30}};
        for (const Sample& sample : samples) {
            orvo::core::EventModel event;
            // The title doubles as the id, so two samples with the same title would share an id.
            event.id = QString::fromLatin1(sample.title);
            event.title = event.id;
            event.start =
                orvo::test::wallTime(calendar, 2026, 1, sample.day, sample.hour, sample.minute);
            event.end = event.start.addingSeconds(sample.minutes * 60.0);
            event.calendar = work;
            event.type = orvo::core::EventType::event(orvo::core::EventStatus::accepted);
            calendarService_->entries.push_back(event);
        }
    }

    // `count` meetings on `day` of January 2026 whose titles take a whole row.
    void addMeetings(int day, int count, const char* title) {
        const auto calendar = orvo::test::gregorian("Europe/Lisbon");
        for (int k = 0; k < count; ++k) {
            orvo::core::EventModel event;
            // Title, day and index together make the id, so calls with another title or another
            // day don't collide; repeating both would give the same ids again.
            event.id = QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(title)).arg(day).arg(k);
            event.title = QStringLiteral("%1 %2 with the whole product team")
                              .arg(QString::fromLatin1(title), QString::number(k + 1));
            // Two meetings start in each hour from 8:00: k = 0 gives 8:00, k = 1 gives 8:30 and k
            // = 6 gives 11:00. Each lasts 25 minutes, so it ends before the next one starts.
            event.start = orvo::test::wallTime(calendar, 2026, 1, day, 8 + k / 2, (k % 2) * 30);
            event.end = event.start.addingSeconds(25 * 60.0);
            // Relies on `addSampleDay` having filled the list; `front` on an empty one would be
            // undefined.
            event.calendar = calendarService_->calendarList.front();
            event.type = orvo::core::EventType::event(orvo::core::EventStatus::accepted);
            calendarService_->entries.push_back(event);
        }
        // The controller already exists when a test adds meetings, so the new entries are
        // announced instead of being left for it to find.
        calendarService_->announceDataChange();
    }

    // The rows the list shows, and whether each lies whole inside the visible part of the list.
    std::vector<std::pair<QWidget*, bool>> listRows() {
        QScrollArea* scroll = controller_->eventListScroll();
        std::vector<std::pair<QWidget*, bool>> rows;
        // `findChildren` goes through all levels and returns widgets in the order of the widget
        // tree, not sorted by their place on screen. Hidden widgets are left out, so leftovers of
        // an earlier state don't count as rows.
        for (QWidget* row : scroll->widget()->findChildren<QWidget*>()) {
            if (!row->isVisible() || (qobject_cast<EventView*>(row) == nullptr &&
                                      dynamic_cast<EventListSectionView*>(row) == nullptr))
                continue;
            // Mapping to the viewport takes the scroll position into account. A row counts as
            // whole only if no pixel is outside: in a viewport 300 high, a row at y 280 that is 40
            // high reaches 319 and gives false.
            const QRect inViewport(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
            rows.emplace_back(row, scroll->viewport()->rect().contains(inViewport));
        }
        return rows;
    }

    void open() {
        // The point is the middle of the 1920 wide screen, one pixel above the visible area that
        // starts at y 30, where a bar with tray items would be.
        controller_->toggleMainPopover(QPoint(960, 29));
        settle();
    }

    // Moves the virtual clock by half a second in five steps and runs Qt's events after each. Work
    // often passes between the two, a scheduled step posting an event and that event scheduling
    // something more, so one single jump of 500 ms could leave the later links of such a chain
    // undone.
    void settle() {
        for (int round = 0; round < 5; ++round) {
            scheduler_->advanceBy(std::chrono::milliseconds(100));
            QApplication::processEvents();
        }
    }

    // The file name carries screen, language and scheme, for example `popover-today-pt-dark.png`,
    // so that the four runs of a case don't overwrite one another.
    void save(QWidget* widget, const char* screen) {
        QApplication::processEvents();
        // Events run before this so that pending layout changes count in the size, and again after
        // it so that the children have their new places when the picture is taken.
        widget->adjustSize();
        QApplication::processEvents();
        const QImage shot = widget->grab().toImage();
        // A fatal assertion leaves only this function; the calling test goes on after it.
        ASSERT_FALSE(shot.isNull()) << screen;
        const QString name = QStringLiteral("%1-%2-%3.png")
                                 .arg(QString::fromLatin1(screen),
                                      portuguese_ ? QStringLiteral("pt") : QStringLiteral("en"),
                                      scheme_ == OrvoColorScheme::dark ? QStringLiteral("dark")
                                                                       : QStringLiteral("light"));
        EXPECT_TRUE(shot.save(orvo::test::kitTestOutputDirectory().filePath(name)));
    }

    QWidget* popoverWindow() { return controller_->popover()->window(); }

    bool portuguese_ = false;
    OrvoColorScheme scheme_ = OrvoColorScheme::light;
    std::unique_ptr<orvo::test::LanguageScope> language_;
    std::shared_ptr<orvo::test::FakeObservableDateProvider> dates_;
    std::shared_ptr<orvo::test::FakeCalendarService> calendarService_ =
        std::make_shared<orvo::test::FakeCalendarService>();
    LocalStorageProvider preferences_{std::make_shared<orvo::platform::InMemoryUserDefaults>()};
    // Built from `preferences_`, so it must stay declared after it.
    orvo::test::TestSettingsViewModel preferenceSettings_{preferences_};
    orvo::test::FakeMainViewSettings settings_;
    orvo::test::CountingLaunchServices launchServices_;
    rx::BehaviorSubject<bool> active_{true};
    rx::BehaviorSubject<bool> invites_{false};
    rx::PublishSubject<rx::Unit> wake_;
    rx::BehaviorSubject<double> scaling_{1.0};
    std::shared_ptr<rx::TestScheduler> scheduler_ = std::make_shared<rx::TestScheduler>();
    // Declared last so that it would be destroyed first, before the fields it points to;
    // `TearDown` normally releases it earlier.
    std::unique_ptr<MainViewController> controller_;
};

TEST_P(MainViewScreenshots, PopoverToday) {
    open();
    save(popoverWindow(), "popover-today");
}

TEST_P(MainViewScreenshots, PopoverSearch) {
    open();
    controller_->mainViewModel().showSearchInputObserver.onNext({});
    controller_->searchInput()->setText(portuguese_ ? QStringLiteral("almoço março 2027")
                                                    : QStringLiteral("lunch march 2027"));
    controller_->mainViewModel().searchInputFocusObserver.onNext(true);
    settle();
    save(popoverWindow(), "popover-search");
}

TEST_P(MainViewScreenshots, PopoverInvitations) {
    // Set before the popover opens: a `BehaviorSubject` keeps its latest value and hands it to
    // whoever subscribes later.
    invites_.onNext(true);
    open();
    controller_->mainViewModel().showInvitesObserver.onNext(true);
    settle();
    save(popoverWindow(), "popover-invitations");
}

TEST_P(MainViewScreenshots, ALongerDayShowsEveryRowWholeAndAtFullWidth) {
    // The 15th has no sample event, so the day holds exactly these seven.
    addMeetings(15, 7, "Planning");
    open();
    controller_->mainViewModel().selectDateObserver.onNext(
        orvo::test::wallTime(orvo::test::gregorian("Europe/Lisbon"), 2026, 1, 15, 12, 0));
    settle();
    QScrollArea* scroll = controller_->eventListScroll();
    const auto rows = listRows();
    ASSERT_GE(rows.size(), 8u) << "a section and seven meetings";
    for (const auto& [row, whole] : rows) {
        EXPECT_TRUE(whole) << "a row cut at " << row->geometry().bottom() << " of "
                           << scroll->viewport()->height();
        // Up to 8 pixels may be missing, which is also the greatest width the next test accepts
        // for the slim bar.
        EXPECT_GE(row->width(), scroll->viewport()->width() - 8) << "a row narrowed";
    }
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "no classic scroll bar";
    save(popoverWindow(), "popover-longer-day");
}

TEST_P(MainViewScreenshots, AListLongerThanTheScreenScrollsUnderASlimBar) {
    addMeetings(15, 40, "Planning");
    open();
    controller_->mainViewModel().selectDateObserver.onNext(
        orvo::test::wallTime(orvo::test::gregorian("Europe/Lisbon"), 2026, 1, 15, 12, 0));
    settle();
    QScrollArea* scroll = controller_->eventListScroll();
    EXPECT_LE(popoverWindow()->height(), 1050 - 30) << "within the screen";
    // The range is read from the scroll area's own bar, which keeps it even while that bar is
    // hidden.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the list scrolls";
    // Only the width is checked: in a list that scrolls, rows beyond the viewport are cut as a
    // matter of course.
    for (const auto& [row, whole] : listRows())
        EXPECT_GE(row->width(), scroll->viewport()->width() - 8) << "a row narrowed";
    // All bars below the scroll area are searched, so it doesn't matter whether the slim one is
    // the area's own or a separate widget.
    const auto bars = scroll->findChildren<QScrollBar*>();
    const bool slimBarShown = std::any_of(bars.begin(), bars.end(), [](QScrollBar* bar) {
        return bar->isVisible() && bar->orientation() == Qt::Vertical && bar->width() <= 8;
    });
    EXPECT_TRUE(slimBarShown);
}

TEST_P(MainViewScreenshots, TheDayShowsWholeAgainAfterASearchThatFoundNothing) {
    open();
    // Measured before the search, as the height the popover must come back to exactly.
    const int dayHeight = popoverWindow()->height();
    controller_->mainViewModel().showSearchInputObserver.onNext({});
    controller_->searchInput()->setText(QStringLiteral("zzzz"));
    // Each step settles by itself, so the list really passes through its empty state; changes made
    // in one go might merge, and the shrinking this test is about would not happen.
    settle();
    controller_->searchInput()->setText(QString());
    settle();
    controller_->mainViewModel().hideSearchInputObserver.onNext({});
    settle();
    const auto rows = listRows();
    ASSERT_GE(rows.size(), 4u) << "the day's section and its three meetings";
    for (const auto& [row, whole] : rows)
        EXPECT_TRUE(whole) << "a row cut at " << row->geometry().bottom() << " of "
                           << controller_->eventListScroll()->viewport()->height();
    EXPECT_EQ(popoverWindow()->height(), dayHeight);
}

TEST_P(MainViewScreenshots, ASearchThatFindsMoreThanTheListHoldsSaysSo) {
    addMeetings(20, 20, "Retro");
    open();
    controller_->mainViewModel().showSearchInputObserver.onNext({});
    controller_->searchInput()->setText(QStringLiteral("Retro"));
    settle();
    QStringList sections;
    for (const auto& [row, whole] : listRows())
        if (auto* section = dynamic_cast<EventListSectionView*>(row))
            sections.append(section->title());
    ASSERT_FALSE(sections.isEmpty());
    // None of the sample titles contains "Retro", so the total is exactly the 20 added: 12 are
    // shown and 8 left out. The expected text comes from `Strings`, which makes the check hold in
    // both languages.
    EXPECT_EQ(sections.back(), Strings::EventList::shownOfTotal(12, 20));
    save(popoverWindow(), "popover-search-more");
}

TEST_P(MainViewScreenshots, TheSummaryKeepsEachTitleAndCountOnOneLine) {
    const auto calendar = orvo::test::gregorian("Europe/Lisbon");
    orvo::core::EventModel overdue;
    overdue.id = QStringLiteral("overdue");
    overdue.title = QStringLiteral("Send the invoices");
    overdue.start = orvo::test::wallTime(calendar, 2026, 1, 13, 9, 0);
    // The reminder begins and ends at the same moment, a day before the fixed now.
    overdue.end = overdue.start;
    overdue.calendar = calendarService_->calendarList.front();
    overdue.type = orvo::core::EventType::reminder(false);
    orvo::core::EventModel trip;
    trip.id = QStringLiteral("trip");
    trip.title = QStringLiteral("Trip");
    trip.start = orvo::test::wallTime(calendar, 2026, 1, 14, 0, 0);
    // The all-day event runs from midnight to the next midnight, which covers the 14th.
    trip.end = orvo::test::wallTime(calendar, 2026, 1, 15, 0, 0);
    trip.isAllDay = true;
    trip.calendar = calendarService_->calendarList.front();
    trip.type = orvo::core::EventType::event(orvo::core::EventStatus::accepted);
    calendarService_->entries.push_back(overdue);
    calendarService_->entries.push_back(trip);
    calendarService_->announceDataChange();
    open();
    auto* summary = popoverWindow()->findChild<EventListSummaryView*>();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->isVisible());
    const auto labels = summary->findChildren<QLabel*>();
    int shown = 0;
    for (const QLabel* label : labels) {
        if (!label->isVisible())
            continue;
        // Counted so that the checks below can't pass merely because no label was visible.
        ++shown;
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()))
            << label->text().toStdString();
        // Less than two line spacings means a single line: with a spacing of 16, a height of 31
        // passes and 32 fails.
        EXPECT_LT(label->height(), 2 * metrics.lineSpacing()) << label->text().toStdString();
    }
    EXPECT_EQ(shown, 3);
    save(popoverWindow(), "popover-summary");
}

// How far the most distinct pixel of a button's picture is from the panel behind it.
int iconContrast(QWidget* window, QWidget* button) {
    const QImage shot = window->grab().toImage();
    const QColor panel = window->palette().color(QPalette::Window);
    // The picture is of the whole window, so the button's frame is mapped into it. Its coordinates
    // index the pixels directly, which expects one picture pixel per logical pixel.
    const QRect frame(button->mapTo(window, QPoint(0, 0)), button->size());
    int contrast = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x)
            contrast = std::max(contrast,
                                std::abs(QColor(shot.pixel(x, y)).lightness() - panel.lightness()));
    return contrast;
}

TEST_P(MainViewScreenshots, ButtonsFollowASwitchOfAppearanceWhileRunning) {
    open();
    const OrvoColorScheme other =
        scheme_ == OrvoColorScheme::dark ? OrvoColorScheme::light : OrvoColorScheme::dark;
    // The popover is already open here, so widgets that exist must recolour themselves. An icon
    // left in the old ink would nearly match the new panel: ink at 20 on a panel at 40 gives 20,
    // far below the 100 asked for.
    orvo::kit::OrvoApplicationAppearance::instance().setForcedScheme(other);
    settle();
    for (const char* name :
         {"prev", "reset", "next", "pin", "create", "reminders", "calendar", "settings"}) {
        ImageButton* button = controller_->button(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        if (!button->isVisible())
            continue;
        EXPECT_GT(iconContrast(popoverWindow(), button), 100) << name;
    }
    // `save` names the file after `scheme_`, so it has to hold the scheme now on screen: the run
    // that began light writes the dark picture, and the other way round.
    scheme_ = other;
    save(popoverWindow(), "popover-after-switch");
}

// The menus are drawn without opening the popover. The create menu belongs to the test and lives
// until its end, while the settings menu is only borrowed from the controller.
TEST_P(MainViewScreenshots, Menus) {
    auto create = controller_->makeCreateMenu(controller_->mainViewModel().createMenuItems());
    save(create.get(), "create-menu");
    save(controller_->settingsMenu(), "settings-menu");
}

// Two languages times two schemes run each case four times; the order of the generators must match
// the tuple that `SetUp` reads.
INSTANTIATE_TEST_SUITE_P(LanguagesAndSchemes, MainViewScreenshots,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(OrvoColorScheme::light,
                                                              OrvoColorScheme::dark)));

} // namespace
