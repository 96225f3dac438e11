// The find-a-time row of the meeting card and its popup, over an editor model with fakes,
// offscreen; and the editor window holding it.
#include "Tivani/EditorSections/FindMeetingTimeRow.h"

#include "tests/Tivani/EventEditor/EditorViewModelFixture.h"

#include "Tivani/EditorSections/MeetingEditorSection.h"
#include "Tivani/EventEditor/EventEditorView.h"
#include "Tivani/People/FindMeetingTimeList.h"
#include "Tivani/People/FindMeetingTimeModel.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeFinding.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using core::AttendeeAvailability;
using core::MeetingTimeSuggestion;
using platform::Calendar;
using platform::Date;
using test::EditorFixture;
using test::gregorian;
using test::wallTime;
using Kind = FindMeetingTimeModel::State::Kind;

const Calendar prague = gregorian("Europe/Prague");
const Date nine = wallTime(prague, 2026, 12, 17, 9);

// Answers every search at once with the slots the test set, and keeps what it was asked.
class ScriptedFinder final : public core::MeetingTimeFinding {
public:
    // Copied into every answer, so a test fills it before it starts the search.
    std::vector<MeetingTimeSuggestion> slots;
    std::vector<core::MeetingTimeSearch> searches;
    // Never suspends: a QCoro task starts running when called, so the search is recorded by the
    // time the call returns and a test can look at it right after the click.
    QCoro::Task<core::MeetingTimeResult> findTimes(core::MeetingTimeSearch search) override {
        searches.push_back(std::move(search));
        co_return core::MeetingTimeResult::suggestions(slots);
    }
};

// Builds a suggestion lasting 15 minutes in which each person named is free. An empty list gives a
// slot without attendees.
MeetingTimeSuggestion slot(Date start, double confidence, QStringList free) {
    MeetingTimeSuggestion suggestion;
    suggestion.start = start;
    suggestion.end = start.addingSeconds(15 * 60);
    suggestion.confidence = confidence;
    for (const QString& name : free) {
        MeetingTimeSuggestion::Person person;
        person.name = name;
        // Takes the part before the first space, or the whole name when there is none, in lower
        // case.
        person.email = name.section(u' ', 0, 0).toLower() + QStringLiteral("@contoso.com");
        person.availability = AttendeeAvailability::free;
        suggestion.attendees.push_back(person);
    }
    return suggestion;
}

// Placed in the fixture's service to make the editor count as signed in. The tests do so before
// they make the model.
core::MicrosoftAccount account() {
    return core::MicrosoftAccount{QStringLiteral("Me"), QStringLiteral("me@contoso.com"), {}};
}

// Tells whether the popup shows a widget of the given class at any depth. The class is matched by
// its name through Qt's meta-object, so subclasses count too. Visibility is judged relative to the
// popup, whether or not the popup itself is on screen.
bool shows(const QWidget* popover, const char* type) {
    for (const QWidget* child : popover->findChildren<QWidget*>())
        if (child->inherits(type) && child->isVisibleTo(popover))
            return true;
    return false;
}

// One input state and what the row makes of it. Whether the row is shown and whether its button
// works are separate results: the first depends on the invitees and the all-day setting, the
// second on the account alone.
struct RowCase {
    const char* what;
    const char* invitees;
    bool allDay;
    bool signedIn;
    // What the row shows.
    bool shown;
    bool enabled;
};

TEST(FindMeetingTimeRow, ShowsWithInviteesOnATimedEventAndWorksWithAnAccount) {
    // In the first three cases the button is enabled inside a hidden row, in the last it is
    // disabled inside a visible one. A bare name is not enough to bring the row up; an address is.
    const RowCase cases[] = {
        {"no invitees", "", false, true, false, true},
        {"a name still being typed is no invitee", "Rita", false, true, false, true},
        {"an all-day event", "rita@contoso.com", true, true, false, true},
        {"invitees, signed in", "rita@contoso.com", false, true, true, true},
        {"invitees, nobody signed in", "rita@contoso.com", false, false, true, false},
    };
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.what);
        EditorFixture fixture(prague);
        if (row.signedIn)
            fixture.service->account = account();
        auto model = fixture.make(nine);
        // The parent owns the row and, declared after the model, is destroyed first, so the row
        // never outlives the model it refers to.
        QWidget parent;
        auto* findTime = new FindMeetingTimeRow(*model, &parent);
        // The invitees and the all-day setting come after the row is built, so every case also
        // tests that the row updates itself.
        model->setAttendeesText(QString::fromUtf8(row.invitees));
        model->setAllDay(row.allDay);
        // The row's own answer and the state of the widget are checked side by side, so neither
        // can change without the other.
        EXPECT_EQ(findTime->isShown(), row.shown);
        EXPECT_EQ(findTime->isVisibleTo(&parent), row.shown);
        EXPECT_EQ(findTime->button()->isEnabled(), row.enabled);
        // Asked relative to the row and not to the parent, so the answer holds even where the row
        // as a whole is hidden.
        EXPECT_EQ(findTime->accountNote()->isVisibleTo(findTime), !row.enabled);
        EXPECT_EQ(findTime->accountNote()->text(), QStringLiteral("Needs Microsoft 365 account"));
        EXPECT_EQ(findTime->button()->text(), QStringLiteral("Find a time"));
        EXPECT_EQ(findTime->button()->toolTip(),
                  row.enabled ? QStringLiteral("Suggests times when invitees are free")
                              : QStringLiteral("Connect Microsoft 365 in Settings › Accounts to "
                                               "see invitees' availability"));
    }
}

TEST(FindMeetingTimeRow, TheRowFollowsTheInviteesAsTheyChange) {
    EditorFixture fixture(prague);
    auto model = fixture.make(nine);
    QWidget parent;
    auto* findTime = new FindMeetingTimeRow(*model, &parent);
    EXPECT_FALSE(findTime->isVisibleTo(&parent));
    model->setAttendeesText(QStringLiteral("rita@contoso.com"));
    EXPECT_TRUE(findTime->isVisibleTo(&parent));
    model->setAllDay(true);
    EXPECT_FALSE(findTime->isVisibleTo(&parent));
    model->setAllDay(false);
    // Turning all-day off would bring the row back, so the final check rests on the cleared
    // invitees alone.
    model->setAttendeesText(QString());
    EXPECT_FALSE(findTime->isVisibleTo(&parent));
}

// Follows one choice from end to end: the click sends the search, the scripted answer fills the
// popup, and pressing a slot writes its start and end to the model and closes the popup.
TEST(FindMeetingTimeRow, ChoosingASlotMovesTheEventAndClosesThePopup) {
    EditorFixture fixture(prague);
    fixture.service->account = account();
    auto finder = std::make_shared<ScriptedFinder>();
    const Date slotStart = wallTime(prague, 2026, 12, 18, 10, 30);
    finder->slots = {slot(slotStart, 100, {QStringLiteral("Rita Lee")}),
                     slot(slotStart.addingSeconds(3600), 80, {})};
    fixture.service->timeFinder = finder;
    auto model = fixture.make(nine);
    model->setEndDate(nine.addingSeconds(10 * 60)); // searched as 15 minutes
    // The second entry has no address, so it is not recognised as an invitee and must be missing
    // from the search.
    model->setAttendeesText(QStringLiteral("rita@contoso.com, Bo"));
    QWidget parent;
    auto* findTime = new FindMeetingTimeRow(*model, &parent);
    // The popup is placed by the button's position on screen, so the window holding the button is
    // shown first.
    parent.show();

    findTime->button()->click();
    ASSERT_EQ(finder->searches.size(), 1u);
    // A reference into the finder's list; another search could move the elements and leave it
    // dangling.
    const core::MeetingTimeSearch& sent = finder->searches.front();
    ASSERT_EQ(sent.attendees.size(), 1u) << "only the recognised invitees";
    EXPECT_EQ(sent.attendees[0].email, QStringLiteral("rita@contoso.com"));
    // The event's ten minutes in seconds, as the request carries them.
    EXPECT_EQ(sent.duration, 600.0);
    ASSERT_TRUE(findTime->isPresented());
    EXPECT_TRUE(findTime->popover()->isWindow());
    // The click returns before the popup has to be loaded, so events are processed until the model
    // reports the slots.
    EXPECT_TRUE(
        test::processEventsUntil([&] { return findTime->model().state().kind() == Kind::loaded; }));
    // Under the button.
    const QPoint buttonBottom = findTime->button()->mapToGlobal(
        QPoint(findTime->button()->width() / 2, findTime->button()->height()));
    // The popup is a window of its own, as checked above, so its geometry is in screen coordinates
    // and can be compared with the button's lower edge mapped to the screen.
    EXPECT_GE(findTime->popover()->geometry().top(), buttonBottom.y());

    const auto slots = findTime->popover()->findChildren<QAbstractButton*>();
    // Counts every button in the popup, so one added there for another purpose would break this
    // check and perhaps the choice of the first one below.
    ASSERT_EQ(slots.size(), 2);
    slots.front()->click();
    EXPECT_EQ(model->startDate(), slotStart);
    // The event was ten minutes long and now runs from 10:30 to 10:45: the end comes from the
    // slot, not from the old length moved along.
    EXPECT_EQ(model->endDate(), slotStart.addingSeconds(15 * 60)) << "the slot's own length";
    // Closing may take a few turns of the event loop, so the test waits for it.
    EXPECT_TRUE(test::processEventsUntil([&] { return !findTime->isPresented(); }));
}

// The demo service has an account but no search: the popup says so instead of waiting.
TEST(FindMeetingTimeRow, WithAnAccountButNoSearchThePopupShowsAMessage) {
    EditorFixture fixture(prague);
    fixture.service->account = account();
    auto model = fixture.make(nine);
    model->setAttendeesText(QStringLiteral("rita@contoso.com"));
    QWidget parent;
    auto* findTime = new FindMeetingTimeRow(*model, &parent);
    parent.show();
    // No finder was set on the service, yet the button works: the account alone enables it, and
    // the lack of a search comes out after the click.
    ASSERT_TRUE(findTime->button()->isEnabled());
    findTime->button()->click();
    ASSERT_TRUE(findTime->isPresented());
    // Checked without processing events, so the refusal has to be there as soon as the click
    // returns.
    EXPECT_EQ(findTime->model().state().kind(), Kind::refused);
    EXPECT_FALSE(shows(findTime->popover(), "QProgressBar"));
    bool message = false;
    // Compared with the text of the model's state instead of a fixed wording, so the message can
    // be reworded without touching this test. One matching label is enough.
    for (const QLabel* label : findTime->popover()->findChildren<QLabel*>())
        message |= label->text() == findTime->model().state().text();
    EXPECT_TRUE(message);
}

struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

class EditorWithFindTimeScreenshot : public ::testing::TestWithParam<Appearance> {
protected:
    void SetUp() override {
        kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    void TearDown() override {
        // The appearance is one object for the whole process, so a forced scheme would carry over
        // into later tests. GoogleTest runs this even when an assertion has ended the test early.
        kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
};

// The whole editor with invitees and the find-a-time row, its popup open beside it.
TEST_P(EditorWithFindTimeScreenshot, EditorWithTheFindATimeRow) {
    EditorFixture fixture(prague);
    fixture.service->account = account();
    auto finder = std::make_shared<ScriptedFinder>();
    const Date slotStart = wallTime(prague, 2026, 12, 18, 10, 30);
    // The three slots differ in confidence, in who is free and in day: 10:30, then 5400 seconds
    // later at 12:00 the same day, then four days on at 10:30.
    finder->slots = {
        slot(slotStart, 100, {QStringLiteral("Rita Lee"), QStringLiteral("Bo Lindqvist")}),
        slot(slotStart.addingSeconds(5400), 66.6, {QStringLiteral("Rita Lee")}),
        slot(slotStart.addingSeconds(4 * 86'400), 50, {QStringLiteral("Bo Lindqvist")})};
    fixture.service->timeFinder = finder;
    std::shared_ptr<EventEditorViewModel> model = fixture.make(nine);
    model->setTitle(QStringLiteral("Quarterly planning"));
    fixture.scheduler->start();
    model->setAttendeesText(QStringLiteral("rita@contoso.com, bo.lindqvist@example.com"));
    EventEditorView view(model);
    auto* section = view.findChild<MeetingEditorSection*>();
    ASSERT_NE(section, nullptr);
    // Compares the section's place in the column with the index the view reports, so a section put
    // elsewhere is caught.
    EXPECT_EQ(view.column()->indexOf(section), view.meetingSectionIndex())
        << "right after the title";
    // The layout must be final before the click, as the popup's place and the positions measured
    // below follow from it.
    test::settleLayout(&view);
    FindMeetingTimeRow* findTime = section->findTimeRow();
    ASSERT_TRUE(findTime->isVisible());
    findTime->button()->click();
    ASSERT_TRUE(
        test::processEventsUntil([&] { return findTime->model().state().kind() == Kind::loaded; }));
    test::settleLayout(findTime->popover());
    // The clipped parts are listed in the failure message, so it tells what did not fit.
    EXPECT_TRUE(test::clippedContent(&view).isEmpty())
        << test::clippedContent(&view).join(u'\n').toStdString();

    // The editor and its popup are separate windows and grab renders one widget with its children,
    // so the two pictures are taken apart and joined below.
    const QPixmap editor = view.grab();
    const QPixmap popup = findTime->popover()->grab();
    const QPoint under = findTime->button()->mapTo(&view, QPoint(0, findTime->button()->height()));
    // The extra 16 leave 8 on either side of the popup. The height covers whichever reaches lower:
    // with an editor 600 high and a popup of 300 starting at 400, the picture is 700 high.
    QImage shot(editor.width() + popup.width() + 16,
                std::max(editor.height(), under.y() + popup.height()),
                QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so the parts neither picture covers need a colour.
    shot.fill(view.palette().color(QPalette::Window));
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, editor);
    painter.drawPixmap(editor.width() + 8, under.y(), popup);
    // Ends the painting before the image it works on is saved.
    painter.end();
    const QString path = test::kitTestOutputDirectory().filePath(
        QStringLiteral("editor-find-a-time-") + QLatin1String(GetParam().name) +
        QStringLiteral(".png"));
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    findTime->popover()->close();
}

// Runs the test once for each scheme. The function at the end names the runs light and dark
// instead of by number.
INSTANTIATE_TEST_SUITE_P(Appearances, EditorWithFindTimeScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
