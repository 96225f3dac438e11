/*
 * Builds one error of each of three kinds under a Portuguese environment and compares both texts
 * it gives, message() and logMessage(), with the exact wording.
 */
#include "platform/calendarstore/CalendarStoreError.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using orvo::platform::calendarstore::CalendarStoreError;
using Kind = CalendarStoreError::Kind;

namespace {

// The user reads the message in Portuguese; the log says the same in English, whoever
// reads it.
TEST(CalendarStoreError, TheUserReadsTheirLanguageAndTheLogEnglish) {
    // LC_ALL and LC_MESSAGES outrank LANG, so they are listed with no value, lest one set on the
    // machine running the test choose the language.
    const orvo::test::ScopedEnvironment portuguese{{"LANGUAGE", "pt_BR"},
                                                   {"LC_ALL", nullptr},
                                                   {"LC_MESSAGES", nullptr},
                                                   {"LANG", "pt_BR.UTF-8"}};
    // A described thing is passed once per language, a calendar's name only once because it reads
    // the same in both, and a refused access names nothing.
    struct Case {
        CalendarStoreError error;
        const char* message;
        const char* logMessage;
    } cases[] = {
        {CalendarStoreError(Kind::notFound, QStringLiteral("o evento"),
                            QStringLiteral("the event")),
         "Não encontrei o evento.", "Could not find the event."},
        {CalendarStoreError(Kind::readOnly, QStringLiteral("Work")),
         "O calendário Work não aceita alterações.", "The calendar Work does not accept changes."},
        {CalendarStoreError(Kind::accessDenied, {}), "O acesso aos calendários não foi concedido.",
         "Access to the calendars has not been granted."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(c.error.logMessage(), QString::fromUtf8(c.logMessage));
    }
}

} // namespace
