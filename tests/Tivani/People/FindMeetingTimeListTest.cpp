// The find-a-time popover's content offscreen, in the light and the dark appearance.
#include "Tivani/People/FindMeetingTimeList.h"

#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeFinding.h"
#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "platform/foundation/TimeZone.h"
#include "tests/fakes/FakeGate.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::core::AttendeeAvailability;
using orvo::core::MeetingTimeSuggestion;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;

namespace orvo::test {
namespace {

// The environment variable wins over the folder compiled in, and gets a subfolder of its own
// appended: with /tmp/out set, pictures land in /tmp/out/Tivani/EditorSections. mkpath also
// creates missing parents and is content when the folder already exists.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_PEOPLE_TEST_OUTPUT_DIR)
                          : path + QStringLiteral("/Tivani/EditorSections");
    QDir().mkpath(path);
    return QDir(path);
}

// Answers every search at once with the outcome the test set.
class ScriptedFinder final : public core::MeetingTimeFinding {
public:
    std::optional<core::MeetingTimeResult> result;
    std::exception_ptr error;
    QCoro::Task<core::MeetingTimeResult> findTimes(core::MeetingTimeSearch) override {
        // The error wins over the result. Thrown inside a coroutine, it surfaces where the caller
        // awaits the task, as a failed request would. When no error is set, result must hold a
        // value before the search starts.
        if (error)
            std::rethrow_exception(error);
        co_return *result;
    }
};

// Builds a half-hour suggestion with free + busy attendees, the free ones first. With 2 free and 2
// busy, Ana Souza and Bruno Lima are free while person2 and Dana Novák are busy.
MeetingTimeSuggestion slot(double start, double confidence, int free, int busy) {
    MeetingTimeSuggestion suggestion;
    suggestion.start = platform::Date::fromSecondsSince1970(start);
    suggestion.end = suggestion.start.addingSeconds(1800);
    suggestion.confidence = confidence;
    const QStringList names{"Ana Souza",       "Bruno Lima", "",       "Dana Novák",
                            "Eva <b>Bold</b>", "Filip",      "Gustavo"};
    for (int i = 0; i < free + busy; ++i) {
        MeetingTimeSuggestion::Person person;
        person.email = QStringLiteral("person%1@work.example").arg(i);
        // The third entry of the table is empty, so person2 stays without a name and texts have to
        // fall back to the address. The modulo starts the table again after seven people.
        if (!names[i % names.size()].isEmpty())
            person.name = names[i % names.size()];
        person.availability = i < free ? AttendeeAvailability::free : AttendeeAvailability::busy;
        suggestion.attendees.push_back(person);
    }
    return suggestion;
}

class FindMeetingTimeListTest : public ::testing::Test {
protected:
    void searchNow() {
        // The finder's result or error has to be set before this runs. Events are then pumped
        // until the model leaves loading, so that the list shows the outcome and not the progress
        // state.
        model.search({{QStringLiteral("Ana"), QStringLiteral("ana@work.example")}}, start,
                     start.addingSeconds(1800), calendar);
        processEventsUntil(
            [this] { return model.state().kind() != FindMeetingTimeModel::State::Kind::loading; });
    }

    std::shared_ptr<ScriptedFinder> finder = std::make_shared<ScriptedFinder>();
    platform::Date start = platform::Date::fromSecondsSince1970(1'894'284'000); // a Tuesday
    // Members are initialised in declaration order, so the zone has to stand before the calendar
    // built from it.
    platform::TimeZone zone = *platform::TimeZone::fromIdentifier(QStringLiteral("Europe/Prague"));
    platform::Calendar calendar{platform::Calendar::Identifier::gregorian,
                                platform::Locale(QStringLiteral("en_US")), zone};
    // The model's clock stands one day before start, so the meeting lies ahead whatever day the
    // tests run on.
    FindMeetingTimeModel model{finder, [this] { return start.addingSeconds(-86'400); }};
};

TEST_F(FindMeetingTimeListTest, ChoosingASlotHandsItOn) {
    const auto first = slot(1'894'359'600, 100, 2, 0);
    finder->result = core::MeetingTimeResult::suggestions({first, slot(1'894'366'800, 50, 1, 1)});
    std::optional<MeetingTimeSuggestion> chosen;
    // The list is built before the search, so its buttons can only come from following the model's
    // state.
    FindMeetingTimeList list(model, zone,
                             [&chosen](const MeetingTimeSuggestion& s) { chosen = s; });
    searchNow();
    const auto buttons = list.findChildren<QAbstractButton*>();
    // One button for each suggestion. Stopping here on a mismatch also keeps front() from being
    // called on an empty list.
    ASSERT_EQ(buttons.size(), 2);
    buttons.front()->click();
    EXPECT_EQ(chosen, first);
}

TEST_F(FindMeetingTimeListTest, TextsOfASlot) {
    // The confidence is rounded to a whole percent, with a half going up: 50.5 reads as 51.
    EXPECT_EQ(FindMeetingTimeList::confidenceText(99.6), QStringLiteral("100% confidence"));
    EXPECT_EQ(FindMeetingTimeList::confidenceText(50.5), QStringLiteral("51% confidence"));
    EXPECT_EQ(FindMeetingTimeList::confidenceText(0), QStringLiteral("0% confidence"));
    // Seven free people run through the whole name table. The nameless one appears by address, and
    // the tags in Eva's name stay in the text exactly as typed.
    const auto suggestion = slot(0, 0, 7, 0);
    EXPECT_EQ(FindMeetingTimeList::peopleText(suggestion.free()),
              QStringLiteral("Ana Souza, Bruno Lima, person2@work.example, Dana Novák, "
                             "Eva <b>Bold</b>, Filip, Gustavo"));
}

struct Screen {
    const char* appearance;
    OrvoColorScheme scheme;
};

class FindMeetingTimeScreens : public FindMeetingTimeListTest,
                               public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        // The scheme belongs to an application-wide instance and is forced before the test builds
        // its widgets. TearDown has to clear it again, or later tests in the same process would
        // inherit it.
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    void TearDown() override {
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
    // Takes the picture of whatever outcome the finder was given beforehand. The list gets an
    // empty callback because nothing is clicked. The Loaded test in dark saves
    // find-a-time-loaded-dark.
    void shoot(const char* name) {
        FindMeetingTimeList list(model, zone, {});
        searchNow();
        saveScreenshot(&list, outputDirectory(),
                       QStringLiteral("find-a-time-%1-%2")
                           .arg(QLatin1String(name), QLatin1String(GetParam().appearance)));
    }
};

TEST_P(FindMeetingTimeScreens, Loaded) {
    // Three rows that differ on purpose: everybody free, a fractional confidence with two of four
    // people busy, and a slot 73 hours after the first, which therefore falls on another day.
    finder->result = core::MeetingTimeResult::suggestions({slot(1'894'359'600, 100, 7, 0),
                                                           slot(1'894'366'800, 66.6, 2, 2),
                                                           slot(1'894'622'400, 50, 1, 1)});
    shoot("loaded");
}

TEST_P(FindMeetingTimeScreens, Empty) {
    finder->result =
        core::MeetingTimeResult::empty(core::MeetingTimeEmptyReason::attendeesUnavailable);
    shoot("empty");
}

TEST_P(FindMeetingTimeScreens, Failed) {
    finder->error = std::make_exception_ptr(std::runtime_error("offline"));
    shoot("failed");
}

TEST_P(FindMeetingTimeScreens, RefusedWithoutMicrosoft) {
    // shoot() is bound to the fixture's model, so the list is set up by hand here. The attendee
    // and the one-minute length are valid, which leaves the null finder as the reason to refuse.
    // The refusal is in place when search() returns, so no events are pumped before the picture.
    FindMeetingTimeModel withoutMicrosoft(nullptr);
    FindMeetingTimeList list(withoutMicrosoft, zone, {});
    withoutMicrosoft.search({{std::nullopt, QStringLiteral("a@b.c")}}, start,
                            start.addingSeconds(60), calendar);
    saveScreenshot(&list, outputDirectory(),
                   QStringLiteral("find-a-time-refused-") + QLatin1String(GetParam().appearance));
}

// The last argument turns the parameter into the end of the test name, as in Loaded/light.
// GoogleTest accepts only letters, digits and underscores there, so appearance has to keep to
// them.
INSTANTIATE_TEST_SUITE_P(Appearances, FindMeetingTimeScreens,
                         ::testing::Values(Screen{"light", OrvoColorScheme::light},
                                           Screen{"dark", OrvoColorScheme::dark}),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.appearance);
                         });

} // namespace
} // namespace orvo::test
