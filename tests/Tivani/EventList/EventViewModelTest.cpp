/*
 * Builds rows from event models and checks the texts, colours, progress and completion writes they
 * publish. The fixture's clock moves only when a test calls advance(), so each expected value
 * follows from a known instant. Where one value is enough, a test reads a stream with latest();
 * where the sequence matters, a Recorder subscribes first and keeps what arrives. The completion
 * tests also use the fixture's calendar service, which lists the writes asked of it and holds them
 * until a test completes or fails them.
 */
#include "Tivani/EventList/EventViewModel.h"

#include "tests/Tivani/EventList/EventListFixture.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "platform/foundation/Error.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using namespace orvo::test;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::platform::Date;

namespace {

// Monday 2 March 2026, 10:30 UTC.
const Date kNow = utc(2026, 3, 2, 10, 30);

// The day defaults to that of kNow, so at(14) is later today, and at(0, 0, 3) is the midnight that
// ends it.
Date at(int hour, int minute = 0, int day = 2) {
    return utc(2026, 3, day, hour, minute);
}

// A reminder has a single due time, so start and end are the same instant. The type is replaced
// afterwards because timedEvent builds an ordinary event.
EventModel reminder(const QString& title, Date due, bool completed = false) {
    EventModel event = timedEvent(title, due, due);
    event.type = EventType::reminder(completed);
    return event;
}

// The events run from 14:00 to 15:00 and the clock stands at 10:30, so none has ended. The fading
// of the declined one therefore comes from the answer alone.
TEST(EventViewModel, FixedLooksFollowTheAnswerAndPriority) {
    EventListFixture f(kNow);
    struct Case {
        const char* name;
        EventStatus status;
        EventBarStyle bar;
        EventBackground background;
        bool faded;
        bool declined;
    } cases[] = {
        {"accepted", EventStatus::accepted, EventBarStyle::filled, EventBackground::clear(), false,
         false},
        {"maybe", EventStatus::maybe, EventBarStyle::bordered, EventBackground::clear(), false,
         false},
        {"pending, striped before it starts", EventStatus::pending, EventBarStyle::filled,
         EventBackground::pending(), false, false},
        {"declined, faded at once", EventStatus::declined, EventBarStyle::filled,
         EventBackground::clear(), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = f.row(timedEvent(QStringLiteral("Later"), at(14), at(15), c.status));
        EXPECT_EQ(row->barStyle(), c.bar);
        EXPECT_EQ(latest(row->backgroundColor()), c.background);
        EXPECT_EQ(latest(row->isFaded()), c.faded);
        EXPECT_EQ(row->isDeclined(), c.declined);
    }
    // A low priority reads as one exclamation mark. Without a priority the row gives no value at
    // all, which is different from an empty string.
    EventModel marked = reminder(QStringLiteral("Call"), at(16));
    marked.priority = orvo::core::Priority::low;
    EXPECT_EQ(f.row(marked)->priority(), QStringLiteral("!"));
    marked.priority.reset();
    EXPECT_EQ(f.row(marked)->priority(), std::nullopt);
}

// Every case has the title "Review", which is why the notes "Review: agenda" count as a repetition
// and leave the subtitle empty. Line breaks are treated differently by source: a place is joined
// into one line, while notes are trimmed at the ends and keep their inner break.
TEST(EventViewModel, SubtitleIsThePlaceElseTheNotes) {
    EventListFixture f(kNow);
    struct Case {
        const char* name;
        std::optional<QString> location;
        std::optional<QString> notes;
        std::optional<QString> url;
        QString subtitle;
        std::optional<QString> link;
    } cases[] = {
        {"a place over two lines reads as one", QStringLiteral("  Room 4\nSecond floor \n"),
         std::nullopt, std::nullopt, QStringLiteral("Room 4 Second floor"), std::nullopt},
        {"a place holding the link's host gives way to it",
         QStringLiteral("https://meet.example.com/abc"), std::nullopt, std::nullopt, QString(),
         QStringLiteral("meet.example.com")},
        {"a place beside a link stays", QStringLiteral("Room 4"), std::nullopt,
         QStringLiteral("https://example.com/x"), QStringLiteral("Room 4"),
         QStringLiteral("example.com")},
        {"notes without a place", std::nullopt, QStringLiteral(" Bring the slides\nand tea "),
         std::nullopt, QStringLiteral("Bring the slides\nand tea"), std::nullopt},
        {"notes that repeat the title", std::nullopt, QStringLiteral("Review: agenda"),
         std::nullopt, QString(), std::nullopt},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, QString(), std::nullopt},
        {"outside text stays as typed", QStringLiteral("<b>Lab</b>"), std::nullopt, std::nullopt,
         QStringLiteral("<b>Lab</b>"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventModel event = timedEvent(QStringLiteral("Review"), at(14), at(15));
        event.location = c.location;
        event.notes = c.notes;
        // Without a url field the link can still come from the place: the second case sets only
        // the location, yet the row must offer meet.example.com as its link.
        if (c.url)
            event.url = QUrl(*c.url);
        const auto row = f.row(event);
        EXPECT_EQ(row->subtitle(), c.subtitle);
        EXPECT_EQ(row->subtitleLink(), c.link);
    }
}

// The end of an all-day span is exclusive: from 2 March 00:00 to 4 March 00:00 covers the 2nd and
// 3rd, hence "March 2 - 3", and a single whole day needs no text. In the Prague case 00:00 UTC is
// 1:00 in winter time and 02:00 UTC is 4:00 in summer time, so two elapsed hours read as three on
// the clock.
TEST(EventViewModel, TimeTextForEachKindOfSpan) {
    struct Case {
        const char* name;
        const char* zone; // the provider's
        Date start;
        Date end;
        bool allDay;
        bool isReminder;
        std::optional<QString> eventZone;
        const char* expected;
    } cases[] = {
        {"within one day", "UTC", at(10), at(11), false, false, std::nullopt, "10:00 - 11:00 AM"},
        {"to midnight shows times only", "UTC", at(22), at(0, 0, 3), false, false, std::nullopt,
         "10:00 PM - 12:00 AM"},
        {"whole day", "UTC", at(0), at(0, 0, 3), true, false, std::nullopt, ""},
        {"whole days in one month", "UTC", at(0), at(0, 0, 4), true, false, std::nullopt,
         "March 2 - 3"},
        {"whole days over a month's end", "UTC", utc(2026, 3, 31), utc(2026, 4, 2), true, false,
         std::nullopt, "Mar 31 - Apr 1"},
        {"over two days", "UTC", at(10), at(12, 0, 3), false, false, std::nullopt,
         "03/02/2026, 10:00\n03/03/2026, 12:00"},
        {"a reminder shows its due time", "UTC", at(9), at(9), false, true, std::nullopt,
         "9:00 AM"},
        {"the event's own zone", "UTC", at(14), at(15), false, false,
         QStringLiteral("America/New_York"), "9:00 - 10:00 AM (EST)"},
        {"an event kept in UTC reads in the user's zone, unnamed", "America/Sao_Paulo", at(14),
         at(15), false, false, QStringLiteral("UTC"), "11:00 AM - 12:00 PM"},
        {"a reminder due in UTC too", "Asia/Kolkata", at(9), at(9), false, true,
         QStringLiteral("Etc/UTC"), "2:30 PM"},
        {"a real zone keeps its name", "Asia/Kolkata", at(14), at(15), false, false,
         QStringLiteral("America/Sao_Paulo"), "11:00 AM - 12:00 PM (GMT-3)"},
        {"the night the clocks go forward in Prague", "Europe/Prague", utc(2026, 3, 29, 0),
         utc(2026, 3, 29, 2), false, false, std::nullopt, "1:00 - 4:00 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone belongs to the fixture's calendar, so each case needs a fixture of its own. The
        // event's zone, set further down, is separate and may differ from it.
        EventListFixture f(kNow, englishCalendar(c.zone));
        EventModel event = timedEvent(QStringLiteral("Span"), c.start, c.end);
        event.isAllDay = c.allDay;
        if (c.isReminder)
            event.type = EventType::reminder(false);
        if (c.eventZone)
            event.timeZone = orvo::platform::TimeZone::fromIdentifier(*c.eventZone);
        EXPECT_EQ(latest(f.row(event)->duration()), QString::fromUtf8(c.expected));
    }
}

// The row first reads in New York time, where 14:00 UTC is 9:00, and then in the calendar's own
// zone.
TEST(EventViewModel, ForcedLocalTimeDropsTheZone) {
    EventListFixture f(kNow);
    EventModel event = timedEvent(QStringLiteral("Call"), at(14), at(15));
    event.timeZone = orvo::platform::TimeZone::fromIdentifier(QStringLiteral("America/New_York"));
    const auto row = f.row(event);
    // The recorder subscribes before the preference changes, so the exact list proves that a row
    // already on screen gets the new text, and gets it once.
    Recorder<QString> text(row->duration());
    f.preferences.forceLocalTimeZone.set(true);
    EXPECT_EQ(*text.values, (std::vector<QString>{QStringLiteral("9:00 - 10:00 AM (EST)"),
                                                  QStringLiteral("2:00 - 3:00 PM")}));
}

TEST(EventViewModel, RunningEventShowsProgressThenFadesAfterItsEnd) {
    EventListFixture f(utc(2026, 3, 2, 10, 15));
    const auto row = f.row(timedEvent(QStringLiteral("Stand-up"), at(10), at(11)));
    Recorder<std::optional<double>> progress(row->progress());
    Recorder<EventBackground> background(row->backgroundColor());
    Recorder<bool> faded(row->isFaded());
    // 10:15 is 900 seconds into an event of 3600, which gives 900 / 3600 = 0.25.
    EXPECT_EQ(progress.last(), 0.25);
    EXPECT_EQ(background.last().kind(), EventBackground::Kind::color);
    EXPECT_DOUBLE_EQ(background.last().colorValue().alpha(), 0.15);
    EXPECT_FALSE(faded.last());

    // 2699 seconds after 10:15 the event has one second left, so the progress must be just under 1
    // and not yet gone.
    f.advance(45 * 60 - 1); // 10:59:59
    EXPECT_NEAR(*progress.last(), 3599.0 / 3600, 1e-9);
    f.advance(3); // 11:00:02, the end signal is one to two seconds late
    EXPECT_EQ(progress.last(), std::nullopt);
    EXPECT_EQ(background.last(), EventBackground::clear());
    EXPECT_TRUE(faded.last());
    // Counting the values, not just looking at the last one, also catches a clock that goes on
    // sending the same empty progress.
    const auto ticks = progress.values->size();
    f.advance(60);
    EXPECT_EQ(progress.values->size(), ticks) << "the clock stopped";
}

// The event lasts 1800 seconds from 10:30, and the row exists a quarter of an hour before that.
// The one row has to go from no progress to running and back again without being rebuilt.
TEST(EventViewModel, AComingEventsProgressStartsWithItAndEndsOnceForEveryone) {
    EventListFixture f(utc(2026, 3, 2, 10, 15));
    const auto row = f.row(timedEvent(QStringLiteral("Review"), at(10, 30), at(11)));
    Recorder<std::optional<double>> progress(row->progress());
    f.advance(15 * 60 - 1); // 10:29:59
    // The whole list is compared, so an empty value repeated while waiting for the start would
    // fail here.
    EXPECT_EQ(*progress.values, std::vector<std::optional<double>>{std::nullopt})
        << "nothing new before the start";
    f.advance(1);
    EXPECT_EQ(progress.last(), 0.0);
    f.advance(90);
    EXPECT_DOUBLE_EQ(*progress.last(), 90.0 / 1800);
    // This subscriber joins 90 seconds into the event and must get the current 0.05 at once, not
    // wait for the next tick.
    Recorder<std::optional<double>> later(row->progress());
    EXPECT_EQ(later.last(), progress.last()) << "a later subscriber shares the same clock";
    // From 10:31:30 this leads to 11:01:30, past the end, so both subscribers must have been told
    // that the progress is over.
    f.advance(1800);
    EXPECT_EQ(progress.last(), std::nullopt);
    EXPECT_EQ(later.last(), std::nullopt);
    const auto seen = progress.values->size();
    f.advance(60);
    EXPECT_EQ(progress.values->size(), seen) << "the clock stopped";
}

// The false argument makes the row one of another day's list. Ten minutes bring the clock to
// 10:25, with the event still running, yet the recorder holds just the first 0.25 and then an
// empty value, with no ticks between them.
TEST(EventViewModel, AnotherDaysListComputesOnceWithoutAClock) {
    EventListFixture f(utc(2026, 3, 2, 10, 15));
    const auto row = f.row(timedEvent(QStringLiteral("Stand-up"), at(10), at(11)), false);
    Recorder<std::optional<double>> progress(row->progress());
    f.advance(600);
    EXPECT_EQ(*progress.values, (std::vector<std::optional<double>>{0.25, std::nullopt}));
}

// Thirty seconds late is too little for a text. At 150 seconds the odd half minute is dropped,
// giving "2m ago", and once days are shown the two spare minutes are dropped as well, giving "2d
// 3h ago".
TEST(EventViewModel, OverdueTextAppearsAfterAMinute) {
    EventListFixture f(kNow);
    EXPECT_EQ(
        latest(
            f.row(reminder(QStringLiteral("Soon"), kNow.addingSeconds(-30)))->relativeDuration()),
        std::nullopt);
    EXPECT_EQ(
        latest(
            f.row(reminder(QStringLiteral("Late"), kNow.addingSeconds(-150)))->relativeDuration()),
        QStringLiteral("2m ago"));
    EXPECT_EQ(latest(f.row(reminder(QStringLiteral("Days"),
                                    kNow.addingSeconds(-(2 * 86400 + 3 * 3600 + 120))))
                         ->relativeDuration()),
              QStringLiteral("2d 3h ago"));
}

// Starts each completion test with an open reminder that was due at 9:00. The fixture must stay
// the first member, because the row is made from it and the recorder subscribes to that row. Taps
// change the shown state; writes reach the service only after a pause.
struct CompletionTaps : ::testing::Test {
    EventListFixture f{kNow};
    std::shared_ptr<EventViewModel> row = f.row(reminder(QStringLiteral("Pay rent"), at(9)));
    Recorder<bool> shown{row->isCompleted()};

    // Gives the requested states in the order the service received them, whether or not those
    // writes have finished.
    std::vector<bool> written() const {
        std::vector<bool> values;
        for (const auto& completion : f.calendarService.completions)
            values.push_back(completion.complete);
        return values;
    }
    // Taps 0.3 seconds apart still belong to one burst, while 0.6 seconds without a tap ends it
    // and lets the write go out.
    void wait() { f.advance(0.6); }
};

// Three taps take the reminder from open to done, to open and to done again. Only the final state
// is written, and the row shows it although the service has not yet completed the write.
TEST_F(CompletionTaps, AnOddNumberOfQuickTapsWritesTheToggledStateOnce) {
    row->tapComplete();
    f.advance(0.3);
    row->tapComplete();
    f.advance(0.3);
    row->tapComplete();
    wait();
    EXPECT_EQ(written(), std::vector<bool>{true});
    EXPECT_TRUE(shown.last());
}

// The second tap brings back the state that is already stored, so there is nothing to write when
// the pause ends.
TEST_F(CompletionTaps, AnEvenNumberOfQuickTapsWritesNothing) {
    row->tapComplete();
    f.advance(0.3);
    row->tapComplete();
    wait();
    EXPECT_TRUE(written().empty());
    EXPECT_FALSE(shown.last());
}

TEST_F(CompletionTaps, AFailedWriteShowsTheStoredStateAndKeepsTheButtonWorking) {
    row->tapComplete();
    wait();
    // Writes are held by the service, so the failure arrives exactly here, after the row has
    // already shown the reminder as done.
    f.calendarService.heldCompletions.at(0).failure(
        std::make_exception_ptr(orvo::Error(QStringLiteral("The list is read-only."))));
    EXPECT_FALSE(shown.last());
    ASSERT_EQ(f.alert->shown.size(), 1u);
    EXPECT_EQ(f.alert->shown[0].message, QStringLiteral("The list is read-only."));
    row->tapComplete();
    wait();
    // The failure put the row back to open, so the next tap asks for done again. That is why the
    // second entry is true and not false.
    EXPECT_EQ(written(), (std::vector<bool>{true, true}));
}

// Writes for one row never overlap here: the second state waits, even after its own pause has
// passed, until the first write completes. It then goes out at once, without the clock moving.
TEST_F(CompletionTaps, TheLastWantedStateIsWrittenAfterARunningWrite) {
    row->tapComplete();
    wait();
    row->tapComplete(); // back to open while the first write runs
    wait();
    EXPECT_EQ(written(), std::vector<bool>{true});
    f.calendarService.heldCompletions.at(0).completed();
    EXPECT_EQ(written(), (std::vector<bool>{true, false}));
}

// The two later taps lead back to done, which is what the running write is already storing. When
// that write completes, the wanted and stored states agree and no second write follows.
TEST_F(CompletionTaps, ATapUndoneDuringAWriteWritesNothingMore) {
    row->tapComplete();
    wait();
    row->tapComplete();
    f.advance(0.1);
    row->tapComplete();
    wait();
    f.calendarService.heldCompletions.at(0).completed();
    EXPECT_EQ(written(), std::vector<bool>{true});
}

} // namespace
