/*
 * Drives the find-a-time model through overlapping, refused and failing searches, with a finder
 * whose answers are held back until the test lets them go. A test first queues an answer, then
 * starts a search, looks at the loading state, opens that answer's gate and pumps events until the
 * state changes. Because answers have separate gates, a later search can be made to finish before
 * an earlier one. The clock, the calendar and the invitees come from the fixture, so the request
 * sent can be compared with a window computed from the same values. The closing table checks the
 * error texts alone, without a model.
 */
#include "Tivani/People/FindMeetingTimeModel.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimesService.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeFinding.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "tests/fakes/FakeGate.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using State = FindMeetingTimeModel::State;

namespace orvo::test {
namespace {

// The start is enough to tell suggestions apart: slot(1) and slot(2) compare unequal, while two
// calls of slot(1) give equal values.
core::MeetingTimeSuggestion slot(double start) {
    core::MeetingTimeSuggestion suggestion;
    suggestion.start = platform::Date::fromSecondsSince1970(start);
    suggestion.end = suggestion.start.addingSeconds(1800);
    return suggestion;
}

// Answers each search with its scripted outcome, each held behind a gate of its own.
class GatedFinder final : public core::MeetingTimeFinding {
public:
    // Shared between the test, which opens the gate, and the running coroutine, which keeps its
    // own pointer while it is suspended.
    struct Answer {
        std::shared_ptr<FakeGate> gate = std::make_shared<FakeGate>();
        std::optional<core::MeetingTimeResult> result;
        std::exception_ptr error;
    };
    std::vector<std::shared_ptr<Answer>> answers;
    // Also serves as the counter that picks the next answer, so it must grow by one for each
    // search that arrives.
    std::vector<core::MeetingTimeSearch> searches;

    // Queues the outcome for the next unanswered search, in call order, and returns it so that the
    // test can open its gate. It has to be called before that search starts.
    std::shared_ptr<Answer> next(std::optional<core::MeetingTimeResult> result,
                                 std::exception_ptr error = nullptr) {
        auto answer = std::make_shared<Answer>();
        answer->result = std::move(result);
        answer->error = error;
        answers.push_back(answer);
        return answer;
    }

    QCoro::Task<core::MeetingTimeResult> findTimes(core::MeetingTimeSearch search) override {
        // The index is taken before the search is recorded: the first search finds size 0 and gets
        // answers[0], the second gets answers[1]. Both steps come before the suspension, so
        // overlapping searches can't pick the same answer. A search nobody queued an answer for
        // makes at() throw.
        auto answer = answers.at(searches.size());
        searches.push_back(std::move(search));
        co_await FakeGate::pass(answer->gate);
        // Checked first because a failing answer is queued with an empty result, which must not be
        // dereferenced.
        if (answer->error)
            std::rethrow_exception(answer->error);
        co_return *answer->result;
    }
};

class FindMeetingTimeModelTest : public ::testing::Test {
protected:
    // The length in seconds sets the end of the meeting, and the model has to work the duration
    // out again from start and end.
    void search(FindMeetingTimeModel& target, double length = 1800) {
        target.search(invitees, start, start.addingSeconds(length), calendar);
    }

    std::shared_ptr<GatedFinder> finder = std::make_shared<GatedFinder>();
    // Tuesday 2027-01-12 14:03 UTC.
    platform::Date now = platform::Date::fromSecondsSince1970(1'894'284'180);
    // One day after the model's clock, so a search isn't affected by a start in the past.
    platform::Date start = now.addingSeconds(86'400);
    platform::Calendar calendar{platform::Calendar::Identifier::gregorian,
                                platform::Locale::current(),
                                *platform::TimeZone::fromIdentifier(QStringLiteral("UTC"))};
    std::vector<core::MeetingAttendee> invitees{
        {QStringLiteral("Rita"), QStringLiteral("rita@x.com")}};
    // The clock returns the fixture's now, which lets a test repeat the model's window calculation
    // with exactly the same input.
    FindMeetingTimeModel model{finder, [this] { return now; }};
};

TEST_F(FindMeetingTimeModelTest, ASearchAsksForTheMeetingsLengthInSevenBusinessDays) {
    auto answer = finder->next(core::MeetingTimeResult::suggestions({slot(1), slot(2)}));
    search(model, 2700);
    // The gate is still closed, so loading is certain to be seen here; without it the answer could
    // already have arrived.
    EXPECT_EQ(model.state(), State::loading());
    ASSERT_EQ(finder->searches.size(), 1u);
    const auto& sent = finder->searches.front();
    EXPECT_EQ(sent.attendees, invitees);
    EXPECT_EQ(sent.duration, 2700);
    // The expected window is computed from the same start, clock and calendar rather than written
    // out. The 7 is the number of business days the model has to ask for.
    const auto window = core::GraphMeetingTimesService::searchWindow(start, now, calendar, 7);
    EXPECT_EQ(sent.windowStart, window.start);
    EXPECT_EQ(sent.windowEnd, window.end);

    answer->gate->open();
    ASSERT_TRUE(processEventsUntil([&] { return model.state().kind() != State::Kind::loading; }));
    EXPECT_EQ(model.state(), State::loaded({slot(1), slot(2)}));
}

TEST_F(FindMeetingTimeModelTest, OnlyTheLastSearchReachesTheState) {
    auto first = finder->next(core::MeetingTimeResult::suggestions({slot(1)}));
    // A different kind of outcome from the first, so the final state shows which of the two
    // searches got through.
    auto second =
        finder->next(core::MeetingTimeResult::empty(core::MeetingTimeEmptyReason::unknown));
    search(model);
    int changes = 0;
    // Connected after the first search has begun, so that what it announced isn't counted.
    QObject::connect(&model, &FindMeetingTimeModel::stateChanged, [&changes] { ++changes; });
    search(model); // still loading: no change announced
    EXPECT_EQ(changes, 0);

    // The answers are released in reverse order. The newer one must produce the single change, and
    // the older one then arrives late and must be ignored.
    second->gate->open();
    ASSERT_TRUE(processEventsUntil([&] { return changes == 1; }));
    first->gate->open();
    // Nothing is expected to happen, so there is no condition to wait for. One round of events
    // gives the late answer its chance to do harm before the state is checked.
    QCoreApplication::processEvents();

    EXPECT_EQ(model.state(), State::empty(core::message(core::MeetingTimeEmptyReason::unknown)));
    EXPECT_EQ(changes, 1);
}

// A refused search used to leave the popover spinning for ever; it now says why, and drops
// the outcome of a search still running.
TEST_F(FindMeetingTimeModelTest, ARefusedSearchSaysWhyAndDropsTheRunningOne) {
    auto running = finder->next(core::MeetingTimeResult::suggestions({slot(1)}));
    search(model);

    // Each case breaks one condition and leaves the others valid. An end equal to the start
    // already counts as not after it.
    struct Case {
        const char* what;
        std::function<void()> refuse;
        const char* text;
    } cases[] = {
        {"no invitees", [&] { model.search({}, start, start.addingSeconds(60), calendar); },
         "Add invitees to find a time."},
        {"end not after start", [&] { model.search(invitees, start, start, calendar); },
         "The end must be after the start."},
    };
    // The cases run on the same model one after the other, so the second refusal also has to
    // replace the text of the first.
    for (const Case& c : cases) {
        c.refuse();
        EXPECT_EQ(model.state(), State::refused(QString::fromUtf8(c.text))) << c.what;
    }
    // The search started before the refusals now answers, and its suggestion must not replace the
    // refusal.
    running->gate->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.state().kind(), State::Kind::refused);

    // A null finder stands for having no Microsoft account. The model must refuse at once instead
    // of calling it.
    FindMeetingTimeModel withoutMicrosoft(nullptr);
    search(withoutMicrosoft);
    EXPECT_EQ(
        withoutMicrosoft.state(),
        State::refused(QStringLiteral("Finding a time needs a signed-in Microsoft 365 account.")));
    // Just the first search got as far as the finder; the refused ones were stopped before any
    // request.
    EXPECT_EQ(finder->searches.size(), 1u);
}

TEST_F(FindMeetingTimeModelTest, AFailureShowsItsText) {
    // The error travels through the finder's coroutine here, while the table below passes errors
    // straight to message().
    auto answer = finder->next(std::nullopt, std::make_exception_ptr(core::GraphClientError::http(
                                                 403, std::nullopt, std::nullopt)));
    search(model);
    answer->gate->open();
    ASSERT_TRUE(processEventsUntil([&] { return model.state().kind() == State::Kind::failed; }));
    EXPECT_EQ(model.state().text(),
              QStringLiteral("Microsoft 365 didn't share the invitees' availability."));
}

// The texts separate what the user or an administrator can act on from the rest. A 403 gets its
// own sentence, while a 500, an invalid response and an unknown exception share the general one.
// For a missing sign-in the error's own description is passed on unchanged.
TEST(FindMeetingTimeModel, FailureTexts) {
    struct Case {
        const char* what;
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {"consent",
         std::make_exception_ptr(core::MicrosoftAuthError::consentRequired(QStringLiteral("x"))),
         QStringLiteral(
             "Your organization requires admin approval to read invitees' availability.")},
        {"sign-in window closed", std::make_exception_ptr(core::MicrosoftAuthError::cancelled()),
         QStringLiteral("To see invitees' availability, Orvo Calendar needs the "
                        "Calendars.Read.Shared permission.")},
        {"not signed in", std::make_exception_ptr(core::MicrosoftAuthError::notSignedIn()),
         core::MicrosoftAuthError::notSignedIn().errorDescription()},
        {"403",
         std::make_exception_ptr(core::GraphClientError::http(403, std::nullopt, std::nullopt)),
         QStringLiteral("Microsoft 365 didn't share the invitees' availability.")},
        {"500",
         std::make_exception_ptr(core::GraphClientError::http(500, std::nullopt, std::nullopt)),
         QStringLiteral("Couldn't look up times right now.")},
        {"no answer", std::make_exception_ptr(core::GraphClientError::invalidResponse()),
         QStringLiteral("Couldn't look up times right now.")},
        {"anything else", std::make_exception_ptr(std::runtime_error("socket")),
         QStringLiteral("Couldn't look up times right now.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMeetingTimeModel::message(c.error), c.text) << c.what;
}

} // namespace
} // namespace orvo::test
