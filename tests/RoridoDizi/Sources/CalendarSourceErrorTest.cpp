/*
 * Checks that the text of a CalendarSourceError is one sentence in the language the environment
 * prefers, Portuguese or English, and that equality looks at both the kind of error and its
 * payload. Language tests run through one helper that sets the locale variables around a callback.
 * The error has to be created inside that callback, since its text is settled at creation.
 */
#include "RoridoDizi/Sources/CalendarSourceError.h"

#include "tests/support/TestEnvironment.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using orvo::core::CalendarSourceError;

namespace {

// Either member may be null, which the cases use for a variable that plays no part.
struct Languages {
    const char* language; // LANGUAGE, a colon-separated priority list
    const char* lang;
};

// In the usual locale rules LC_ALL and LC_MESSAGES outrank LANG, so both are given as null to keep
// the machine's own values from deciding the message. The environment object lives until this
// function returns, so the check runs while the settings hold.
void inLanguages(const Languages& languages, const std::function<void()>& check) {
    orvo::test::ScopedEnvironment environment{{"LANGUAGE", languages.language},
                                              {"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr},
                                              {"LANG", languages.lang}};
    check();
}

TEST(CalendarSourceError, MessageFollowsTheFirstPreferredLanguage) {
    struct Case {
        const char* what;
        Languages languages;
        // A function pointer rather than a finished error, because the table is filled before any
        // language is set. The lambdas can convert to it only while they capture nothing.
        CalendarSourceError (*make)();
        // The cases cover the order of choice. LANGUAGE beats LANG, so pt_BR wins over en_US, and
        // its first entry beats the second. The region makes no difference, as pt_PT also gives
        // Portuguese. With neither variable the text is English. readOnly and unsupported insert
        // their one payload as given, while notFound takes a noun for each language.
        QString message;
    } cases[] = {
        {"read-only in Portuguese",
         {nullptr, "pt_BR.UTF-8"},
         [] { return CalendarSourceError::readOnly(QStringLiteral("Trabalho")); },
         QStringLiteral("O calendário Trabalho não aceita alterações.")},
        {"English first, Portuguese second",
         {"en_GB:pt_BR", "en_GB.UTF-8"},
         [] { return CalendarSourceError::readOnly(QStringLiteral("Trabalho")); },
         QStringLiteral("The calendar Trabalho does not accept changes.")},
        {"not found in English",
         {nullptr, "en_US.UTF-8"},
         [] { return CalendarSourceError::notFound("o evento", "the event"); },
         QStringLiteral("Could not find the event.")},
        {"empty payload keeps head and tail",
         {nullptr, "en_US.UTF-8"},
         [] { return CalendarSourceError::notFound(QString(), QString()); },
         QStringLiteral("Could not find .")},
        {"not found in Portuguese",
         {nullptr, "pt_PT.UTF-8"},
         [] { return CalendarSourceError::notFound("o lembrete", "the reminder"); },
         QStringLiteral("Não encontrei o lembrete.")},
        {"unsupported in Portuguese",
         {"pt_BR", "en_US.UTF-8"},
         [] { return CalendarSourceError::unsupported(QStringLiteral("responder convites")); },
         QStringLiteral("Esta conta não permite responder convites.")},
        {"unsupported without any language",
         {nullptr, nullptr},
         [] { return CalendarSourceError::unsupported(QStringLiteral("replying to invitations")); },
         QStringLiteral("This account does not support replying to invitations.")},
    };
    for (const auto& c : cases) {
        inLanguages(c.languages, [&c] {
            // Made here: the language is chosen when the message is built.
            const CalendarSourceError error = c.make();
            EXPECT_EQ(error.errorDescription(), c.message) << c.what;
            // what() carries the same message as UTF-8 bytes, accents included.
            EXPECT_STREQ(error.what(), c.message.toStdString().c_str()) << c.what;
        });
    }
}

// Each missing thing the sources name reads as one sentence of one language: no Portuguese
// noun inside the English sentence, nor the reverse.
TEST(CalendarSourceError, NotFoundIsOneSentenceInEachLanguage) {
    struct Case {
        const char* portuguese;
        const char* english;
        const char* portugueseMessage;
        const char* englishMessage;
    } cases[] = {
        {"o evento", "the event", "Não encontrei o evento.", "Could not find the event."},
        {"o calendário", "the calendar", "Não encontrei o calendário.",
         "Could not find the calendar."},
        {"você entre os convidados", "you among the invitees",
         "Não encontrei você entre os convidados.", "Could not find you among the invitees."},
    };
    // Each row runs once per language, so the noun and the sentence around it must switch
    // together.
    for (const Case& c : cases) {
        inLanguages({nullptr, "en_US.UTF-8"}, [&c] {
            const auto error = CalendarSourceError::notFound(c.portuguese, c.english);
            EXPECT_EQ(error.errorDescription(), QString::fromUtf8(c.englishMessage));
            // The payload holds only the noun of the chosen language, not the pair that was passed
            // in.
            EXPECT_EQ(error.payload(), QString::fromUtf8(c.english));
        });
        inLanguages({"pt_BR", "pt_BR.UTF-8"}, [&c] {
            const auto error = CalendarSourceError::notFound(c.portuguese, c.english);
            EXPECT_EQ(error.errorDescription(), QString::fromUtf8(c.portugueseMessage));
            EXPECT_EQ(error.payload(), QString::fromUtf8(c.portuguese));
        });
    }
}

TEST(CalendarSourceError, EqualWhenCaseAndPayloadAreEqual) {
    EXPECT_EQ(
        CalendarSourceError::notFound(QStringLiteral("o evento"), QStringLiteral("the event")),
        CalendarSourceError::notFound(QStringLiteral("o evento"), QStringLiteral("the event")));
    // Both nouns differ, so the payloads differ whichever language the test runs in.
    EXPECT_NE(
        CalendarSourceError::notFound(QStringLiteral("o evento"), QStringLiteral("the event")),
        CalendarSourceError::notFound(QStringLiteral("o lembrete"),
                                      QStringLiteral("the reminder")));
    // "Casa" is given for both languages, which makes the payloads equal in any environment. Only
    // the kind of error is left to tell the two apart.
    EXPECT_NE(CalendarSourceError::notFound(QStringLiteral("Casa"), QStringLiteral("Casa")),
              CalendarSourceError::readOnly(QStringLiteral("Casa")));
}

} // namespace
