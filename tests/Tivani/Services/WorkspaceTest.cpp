/*
 * Checks where Workspace sends a date, an event, a reminder, a link or an application id, and what
 * it refuses. Agenda requests end in callbacks that write to a local list, so no window is needed;
 * those made with a date arrive only after posted events are sent. The reminders application is
 * tested over a fake desktop that logs its calls in order. The link tests use a plain Workspace
 * and open only what must be refused or what no application is expected to handle.
 */
#include "Tivani/Services/Workspace.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Services/CalendarAppProvider.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeWorkspace.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using orvo::app::AgendaMode;
using orvo::app::CalendarViewMode;
using orvo::app::Workspace;
using orvo::platform::Date;

namespace {

// The defaulted equality lets a whole list of calls be compared at once, which checks their count,
// order, date and mode together.
struct AgendaShown {
    Date date;
    AgendaMode mode;
    friend bool operator==(const AgendaShown&, const AgendaShown&) = default;
};

// The callback keeps a reference to shown, so the list must outlive the workspace and also a call
// that is still queued.
Workspace::Windows recordingWindows(std::vector<AgendaShown>& shown) {
    Workspace::Windows windows;
    windows.showAgenda = [&shown](Date date, AgendaMode mode) { shown.push_back({date, mode}); };
    return windows;
}

TEST(Workspace, ShowsADateInTheAgendaWindowInTheModeOfTheSameNameAfterReturning) {
    struct Case {
        CalendarViewMode viewMode;
        AgendaMode agendaMode;
    };
    const Case cases[] = {
        {CalendarViewMode::day, AgendaMode::day},
        {CalendarViewMode::week, AgendaMode::week},
        {CalendarViewMode::month, AgendaMode::month},
    };
    const Date date = orvo::test::utc(2025, 11, 20, 9);
    for (const Case& c : cases) {
        // A new list and workspace for each mode, so one case cannot leave a call behind for the
        // next.
        std::vector<AgendaShown> shown;
        Workspace workspace(nullptr, nullptr, nullptr, recordingWindows(shown));
        // open only queues the window. The list is still empty when it returns and is filled once
        // the posted events are sent.
        workspace.open(date, c.viewMode);
        EXPECT_TRUE(shown.empty()) << rawValue(c.viewMode).toStdString();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(shown, (std::vector<AgendaShown>{{date, c.agendaMode}}))
            << rawValue(c.viewMode).toStdString();
    }
}

// The workspace is destroyed while its request is still in the queue. The window has to show all
// the same, so the queued call may not rely on the workspace being alive.
TEST(Workspace, AWindowAskedForByAWorkspaceThatIsGoneStillShows) {
    std::vector<AgendaShown> shown;
    auto workspace =
        std::make_unique<Workspace>(nullptr, nullptr, nullptr, recordingWindows(shown));
    workspace->open(orvo::test::utc(2025, 1, 5), CalendarViewMode::week);
    workspace.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown.size(), 1U);
}

// Events and reminders the user opens where the calendar application is this one land in
// the agenda window at their day; a reminder does so whatever application was chosen.
TEST(Workspace, OpensEventsAndRemindersInTheAgendaWindowAtTheirDay) {
    // The field chosen holds the preference as stored text, so a case can name an application that
    // is no longer a choice.
    struct Case {
        const char* name;
        const char* chosen;
        bool reminder;
    };
    // The text "ical" matches no current choice, and the event then lands in the agenda just as it
    // does for "calendar".
    const Case cases[] = {
        {"an event, this application chosen", "calendar", false},
        {"a reminder, this application chosen", "calendar", true},
        {"a reminder, the other application chosen", "notion", true},
        {"an event, a choice no longer known", "ical", false},
    };
    for (const Case& c : cases) {
        orvo::app::LocalStorageProvider storage{
            std::make_shared<orvo::platform::InMemoryUserDefaults>()};
        storage.defaultCalendarApp.set(QString::fromUtf8(c.chosen));
        std::vector<Date> days;
        orvo::app::CalendarAppProvider::Collaborators collaborators;
        // The calendar is in UTC, like the item's dates, so the day does not depend on the time
        // zone of the machine.
        collaborators.dateProvider = std::make_shared<orvo::test::FixedDateProvider>(
            orvo::test::gregorian("UTC"), orvo::test::utc(2025, 1, 1));
        collaborators.showAgendaAt = [&days](Date day) { days.push_back(day); };
        // Unlike the tests that open a date, this one sends no posted events: the callback has to
        // run before open returns.
        Workspace workspace(&storage,
                            std::make_shared<orvo::app::CalendarAppProvider>(collaborators));
        orvo::core::EventModel item;
        item.id = QStringLiteral("local/home/1");
        item.start = orvo::test::utc(2025, 3, 14, 8);
        // The item has no length and starts at 08:00. The callback must receive that exact start,
        // not the midnight of its day.
        item.end = item.start;
        if (c.reminder)
            item.type = orvo::core::EventType::reminder(false);
        workspace.open(item);
        EXPECT_EQ(days, std::vector<Date>{item.start}) << c.name;
    }
}

// Answers for the reminders content type as scripted and records what it is asked to do.
class RemindersDesktop : public orvo::test::FakeWorkspace {
public:
    // What the fake desktop names as the reminders application; nullopt means that there is none.
    std::optional<QString> handler;
    QStringList calls;

    // Other content types get nullopt, so a lookup with the wrong type fails the case that expects
    // a launch.
    std::optional<QString> applicationForType(const QString& contentType) const override {
        return contentType == remindersContentType ? handler : std::nullopt;
    }
    // Goes into the same list as launch, so a comparison also checks that the popovers close
    // before the application starts.
    void closePopovers() override { calls << QStringLiteral("close popovers"); }
    // Reports success without starting anything.
    bool launch(const QString& desktopId) override {
        calls << QStringLiteral("launch ") + desktopId;
        return true;
    }
    // A fixed answer for the one terminal case: a program that needs a terminal would show no
    // window if launched by itself.
    bool runsInTerminal(const QString& desktopId) const override {
        return desktopId == QStringLiteral("vim.desktop");
    }
};

TEST(Workspace, OpensTheDesktopsRemindersApplicationOnlyWhenThereIsOne) {
    struct Case {
        const char* name;
        std::optional<QString> handler;
        QStringList calls;
    };
    // The first three cases expect no calls at all: when there is nothing suitable to launch, the
    // popovers must not be closed either.
    const Case cases[] = {
        {"none: the popovers stay open", std::nullopt, {}},
        {"only this application", QStringLiteral("com.mavelin.orvo.agenda.desktop"), {}},
        {"a text editor in a terminal: nothing would show", QStringLiteral("vim.desktop"), {}},
        {"a to-do application",
         QStringLiteral("org.example.Tasks.desktop"),
         {QStringLiteral("close popovers"), QStringLiteral("launch org.example.Tasks.desktop")}},
    };
    for (const Case& c : cases) {
        RemindersDesktop workspace;
        workspace.handler = c.handler;
        // The expected result follows from the calls: an empty list means that openReminders
        // returns false.
        EXPECT_EQ(workspace.openReminders(), !c.calls.isEmpty()) << c.name;
        EXPECT_EQ(workspace.calls, c.calls) << c.name;
        // The application is started by its id through launch, so nothing may appear in the fake's
        // list of opened things.
        EXPECT_TRUE(workspace.opened.empty()) << c.name;
    }
}

// Only these schemes are ever handed to another program; everything else is refused before
// the desktop is asked.
TEST(Workspace, OpensOnlyAllowedSchemes) {
    struct Case {
        const char* address;
        bool allowed;
    };
    // The scheme decides, not the shape of the rest: "msteams:/l/..." has a single slash and still
    // passes. The empty address gives a QUrl without a scheme and is refused.
    const Case cases[] = {
        {"https://teams.microsoft.com/l/meetup-join/x", true},
        {"http://example.com", true},
        {"mailto:ana@example.com", true},
        {"msteams:/l/meetup-join/x", true},
        {"zoommtg://zoom.us/join?confno=1", true},
        {"cron://showevent?iCalUID=x", true},
        {"orvocalendar://hoje", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>", false},
        {"smb://server/share", false},
        {"x-unknown://", false},
        {"", false},
    };
    Workspace workspace;
    for (const Case& c : cases) {
        const QUrl url(QString::fromUtf8(c.address));
        EXPECT_EQ(Workspace::isAllowed(url), c.allowed) << c.address;
        // Refused addresses go through all three ways of opening, so none of them can skip the
        // check. Allowed ones stop at isAllowed, because opening them could start a real program
        // on the machine running the test.
        if (!c.allowed) {
            EXPECT_FALSE(workspace.open(url)) << c.address;
            EXPECT_FALSE(workspace.openWith(url, QStringLiteral("any.desktop"))) << c.address;
            EXPECT_FALSE(workspace.openLink(QString::fromUtf8(c.address))) << c.address;
        }
    }
}

TEST(Workspace, LinksAsTextAreCappedToo) {
    Workspace workspace;
    // The scheme is allowed here, so the length is what gets it refused: 20 characters of address
    // and 5,000 letters make 5,020.
    EXPECT_FALSE(workspace.openLink(QStringLiteral("https://example.com/") + QString(5000, u'a')));
    // Text without a scheme and text with nothing before the colon are both refused, although
    // neither is long.
    EXPECT_FALSE(workspace.openLink(QStringLiteral("no scheme at all")));
    EXPECT_FALSE(workspace.openLink(QStringLiteral(":nothing")));
}

TEST(Workspace, NoApplicationForWhatNothingHandles) {
    Workspace workspace;
    EXPECT_FALSE(workspace.supports(QStringLiteral("not a url")));
    // A scheme made up for the test, which no installed application is expected to have
    // registered.
    EXPECT_FALSE(workspace.supports(QStringLiteral("orvo-nothing-handles-this:")));
    EXPECT_TRUE(
        workspace.applicationsFor(QUrl(QStringLiteral("orvo-nothing-handles-this:x"))).isEmpty());
    // The address passes the scheme check, so the refusal comes from the desktop id, which matches
    // no application.
    EXPECT_FALSE(workspace.openWith(QUrl(QStringLiteral("https://example.com")),
                                    QStringLiteral("no-such-application.desktop")));
    EXPECT_FALSE(workspace.launch(QStringLiteral("no-such-application.desktop")));
}

} // namespace
