/*
 * These tests pin down how an invitation is delivered and what its texts say: the route chosen,
 * the note shown for it, the organizer's address, and the e-mail's subject and body. Two sources
 * of language are kept apart. Notes and notices follow the environment variables set through
 * interfaceIn, while subject and body follow the Locale passed to them. The subject and body tests
 * start from the same draft, built by meeting, and change just the fields they are about.
 */
#include "RoridoDizi/Meetings/InviteDelivery.h"

#include "RoridoDizi/Meetings/MeetingDraft.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace orvo::core;
using orvo::platform::Calendar;
using orvo::platform::Locale;
using orvo::test::gregorian;
using orvo::test::wallTime;
using orvo::test::zone;

namespace {

const Locale english(QStringLiteral("en_US"));
const Locale portuguese(QStringLiteral("pt_BR"));

// LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG when a message language is picked, so
// they are given null to let LANG decide. Callers keep the returned object in a local for as long
// as they need the language.
orvo::test::ScopedEnvironment interfaceIn(const char* lang) {
    return orvo::test::ScopedEnvironment{
        {"LANGUAGE", nullptr}, {"LC_ALL", nullptr}, {"LC_MESSAGES", nullptr}, {"LANG", lang}};
}

// A timed one-hour meeting on Monday, 2 March 2026, with its optional parts left empty. Its zone
// is the calendar's, so the 9:30 used to build the start is also the 9:30 expected in the texts.
MeetingDraft meeting(const Calendar& calendar) {
    return MeetingDraft::make(QStringLiteral("Budget review"), QStringLiteral("C1"),
                              wallTime(calendar, 2026, 3, 2, 9, 30),
                              wallTime(calendar, 2026, 3, 2, 10, 30), false, calendar.timeZone(),
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, false,
                              std::nullopt, std::nullopt);
}

// Without attendees the route is none, even if Outlook on the web is preferred. With attendees, a
// Microsoft source gives microsoft365 under either preference, so the preference makes a
// difference just for eventKit.
TEST(InviteDelivery, RouteFollowsInviteesSourceAndPreference) {
    using Kind = CalendarSourceKind;
    struct Case {
        Kind source;
        bool hasAttendees, prefersOutlookWeb;
        InviteDelivery::Route expected;
    } cases[] = {
        {Kind::microsoft, false, true, InviteDelivery::none},
        {Kind::eventKit, false, false, InviteDelivery::none},
        {Kind::microsoft, true, true, InviteDelivery::microsoft365},
        {Kind::microsoft, true, false, InviteDelivery::microsoft365},
        {Kind::eventKit, true, true, InviteDelivery::outlookWeb},
        {Kind::eventKit, true, false, InviteDelivery::emailInvite},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InviteDelivery::route(c.source, c.hasAttendees, c.prefersOutlookWeb), c.expected);
    }
    // Three entries with two distinct values must collapse to two, which needs the hash and the
    // equality of InviteDelivery to agree.
    const std::unordered_set<InviteDelivery> routes = {InviteDelivery::none, InviteDelivery::none,
                                                       InviteDelivery::emailInvite};
    EXPECT_EQ(routes.size(), 2u);
}

// The notes take no locale argument, so the language has to come from the environment at the time
// of the call. The inner block ends the English environment before the Portuguese one begins, and
// both halves run in one process, so a text kept from the first half would fail the second.
TEST(InviteDelivery, NotesFollowTheInterfaceLanguageOnly) {
    {
        const auto environment = interfaceIn("en_US.UTF-8");
        EXPECT_EQ(InviteDelivery(InviteDelivery::none).note(), std::nullopt);
        EXPECT_EQ(InviteDelivery(InviteDelivery::outlookWeb).note(),
                  QStringLiteral("Opens Outlook filled in for you to send, without forcing Teams. "
                                 "Turn on Teams meeting only when you want the link."));
        // Longer notes are checked by their beginning or end, which leaves the rest of the wording
        // free to change.
        EXPECT_TRUE(InviteDelivery(InviteDelivery::microsoft365)
                        .note()
                        ->startsWith(QStringLiteral("With your Microsoft 365 account connected")));
        EXPECT_TRUE(
            InviteDelivery(InviteDelivery::emailInvite)
                .note()
                ->endsWith(QStringLiteral("replies arrive in your email, not in the app.")));
        EXPECT_EQ(InviteDelivery::cancelledEmailNotice(),
                  QStringLiteral("The event was saved, but the invitation wasn't sent."));
    }
    const auto environment = interfaceIn("pt_BR.UTF-8");
    EXPECT_EQ(InviteDelivery(InviteDelivery::none).note(), std::nullopt);
    EXPECT_TRUE(InviteDelivery(InviteDelivery::emailInvite)
                    .note()
                    ->startsWith(QStringLiteral(
                        "Ao adicionar, abre um e-mail pronto com o convite (.ics).")));
    EXPECT_TRUE(InviteDelivery(InviteDelivery::microsoft365)
                    .note()
                    ->endsWith(QStringLiteral("Sem Teams, se você não ligar.")));
    EXPECT_EQ(InviteDelivery::cancelledEmailNotice(),
              QStringLiteral("O evento foi salvo, mas o convite não foi enviado."));
}

TEST(InviteDelivery, OrganizerIsTheFirstCandidateThatIsExactlyOneAddress) {
    struct Case {
        const char* what;
        std::optional<QString> accountEmail;
        QString accountTitle;
        std::optional<QString> fallback;
        std::optional<QString> expected;
    } cases[] = {
        {"account address", QStringLiteral(" ana@example.com\n"), QStringLiteral("x@example.com"),
         std::nullopt, QStringLiteral("ana@example.com")},
        {"account title that is an address", std::nullopt, QStringLiteral("  bo@example.com "),
         std::nullopt, QStringLiteral("bo@example.com")},
        {"display name around the address falls through", std::nullopt,
         QStringLiteral("Bo <bo@example.com>"), QStringLiteral("fallback@example.com"),
         QStringLiteral("fallback@example.com")},
        {"two addresses fall through", QStringLiteral("a@example.com b@example.com"),
         QStringLiteral("iCloud"), QStringLiteral("c@example.com"),
         QStringLiteral("c@example.com")},
        {"nothing usable", QStringLiteral(""), QStringLiteral("Local"), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh model for each row keeps one row's account from reaching the next.
        CalendarModel calendar;
        calendar.account = CalendarAccount{c.accountTitle, c.accountEmail};
        EXPECT_EQ(InviteDelivery::organizerEmail(calendar, c.fallback), c.expected) << c.what;
    }
}

TEST(InviteDelivery, SubjectNamesTitleAndDateInTheLocalesLanguage) {
    const Calendar prague = gregorian("Europe/Prague");
    MeetingDraft allDay = meeting(prague);
    allDay.isAllDay = true;
    allDay.start = wallTime(prague, 2026, 3, 2);
    // Start and end on the same day must give a single date, not a range.
    allDay.end = allDay.start;
    // The date line is in the draft's zone, whatever the calendar's.
    const Calendar elsewhere = gregorian("America/Los_Angeles");
    // The Los Angeles calendar would expose a wrong choice of zone: midnight on 2 March in Prague
    // is 15:00 on 1 March there, so formatting with it would print Mar 1.
    EXPECT_EQ(InviteDelivery::emailSubject(allDay, elsewhere, english),
              QStringLiteral("Invitation: Budget review · Mon, Mar 2, 2026 (all day)"));
    // An empty title gets no substitute, which leaves two spaces in a row before the dot in the
    // expected text.
    allDay.title = QString();
    EXPECT_EQ(InviteDelivery::emailSubject(allDay, elsewhere, portuguese),
              QStringLiteral("Convite:  · seg., 2 de mar. de 2026 (dia todo)"));
    // The space before AM is U+202F, a narrow no-break space, and the range uses an en dash; an
    // ordinary space or hyphen here would fail the comparison.
    EXPECT_EQ(InviteDelivery::emailSubject(meeting(prague), elsewhere, english),
              QStringLiteral(
                  "Invitation: Budget review · Mon, Mar 2, 2026 · 9:30\u202FAM–10:30\u202FAM"));
}

TEST(InviteDelivery, BodyListsTheMeetingAndEndsWithTheFooter) {
    const Calendar prague = gregorian("Europe/Prague");
    MeetingDraft full = meeting(prague);
    full.location = QStringLiteral("Sala 4");
    full.notes = QStringLiteral("Pauta: números");
    // No weekday is given, yet the body says "Every Monday", so the day has to come from the
    // meeting's start on 2 March.
    full.recurrence = EventRecurrence::weekly();
    // Title, time, place and repeat rule take a line each; notes and footer follow as paragraphs
    // set off by blank lines, with no newline at the end. The paragraph about opening the attached
    // .ics is absent here, where the second argument is true, and present below, where it is
    // false.
    EXPECT_EQ(InviteDelivery::emailBody(full, true, prague, english),
              QStringLiteral("Budget review\n"
                             "Mon, Mar 2, 2026 · 9:30\u202FAM–10:30\u202FAM (Czechia Time)\n"
                             "Sala 4\n"
                             "Every Monday\n"
                             "\n"
                             "Pauta: números\n"
                             "\n"
                             "Sent with Orvo Calendar."));

    // Empty and blank values are treated differently: an empty location leaves no line behind,
    // while notes of a single space are kept and still form a paragraph. Without a recurrence the
    // repeat line disappears too.
    MeetingDraft bare = meeting(prague);
    bare.location = QString();
    bare.notes = QStringLiteral(" ");
    EXPECT_EQ(InviteDelivery::emailBody(bare, false, prague, portuguese),
              QStringLiteral("Budget review\n"
                             "seg., 2 de mar. de 2026 · 09:30–10:30 (Horário Tchéquia)\n"
                             "\n"
                             " \n"
                             "\n"
                             "Abra o arquivo anexo (.ics) para adicionar o evento ao seu "
                             "calendário.\n"
                             "\n"
                             "Enviado pelo Orvo Calendar."));
}

} // namespace
