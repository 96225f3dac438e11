/*
 * Checks how attendee availability texts from Graph are read and which message stands for each
 * reason a meeting time search came back empty. Both tests walk a table and compare the free
 * functions in orvo::core with the expected values. The availability test covers a lenient
 * reading, a strict reading and the yes-or-no answer of isAvailable. The message test runs each
 * reason under two locales, set through environment variables that last only for their scope.
 */
#include "RoridoDizi/Microsoft/MeetingTimes/AttendeeAvailability.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeEmptyReason.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using orvo::core::AttendeeAvailability;
using orvo::core::MeetingTimeEmptyReason;

TEST(AttendeeAvailability, GraphTextsReadExactlyAndAnythingElseIsUnknown) {
    struct Case {
        // nullopt stands for a missing text. It must give the same unknown as an empty or
        // unfamiliar one, so callers need no separate branch for it.
        std::optional<QString> text;
        AttendeeAvailability availability;
        bool available;
    } cases[] = {
        {QStringLiteral("free"), AttendeeAvailability::free, true},
        {QStringLiteral("workingElsewhere"), AttendeeAvailability::workingElsewhere, true},
        {QStringLiteral("tentative"), AttendeeAvailability::tentative, false},
        {QStringLiteral("busy"), AttendeeAvailability::busy, false},
        {QStringLiteral("oof"), AttendeeAvailability::oof, false},
        {QStringLiteral("unknown"), AttendeeAvailability::unknown, false},
        {QStringLiteral("Free"), AttendeeAvailability::unknown, false},
        {QStringLiteral(""), AttendeeAvailability::unknown, false},
        {std::nullopt, AttendeeAvailability::unknown, false},
    };
    for (const auto& c : cases) {
        // The match is case-sensitive: "free" is read as free, while "Free" falls back to unknown
        // and so counts as not available.
        EXPECT_EQ(orvo::core::attendeeAvailabilityFromGraph(c.text), c.availability)
            << c.text.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(orvo::core::isAvailable(c.availability), c.available);
    }
    // The strict reading reports unfamiliar text as nullopt instead of folding it into unknown, so
    // the two functions are not interchangeable.
    EXPECT_EQ(orvo::core::attendeeAvailabilityFromRaw(QStringLiteral("Free")), std::nullopt);
    // Round trip: a value in this list must have a raw text of its own that reads back to the same
    // value.
    for (AttendeeAvailability availability : orvo::core::kAllAttendeeAvailabilities)
        EXPECT_EQ(orvo::core::attendeeAvailabilityFromRaw(orvo::core::rawValue(availability)),
                  availability);
}

TEST(MeetingTimeEmptyReason, MessagesFollowTheUsersLanguage) {
    struct Case {
        MeetingTimeEmptyReason reason;
        const char* portuguese;
        const char* english;
    } cases[] = {
        {MeetingTimeEmptyReason::attendeesUnavailable,
         "Os convidados não têm horário livre em comum nos próximos dias úteis.",
         "Invitees have no free time in common in the next business days."},
        {MeetingTimeEmptyReason::organizerUnavailable,
         "Você não tem horário livre nos próximos dias úteis.",
         "You have no free time in the next business days."},
        {MeetingTimeEmptyReason::locationsUnavailable, "Nenhuma sala livre nesse período.",
         "No rooms available in this period."},
        {MeetingTimeEmptyReason::unknown, "Nenhum horário encontrado nos próximos dias úteis.",
         "No times found in the next business days."},
    };
    // The inner block ends the Portuguese environment before the English one begins. Both run in
    // one process, so a language remembered from the first call would fail the second check.
    for (const auto& c : cases) {
        {
            // LANGUAGE, LC_ALL and LC_MESSAGES normally take precedence over LANG, so they are
            // nulled here to let LANG alone choose the language.
            orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                      {"LC_ALL", nullptr},
                                                      {"LC_MESSAGES", nullptr},
                                                      {"LANG", "pt_BR.UTF-8"}};
            EXPECT_EQ(orvo::core::message(c.reason), QString::fromUtf8(c.portuguese));
        }
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", "en_US.UTF-8"}};
        EXPECT_EQ(orvo::core::message(c.reason), QString::fromUtf8(c.english));
    }
}
