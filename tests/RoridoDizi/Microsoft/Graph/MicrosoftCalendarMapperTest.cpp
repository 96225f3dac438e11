/*
 * Checks how Microsoft Graph calendars and events turn into the app's CalendarModel and
 * EventModel, working on values in memory with no server. A test takes a bare Graph value from a
 * helper, changes the few fields it is about, maps it and compares the model. Events mostly go
 * through `mapped`, which first maps the bare calendar, because the event mapper takes a calendar
 * model as well as the account address and the local zone. The last test also sets the process's
 * locale variables while it maps.
 */
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"

#include "RoridoDizi/Microsoft/Graph/MicrosoftIds.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using orvo::core::CalendarColor;
using orvo::core::CalendarModel;
using orvo::core::EventAvailability;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::core::GraphAttendee;
using orvo::core::GraphCalendar;
using orvo::core::GraphEmailAddress;
using orvo::core::GraphEvent;
using orvo::core::GraphRecipient;
using orvo::core::GraphResponseStatus;
using orvo::core::MicrosoftCalendarMapper;
using orvo::core::MicrosoftIds;
using orvo::core::Participant;
using orvo::core::Priority;
using orvo::platform::Date;
using orvo::platform::TimeZone;

namespace {

// The signed-in user's address. Attendee addresses are matched against it to find the user, so it
// is kept in lower case here while a test below supplies it in mixed case.
const QString kAccount = QStringLiteral("me@example.com");

// Has an id and a name and nothing else, so a test that sets one field sees that field's effect
// alone. The values are given by position and must follow the field order of GraphCalendar.
GraphCalendar graphCalendar() {
    return GraphCalendar{QStringLiteral("cal-1"),
                         QStringLiteral("Work"),
                         std::nullopt,
                         std::nullopt,
                         std::nullopt,
                         std::nullopt,
                         std::nullopt,
                         std::nullopt,
                         std::nullopt};
}

// One hour on 1 May 2024, 09:00 to 10:00 UTC, with seven fraction digits in the times. Whatever a
// test leaves alone stays at the GraphEvent default.
GraphEvent graphEvent() {
    GraphEvent event;
    event.id = QStringLiteral("evt-1");
    event.start = {QStringLiteral("2024-05-01T09:00:00.0000000"), QStringLiteral("UTC")};
    event.end = {QStringLiteral("2024-05-01T10:00:00.0000000"), QStringLiteral("UTC")};
    return event;
}

// Without `response` the attendee has no response object at all, which differs from one holding an
// empty answer.
GraphAttendee attendee(std::optional<QString> name, std::optional<QString> address,
                       std::optional<QString> response = std::nullopt) {
    return GraphAttendee{GraphEmailAddress{std::move(name), std::move(address)},
                         response ? std::optional(GraphResponseStatus{response}) : std::nullopt,
                         QStringLiteral("required")};
}

// The name is fixed at "Org", which lets a test tell a participant made from the organizer apart
// from one made from an attendee entry.
GraphRecipient organizer(const QString& address) {
    return GraphRecipient{GraphEmailAddress{QStringLiteral("Org"), address}};
}

// The failed check is an EXPECT because gtest's ASSERT macros need a function returning void. The
// default EventModel then lets the calling test run on and report its own mismatches instead of
// reading an empty optional.
EventModel mapped(const GraphEvent& event, const TimeZone& local = TimeZone::utc()) {
    const CalendarModel calendar = MicrosoftCalendarMapper::calendar(graphCalendar(), kAccount);
    const auto model = MicrosoftCalendarMapper::event(event, calendar, kAccount, local);
    EXPECT_TRUE(model);
    return model.value_or(EventModel{});
}

// Takes seconds since 1970, so expected times can be written as `kMay1` plus an offset.
Date utc(double secondsSince1970) {
    return Date::fromSecondsSince1970(secondsSince1970);
}

// 19844 days of 86400 seconds.
constexpr double kMay1 = 1714521600; // 2024-05-01 00:00 UTC

} // namespace

// The prefix is compared with its case, so "MS:" is refused. Unwrapping an id without the prefix
// gives no value rather than the id itself, and a bare "ms:" still counts as a Microsoft id
// although nothing follows it.
TEST(MicrosoftIds, WrapsAndUnwrapsTheExactPrefix) {
    EXPECT_EQ(MicrosoftIds::wrap(QStringLiteral("AAMk")), QStringLiteral("ms:AAMk"));
    EXPECT_EQ(MicrosoftIds::wrap(QString()), QStringLiteral("ms:"));
    EXPECT_EQ(MicrosoftIds::unwrap(QStringLiteral("ms:AAMk")), QStringLiteral("AAMk"));
    EXPECT_FALSE(MicrosoftIds::unwrap(QStringLiteral("AAMk")));
    EXPECT_FALSE(MicrosoftIds::unwrap(QStringLiteral("MS:AAMk")));
    EXPECT_TRUE(MicrosoftIds::isMicrosoft(QStringLiteral("ms:")));
}

// A hex value that is empty or malformed does not go straight to the default: the palette name
// gets its turn first. Only when that is absent or unknown, as "auto" and the wrongly cased
// "LightBlue" are, does the fallback colour appear.
TEST(MicrosoftCalendarMapper, CalendarColourTakesHexThenPaletteThenDefault) {
    struct Case {
        const char* why;
        std::optional<QString> hex;
        std::optional<QString> name;
        CalendarColor expected;
    };
    const Case cases[] = {
        {"valid hex wins", QStringLiteral("#FF0000"), QStringLiteral("lightBlue"),
         CalendarColor::srgb(1, 0, 0, 1)},
        {"empty hex: palette", QString(), QStringLiteral("lightBlue"), CalendarColor::systemBlue},
        {"malformed hex: palette", QStringLiteral("#12"), QStringLiteral("lightRed"),
         CalendarColor::systemRed},
        {"auto: default", std::nullopt, QStringLiteral("auto"), CalendarColor::fallback},
        {"palette is case-sensitive", std::nullopt, QStringLiteral("LightBlue"),
         CalendarColor::fallback},
        {"nothing: default", std::nullopt, std::nullopt, CalendarColor::fallback},
    };
    for (const Case& c : cases) {
        GraphCalendar calendar = graphCalendar();
        calendar.hexColor = c.hex;
        calendar.color = c.name;
        EXPECT_EQ(MicrosoftCalendarMapper::color(calendar), c.expected) << c.why;
    }
}

// The bare calendar leaves `canEdit` unset, and that counts as editable; it takes an explicit
// false to withdraw the right.
TEST(MicrosoftCalendarMapper, CalendarModelCarriesTheAccountAndEditRight) {
    GraphCalendar calendar = graphCalendar();
    const CalendarModel editable = MicrosoftCalendarMapper::calendar(calendar, kAccount);
    EXPECT_EQ(editable.id, QStringLiteral("ms:cal-1"));
    EXPECT_EQ(editable.account.title, QStringLiteral("Microsoft 365"));
    EXPECT_EQ(editable.account.email, kAccount);
    EXPECT_TRUE(editable.allowsContentModifications);
    EXPECT_FALSE(editable.isSubscribed);
    calendar.canEdit = false;
    EXPECT_FALSE(MicrosoftCalendarMapper::calendar(calendar, kAccount).allowsContentModifications);
}

// The texts match exactly, so "Accepted" is unknown. Both "none" and a missing answer also give
// unknown, while "notResponded" gives pending, meaning that a reply is still awaited.
TEST(MicrosoftCalendarMapper, ResponseTextsMapToAnswers) {
    struct Case {
        std::optional<QString> response;
        EventStatus status;
    };
    const Case cases[] = {
        {std::nullopt, EventStatus::unknown},
        {QStringLiteral("accepted"), EventStatus::accepted},
        {QStringLiteral("organizer"), EventStatus::accepted},
        {QStringLiteral("tentativelyAccepted"), EventStatus::maybe},
        {QStringLiteral("declined"), EventStatus::declined},
        {QStringLiteral("notResponded"), EventStatus::pending},
        {QStringLiteral("none"), EventStatus::unknown},
        {QStringLiteral("Accepted"), EventStatus::unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MicrosoftCalendarMapper::status(c.response), c.status)
            << c.response.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(MicrosoftCalendarMapper, TimedEventReadsItsOwnZoneIncludingWindowsNames) {
    // Start and end name the same zone in two ways, once by its Windows name and once by its IANA
    // name. Berlin is two hours ahead of UTC in May, so 09:00 becomes 07:00 UTC and 10:00 becomes
    // 08:00. Reading the Windows name as UTC would put the start two hours late.
    GraphEvent event = graphEvent();
    event.start = {QStringLiteral("2024-05-01T09:00:00.0000000"),
                   QStringLiteral("W. Europe Standard Time")};
    event.end = {QStringLiteral("2024-05-01T10:00:00.0000000"), QStringLiteral("Europe/Berlin")};
    const EventModel model = mapped(event);
    EXPECT_EQ(model.start, utc(kMay1 + 7 * 3600));
    EXPECT_EQ(model.end, utc(kMay1 + 8 * 3600));
    EXPECT_FALSE(model.isAllDay);
    EXPECT_FALSE(model.timeZone);
}

// The dates count as calendar days of the user, whatever zone Graph writes beside them. São Paulo
// is three hours behind UTC, so its 1 May starts at 03:00 UTC. The exclusive end, midnight on 2
// May, falls 27 hours after `kMay1`, and one second comes off so that the event does not touch the
// next day.
TEST(MicrosoftCalendarMapper, AllDayEventIsReadInTheLocalZoneAndEndsBeforeMidnight) {
    GraphEvent event = graphEvent();
    event.isAllDay = true;
    event.start = {QStringLiteral("2024-05-01T00:00:00.0000000"), QStringLiteral("UTC")};
    event.end = {QStringLiteral("2024-05-02T00:00:00.0000000"), QStringLiteral("UTC")};
    const EventModel model =
        mapped(event, *TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo")));
    EXPECT_TRUE(model.isAllDay);
    EXPECT_EQ(model.start, utc(kMay1 + 3 * 3600));
    EXPECT_EQ(model.end, utc(kMay1 + 27 * 3600 - 1));
}

// Taking the second off the end puts it at 23:59:59 on 30 April, before the start. The two are
// then swapped, which keeps start no later than end: the model runs from `kMay1 - 1` to `kMay1`.
TEST(MicrosoftCalendarMapper, AnAllDayEventEndingAtItsStartIsExchanged) {
    GraphEvent event = graphEvent();
    event.isAllDay = true;
    event.start = {QStringLiteral("2024-05-01T00:00:00"), QStringLiteral("UTC")};
    event.end = event.start;
    const EventModel model = mapped(event);
    EXPECT_EQ(model.start, utc(kMay1 - 1));
    EXPECT_EQ(model.end, utc(kMay1));
}

TEST(MicrosoftCalendarMapper, AnEventWithAnUnreadableTimeHasNoModel) {
    GraphEvent event = graphEvent();
    event.start.dateTime = QStringLiteral("soon");
    // Calls the mapper directly, since `mapped` would report the missing model as a failure.
    EXPECT_FALSE(MicrosoftCalendarMapper::event(
        event, MicrosoftCalendarMapper::calendar(graphCalendar(), kAccount), kAccount));
}

TEST(MicrosoftCalendarMapper, ParticipantsTellTheUserAndTheOrganizer) {
    GraphEvent event = graphEvent();
    event.organizer = organizer(QStringLiteral("boss@example.com"));
    event.attendees = std::vector<GraphAttendee>{
        attendee(QStringLiteral("Me"), QStringLiteral("ME@Example.com"),
                 QStringLiteral("accepted")),
        attendee(QStringLiteral("Boss"), QStringLiteral("Boss@example.com"),
                 QStringLiteral("organizer")),
    };
    const EventModel model = mapped(event);
    ASSERT_EQ(model.participants.size(), 2u);
    EXPECT_TRUE(model.participants[0].isCurrentUser);
    EXPECT_FALSE(model.participants[0].isOrganizer);
    EXPECT_TRUE(model.participants[1].isOrganizer);
    EXPECT_FALSE(model.participants[1].isCurrentUser);
    EXPECT_EQ(model.participants[1].status, EventStatus::accepted);
}

TEST(MicrosoftCalendarMapper, AnOrganizerMissingFromTheAttendeesIsAppended) {
    for (bool userOrganizes : {false, true}) {
        GraphEvent event = graphEvent();
        event.isOrganizer = userOrganizes;
        event.organizer = organizer(QStringLiteral("boss@example.com"));
        event.attendees = std::vector<GraphAttendee>{
            attendee(QStringLiteral("Me"), kAccount, QStringLiteral("notResponded")),
            attendee(std::nullopt, QStringLiteral("ana@example.com"),
                     QStringLiteral("tentativelyAccepted")),
        };
        const EventModel model = mapped(event);
        ASSERT_EQ(model.participants.size(), 3u);
        // The organizer carries no response of their own and is entered as accepted. The entry
        // goes last, after the attendees in their given order.
        const Participant expected{QStringLiteral("Org"), EventStatus::accepted, true,
                                   userOrganizes, QStringLiteral("boss@example.com")};
        EXPECT_EQ(model.participants[2], expected);
        // A nameless attendee shows the address.
        EXPECT_EQ(model.participants[1].name, QStringLiteral("ana@example.com"));
        EXPECT_EQ(model.participants[1].status, EventStatus::maybe);
    }
}

// The organizer is added only to a list that has attendees; an event with nobody invited does not
// gain a lone participant.
TEST(MicrosoftCalendarMapper, AnEventWithoutAttendeesHasNoParticipants) {
    GraphEvent event = graphEvent();
    event.organizer = organizer(QStringLiteral("boss@example.com"));
    EXPECT_TRUE(mapped(event).participants.empty());
}

// The empty string becomes a missing email, so code that tests for an email does not take a blank
// one for an address.
TEST(MicrosoftCalendarMapper, AnAttendeeWithAnEmptyAddressHasNoEmail) {
    GraphEvent event = graphEvent();
    event.attendees = std::vector<GraphAttendee>{attendee(QStringLiteral("Room"), QString())};
    EXPECT_FALSE(mapped(event).participants.front().email);
}

// Being the organizer outranks the recorded answer: the event still says "declined" at the second
// check, yet it reads as accepted.
TEST(MicrosoftCalendarMapper, TheUsersOwnAnswer) {
    GraphEvent event = graphEvent();
    event.responseStatus = GraphResponseStatus{QStringLiteral("declined")};
    EXPECT_EQ(mapped(event).status(), EventStatus::declined);
    event.isOrganizer = true;
    EXPECT_EQ(mapped(event).status(), EventStatus::accepted);
}

// An empty preview stays an empty text while an absent one stays absent, so notes keep that
// difference. When the link has to be added it follows a blank line, or stands alone if there is
// no preview.
TEST(MicrosoftCalendarMapper, NotesCarryTheJoinLinkOnce) {
    const QString link = QStringLiteral("https://teams.example/l/meetup-join/19%3ameeting");
    struct Case {
        const char* why;
        std::optional<QString> preview;
        bool online;
        std::optional<QString> notes;
    };
    const Case cases[] = {
        {"no link: the trimmed preview", QStringLiteral("  Agenda\n"), false,
         QStringLiteral("Agenda")},
        {"no link, no preview", std::nullopt, false, std::nullopt},
        {"no link, empty preview", QString(), false, QString()},
        {"preview already has the link", QStringLiteral("Join: ") + link, true,
         QStringLiteral("Join: ") + link},
        {"preview without the link", QStringLiteral("Agenda"), true,
         QStringLiteral("Agenda\n\n") + link},
        {"no preview", std::nullopt, true, link},
    };
    for (const Case& c : cases) {
        GraphEvent event = graphEvent();
        event.bodyPreview = c.preview;
        // The link reaches the event through its online meeting; `url` is then expected exactly in
        // the cases that set it.
        if (c.online)
            event.onlineMeeting = orvo::core::GraphOnlineMeetingInfo{link};
        const EventModel model = mapped(event);
        EXPECT_EQ(model.notes, c.notes) << c.why;
        EXPECT_EQ(model.url.has_value(), c.online) << c.why;
    }
}

// Alert offsets are seconds relative to the start, negative for before: 5 minutes give -300, and a
// reminder without minutes falls back to 15, or -900. The switch decides whether there is an alert
// at all, so 30 minutes beside an absent or false switch give none.
TEST(MicrosoftCalendarMapper, ReminderPriorityAvailabilityAndSeriesFlag) {
    struct Case {
        const char* why;
        std::optional<bool> reminderOn;
        std::optional<qint64> minutes;
        std::vector<double> offsets;
    };
    const Case cases[] = {
        {"on without minutes: 15", true, std::nullopt, {-900}},
        {"on with minutes", true, 5, {-300}},
        {"absent, minutes ignored", std::nullopt, 30, {}},
        {"off", false, 30, {}},
    };
    for (const Case& c : cases) {
        GraphEvent event = graphEvent();
        event.isReminderOn = c.reminderOn;
        event.reminderMinutesBeforeStart = c.minutes;
        EXPECT_EQ(mapped(event).alertOffsets, c.offsets) << c.why;
    }

    // An event of type "exception", one changed occurrence of a series, counts as recurring. A
    // location whose name is empty is dropped instead of being kept as a blank.
    GraphEvent event = graphEvent();
    event.importance = QStringLiteral("high");
    event.showAs = QStringLiteral("oof");
    event.type = QStringLiteral("exception");
    event.iCalUId = QString();
    event.categories = QStringList{QStringLiteral("Blue")};
    event.location = orvo::core::GraphLocation{QString()};
    const EventModel model = mapped(event);
    EXPECT_EQ(model.priority, Priority::high);
    EXPECT_EQ(model.availability, EventAvailability::unavailable);
    EXPECT_TRUE(model.hasRecurrenceRules);
    EXPECT_EQ(model.externalId, QString());
    EXPECT_EQ(model.tags, QStringList{QStringLiteral("Blue")});
    EXPECT_FALSE(model.location);
    EXPECT_EQ(model.id, QStringLiteral("ms:evt-1"));

    // The same event is reused with three fields changed. The series master itself does not get
    // the recurrence flag, low importance yields no priority, and "workingElsewhere" counts as
    // busy for an event.
    event.type = QStringLiteral("seriesMaster");
    event.importance = QStringLiteral("low");
    event.showAs = QStringLiteral("workingElsewhere");
    const EventModel master = mapped(event);
    EXPECT_FALSE(master.hasRecurrenceRules);
    EXPECT_FALSE(master.priority);
    EXPECT_EQ(master.availability, EventAvailability::busy);
}

TEST(MicrosoftCalendarMapper, AnUntitledEventIsNamedInTheUsersLanguage) {
    GraphEvent event = graphEvent();
    // An empty title is replaced just as a title is shown to the user, in the language of the
    // moment.
    event.subject = QString();
    {
        // LANGUAGE, LC_ALL and LC_MESSAGES rank above LANG when the message language is looked up,
        // so they are cleared to let LANG decide. Mapping has to happen inside the block, while
        // these values hold; the block's end comes before the second language is set.
        orvo::test::ScopedEnvironment english{{"LANGUAGE", nullptr},
                                              {"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr},
                                              {"LANG", "en_US.UTF-8"}};
        EXPECT_EQ(mapped(event).title, QStringLiteral("(no title)"));
    }
    {
        orvo::test::ScopedEnvironment portuguese{{"LANGUAGE", nullptr},
                                                 {"LC_ALL", nullptr},
                                                 {"LC_MESSAGES", nullptr},
                                                 {"LANG", "pt_BR.UTF-8"}};
        EXPECT_EQ(mapped(event).title, QStringLiteral("(sem título)"));
    }
}
