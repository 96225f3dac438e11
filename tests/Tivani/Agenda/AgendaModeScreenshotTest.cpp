// Draws the agenda window in its list, month, year, week and day modes offscreen, light and dark, and
// writes the pictures for a person to look at.
#include "tests/Tivani/Agenda/AgendaWindowFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnvironment.h"

#include "Tivani/Agenda/AgendaView.h"
#include "Tivani/Agenda/AgendaViewModel.h"
#include "Tivani/Agenda/AgendaWindow.h"
#include "Tivani/Agenda/EventDetailCard.h"
#include "Tivani/Agenda/AgendaYearView.h"
#include "Tivani/Agenda/TimeGridBody.h"
#include "Tivani/People/AttendeeAvatar.h"
#include "Tivani/People/PeoplePhotos.h"
#include "Tivani/People/PeoplePhotosPermissionButton.h"
#include "Tivani/People/ShareEventButton.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using orvo::app::AgendaMode;
using orvo::core::CalendarColor;
using orvo::core::EventModel;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::test::agendaCalendarModel;
using orvo::test::agendaEvent;

namespace {

// The name ends up both in the picture's file name and in the test's name; the scheme is what the
// application is forced into while that test runs.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

constexpr Appearance appearances[] = {{"light", OrvoColorScheme::light}, {"dark", OrvoColorScheme::dark}};

// With the environment variable set, pictures go to an Agenda folder beneath it; otherwise to the
// path compiled in, used as it is. mkpath creates the folder and its missing parents, and does
// nothing if it is already there.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_AGENDA_TEST_OUTPUT_DIR) : path + QStringLiteral("/Agenda");
    QDir directory(path);
    directory.mkpath(QStringLiteral("."));
    return directory;
}

orvo::core::CalendarModel coloured(const char* id, const char* title, CalendarColor::Named color) {
    auto calendar = agendaCalendarModel(QString::fromUtf8(id), QString::fromUtf8(title), QStringLiteral("Work"));
    calendar.colorValue = CalendarColor::named(color);
    return calendar;
}

// Each test in the suite runs once per appearance, and its pictures carry the appearance as a
// suffix, so the light and dark ones do not overwrite each other.
class AgendaModeScreenshots : public ::testing::TestWithParam<Appearance> {
protected:
    void SetUp() override { OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme); }
    // The forced scheme lives in an application-wide instance. Without this reset, later tests in
    // the same process would inherit the last appearance.
    void TearDown() override { OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt); }

    // Fills the fake service with events that stress different parts of the drawing. Tests call it
    // before showing the window, so the first load already sees them. Events are pushed as copies,
    // which is why each one gets its link, status or all-day flag before push_back.
    void busyMonth() {
        const auto work = coloured("w", "Work", CalendarColor::Named::systemBlue);
        const auto team = coloured("t", "Team", CalendarColor::Named::systemOrange);
        const auto home = coloured("h", "Home", CalendarColor::Named::systemGreen);
        // The order is relied on elsewhere: tests take the Work calendar as front() and the Team
        // calendar as index 1.
        f.service->calendarList = {work, team, home};
        auto& entries = f.service->entries;
        EventModel standup = agendaEvent("s", "Standup", f.at(2026, 3, 11, 9, 30), f.at(2026, 3, 11, 9, 45), work);
        standup.url = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc"));
        standup.participants.resize(4);
        entries.push_back(standup);
        // The long title shows how text is cut in a narrow block. The meeting also shares 11:00 to
        // 12:00 with Design critique below, so the two must be laid out side by side.
        EventModel review = agendaEvent("r", "Quarterly planning review and budget with the whole department",
                                        f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12, 30), team);
        review.location = QStringLiteral("Room 4, second floor");
        review.url = QUrl(QStringLiteral("https://zoom.us/j/123"));
        entries.push_back(review);
        EventModel declined = agendaEvent("d", "Vendor call", f.at(2026, 3, 11, 15), f.at(2026, 3, 11, 16), team);
        declined.type = orvo::core::EventType::event(orvo::core::EventStatus::declined);
        entries.push_back(declined);
        EventModel pending = agendaEvent("p", "Design critique", f.at(2026, 3, 11, 11), f.at(2026, 3, 11, 12), work);
        pending.type = orvo::core::EventType::event(orvo::core::EventStatus::pending);
        entries.push_back(pending);
        // An all-day event ends at the midnight after its last day, so this one covers 16, 17 and
        // 18 March and draws as a bar over three days.
        EventModel trip = agendaEvent("trip", "Conference trip", f.at(2026, 3, 16), f.at(2026, 3, 19), home);
        trip.isAllDay = true;
        entries.push_back(trip);
        EventModel offsite = agendaEvent("o", "Company offsite", f.at(2026, 3, 13), f.at(2026, 3, 14), home);
        offsite.isAllDay = true;
        entries.push_back(offsite);
        // Seven back-to-back hours on 12 March, from 9:00 to 16:00, give a month cell more than it
        // can list. The calendars alternate, starting with Team, so neighbouring blocks differ in
        // colour.
        for (int i = 0; i < 7; ++i)
            entries.push_back(agendaEvent(QStringLiteral("b%1").arg(i), QStringLiteral("Interview %1").arg(i + 1),
                                          f.at(2026, 3, 12, 9 + i), f.at(2026, 3, 12, 10 + i), i % 2 ? work : team));
        // Crosses midnight, from 22:00 on the 13th to 2:00 on the 14th, so it needs a part in two
        // day columns.
        entries.push_back(agendaEvent("n", "Late deploy", f.at(2026, 3, 13, 22), f.at(2026, 3, 14, 2), work));
        entries.push_back(agendaEvent("y", "Dentist", f.at(2026, 7, 2, 8), f.at(2026, 7, 2, 9), home));
    }

    // Shows the window without taking focus and at a fixed size, so that pictures of different
    // modes can be compared. The layout is settled before returning because callers read
    // rectangles and scroll positions right away. The controller keeps ownership of the window.
    QWidget* showMode(AgendaMode mode) {
        f.controller.show(false, std::nullopt, mode);
        QWidget* window = f.controller.window();
        window->resize(1180, 760);
        orvo::test::settleLayout(window);
        return window;
    }

    QString name(const char* screen) const {
        return QString::fromLatin1(screen) + u'-' + QString::fromLatin1(GetParam().name);
    }

    // Declared before the window fixture, so the language is set before any of its texts are made
    // and stays until it is gone.
    orvo::test::ScopedEnvironment english{{"LANGUAGE", "en"}, {"LC_ALL", "en_US.UTF-8"}};
    orvo::test::AgendaWindowFixture f;
};

TEST_P(AgendaModeScreenshots, List) {
    busyMonth();
    orvo::test::saveScreenshot(showMode(AgendaMode::list), outputDirectory(), name("agenda-list"));
}

TEST_P(AgendaModeScreenshots, ListScrolledUnderAPinnedHeader) {
    busyMonth();
    QWidget* window = showMode(AgendaMode::list);
    // The mode view is looked up after showMode, since it is the widget for the mode now shown;
    // the cast gives null if that is not a scrolling view.
    auto* list = qobject_cast<QAbstractScrollArea*>(f.controller.rootView()->modeView());
    ASSERT_NE(list, nullptr);
    list->verticalScrollBar()->setValue(200);
    orvo::test::saveScreenshot(window, outputDirectory(), name("agenda-list-pinned"));
}

TEST_P(AgendaModeScreenshots, EmptyList) {
    // busyMonth is left out on purpose here: the service has no events, so the list draws its
    // empty text.
    orvo::test::saveScreenshot(showMode(AgendaMode::list), outputDirectory(), name("agenda-list-empty"));
}

TEST_P(AgendaModeScreenshots, MonthWithOverflow) {
    busyMonth();
    orvo::test::saveScreenshot(showMode(AgendaMode::month), outputDirectory(), name("agenda-month"));
}

TEST_P(AgendaModeScreenshots, YearWithAHoveredDay) {
    busyMonth();
    QWidget* window = showMode(AgendaMode::year);
    auto* year = qobject_cast<orvo::app::AgendaYearView*>(f.controller.rootView()->modeView());
    ASSERT_NE(year, nullptr);
    const QPoint at = year->dayRect(f.at(2026, 3, 12)).center();
    // A move with no button held is a hover. It is sent straight to the viewport, so the result
    // does not depend on where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, at, year->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(year->viewport(), &move);
    // Without a hovered day the picture would still be saved but would not show what it is for, so
    // the test stops here instead.
    ASSERT_TRUE(year->hoveredDay());
    orvo::test::saveScreenshot(window, outputDirectory(), name("agenda-year"));
}

TEST_P(AgendaModeScreenshots, BusyWeek) {
    busyMonth();
    orvo::test::saveScreenshot(showMode(AgendaMode::week), outputDirectory(), name("agenda-week"));
}

TEST_P(AgendaModeScreenshots, DragInProgress) {
    busyMonth();
    QWidget* window = showMode(AgendaMode::week);
    auto* grid = f.controller.rootView()->modeView()->findChild<orvo::app::TimeGridBody*>();
    ASSERT_NE(grid, nullptr);
    const auto& blocks = grid->blocks();
    const auto review = std::find_if(blocks.begin(), blocks.end(), [](const auto& block) {
        return block.event->id == QStringLiteral("r");
    });
    ASSERT_NE(review, blocks.end());
    QWidget* viewport = grid->viewport();
    // Block rectangles are in the coordinates of the whole scrolled day, while mouse events use
    // those of the viewport, so the scroll offset is taken off. Leaving it in would press below
    // the block once the grid is scrolled.
    const QPointF from = review->rect.center() - QPointF(0, grid->verticalScrollBar()->value());
    // One column width to the right moves the meeting to the next day, and 78 pixels down moves it
    // to a later time.
    const QPointF to = from + QPointF(grid->columnWidth(), 78);
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // For a move, no button has changed but the left one is still held; that second value is what
    // makes it a drag and not a hover.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    ASSERT_TRUE(grid->drag());
    orvo::test::saveScreenshot(window, outputDirectory(), name("agenda-week-drag"));
    // No release is ever sent, because the picture needs the drag still under way. Cancelling ends
    // it without dropping the event at its new place.
    grid->cancelDrag();
}

// On 25 October 2026 the clocks in Prague go back from 3:00 to 2:00. The day has 25 hours, and a
// shift from 1:00 to 4:00 lasts four hours, not three.
TEST_P(AgendaModeScreenshots, PragueTwentyFiveHourDay) {
    busyMonth();
    f.service->entries.push_back(agendaEvent("x", "Night shift", f.at(2026, 10, 25, 1), f.at(2026, 10, 25, 4),
                                             f.service->calendarList.front()));
    f.controller.show(false, f.at(2026, 10, 25), AgendaMode::day);
    QWidget* window = f.controller.window();
    window->resize(1180, 760);
    orvo::test::settleLayout(window);
    auto* grid = f.controller.rootView()->modeView()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(grid, nullptr);
    // Scrolls to midnight, because the repeated hour lies in the night.
    grid->verticalScrollBar()->setValue(0);
    orvo::test::saveScreenshot(window, outputDirectory(), name("agenda-day-25-hours"));
}

// Forty overlapping meetings on Wednesday morning: two readable blocks and a "+38" in the
// day's own column, and Thursday's blocks untouched beside it.
TEST_P(AgendaModeScreenshots, CrowdedWeek) {
    busyMonth();
    const auto team = f.service->calendarList[1];
    // Meeting i runs from 8:00 plus i minutes to 9:00 plus i minutes. The last starts at 8:39 and
    // the first ends at 9:00, so all forty share those 21 minutes.
    for (int i = 0; i < 40; ++i)
        f.service->entries.push_back(
            agendaEvent(QStringLiteral("c%1").arg(i), QStringLiteral("Triage %1").arg(i + 1),
                        f.at(2026, 3, 11, 8, i), f.at(2026, 3, 11, 9, i), team));
    QWidget* window = showMode(AgendaMode::week);
    auto* grid = f.controller.rootView()->modeView()->findChild<orvo::app::TimeGridBody*>();
    ASSERT_NE(grid, nullptr);
    // yOf takes minutes since midnight: 7 * 60 + 30 is 450, or 7:30, which puts the crowd that
    // starts at 8:00 near the top of the picture.
    grid->verticalScrollBar()->setValue(
        static_cast<int>(orvo::app::TimeGridBody::yOf(7 * 60 + 30)));
    const double width = grid->columnWidth();
    for (const auto& block : grid->blocks()) {
        // Columns count from zero after the hour gutter, so the third day starts at gutter plus
        // two widths. The check runs over every block of the week, and as it is purely horizontal
        // the scroll position plays no part.
        const double left =
            orvo::app::TimeGridBody::gutter + static_cast<double>(block.column) * width;
        EXPECT_TRUE(block.rect.left() >= left && block.rect.right() <= left + width)
            << block.event->title.toStdString() << " leaves its day's column";
    }
    // One marker for the whole week: Thursday's interviews follow one another without overlapping
    // and need none.
    ASSERT_EQ(grid->overflows().size(), 1U);
    orvo::test::saveScreenshot(window, outputDirectory(), name("agenda-week-crowded"));
}

// On 29 March 2026 the clocks in Prague jump from 2:00 to 3:00, so a shift from 1:00 to 4:00 lasts
// two hours. The day is a Sunday, the last column of a week that starts on Monday, beside six days
// of ordinary length.
TEST_P(AgendaModeScreenshots, PragueWeekWithItsClockJump) {
    busyMonth();
    f.service->entries.push_back(agendaEvent("x", "Night shift", f.at(2026, 3, 29, 1), f.at(2026, 3, 29, 4),
                                             f.service->calendarList.front()));
    f.controller.show(false, f.at(2026, 3, 29), AgendaMode::week);
    QWidget* window = f.controller.window();
    window->resize(1180, 760);
    orvo::test::settleLayout(window);
    auto* grid = f.controller.rootView()->modeView()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(grid, nullptr);
    grid->verticalScrollBar()->setValue(0);
    orvo::test::saveScreenshot(window, outputDirectory(), name("agenda-week-clock-jump"));
}

// The details card of a meeting with every part: place, Join, answers, participants with
// their answers and pictures, notes, the actions and Share.
TEST_P(AgendaModeScreenshots, DetailCard) {
    busyMonth();
    auto calendar = coloured("t", "Team", CalendarColor::Named::systemOrange);
    EventModel event = agendaEvent("r", "Quarterly planning review and budget", f.at(2026, 3, 11, 11),
                                   f.at(2026, 3, 11, 12, 30), calendar);
    event.location = QStringLiteral("Room 4, second floor");
    event.url = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc"));
    event.notes = QStringLiteral("Bring the numbers for the second quarter.\nSlides are in the shared folder.");
    // One person for each of four answers, so that the card draws every one of these marks. Ana
    // Souza is also made the organizer and Me the current user, by comparing names in the loop.
    const std::pair<const char*, orvo::core::EventStatus> people[] = {
        {"Ana Souza", orvo::core::EventStatus::accepted}, {"Bruno Lima", orvo::core::EventStatus::maybe},
        {"Carla Dias", orvo::core::EventStatus::declined}, {"Me", orvo::core::EventStatus::pending}};
    for (const auto& [who, status] : people) {
        orvo::core::Participant person;
        person.name = QString::fromUtf8(who);
        person.status = status;
        person.isOrganizer = person.name == QStringLiteral("Ana Souza");
        person.isCurrentUser = person.name == QStringLiteral("Me");
        event.participants.push_back(person);
    }
    // Matches the pending answer of the current user in the list above.
    event.type = orvo::core::EventType::event(orvo::core::EventStatus::pending);
    showMode(AgendaMode::week);
    // The card needs an actions object, but nothing is pressed here, so the handlers are empty.
    // The calendar is a member because calendar() returns a reference, which must outlive the
    // call.
    struct NoActions final : orvo::app::AgendaEventActions {
        const orvo::platform::Calendar& calendar() const override { return calendar_; }
        void respond(const EventModel&, orvo::core::EventStatus) override {}
        void remove(const EventModel&, orvo::core::EventDeletionScope) override {}
        void openEditor(const EventModel&) override {}
        void openDuplicate(const EventModel&) override {}
        orvo::platform::Calendar calendar_ = orvo::test::agendaCalendar();
    } actions;
    // Photos from nowhere: every avatar shows its initials.
    QTemporaryDir photoCache;
    // The cache folder, these defaults, the photos and the card are declared in order of use.
    // Locals are destroyed in reverse, so the card and its avatars go before the photos object
    // they point to.
    orvo::platform::InMemoryUserDefaults photoDefaults;
    orvo::app::PeoplePhotos photos(std::make_shared<orvo::core::PersonPhotoCache>(
                                       photoCache.path(), orvo::app::PeoplePhotos::cacheTimeToLive,
                                       orvo::app::PeoplePhotos::cacheMemoryEntries),
                                   photoDefaults, nullptr);
    orvo::app::EventDetailCard::Services services;
    services.people.shareButton = [](const EventModel& shared) {
        orvo::app::ShareEventButton::Services none;
        none.askSavePath = nullptr;
        return new orvo::app::ShareEventButton(shared, none);
    };
    services.people.avatar = [&photos](const orvo::core::Participant& person, int size,
                                       std::optional<bool> allowsRemotePhoto) {
        return new orvo::app::AttendeeAvatar(person.name, person.email, size, allowsRemotePhoto, &photos);
    };
    services.people.photosPermissionButton = [&photos] {
        return new orvo::app::PeoplePhotosPermissionButton(&photos);
    };
    orvo::app::EventDetailCard card(event, actions, [] {}, services);
    // The card is drawn on its own, with no parent window behind it, so it has to paint its own
    // background.
    card.setAutoFillBackground(true);
    orvo::test::settleLayout(&card);
    orvo::test::saveScreenshot(&card, outputDirectory(), name("agenda-detail-card"));
}

// The suffix makes the test names readable, ending in light or dark. GoogleTest requires these
// suffixes to be unique and made of letters, digits and underscores, so a new appearance needs
// such a name.
INSTANTIATE_TEST_SUITE_P(Appearances, AgendaModeScreenshots, ::testing::ValuesIn(appearances),
                         [](const ::testing::TestParamInfo<Appearance>& shown) { return std::string(shown.param.name); });

} // namespace
