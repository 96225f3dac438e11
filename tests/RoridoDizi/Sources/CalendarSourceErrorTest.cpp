#include "RoridoDizi/Sources/CalendarSourceError.h"

#include "tests/support/TestEnvironment.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

using orvo::core::CalendarSourceError;

namespace {

struct Languages {
    const char* language; // LANGUAGE, a colon-separated priority list
    const char* lang;
};

TEST(CalendarSourceError, MessageFollowsTheFirstPreferredLanguage) {
    struct Case {
        const char* what;
        Languages languages;
        CalendarSourceError (*make)(const QString&);
        QString payload;
        QString message;
    } cases[] = {
        {"read-only in Portuguese",
         {nullptr, "pt_BR.UTF-8"},
         &CalendarSourceError::readOnly,
         QStringLiteral("Trabalho"),
         QStringLiteral("O calendário Trabalho não aceita alterações.")},
        {"English first, Portuguese second",
         {"en_GB:pt_BR", "en_GB.UTF-8"},
         &CalendarSourceError::readOnly,
         QStringLiteral("Trabalho"),
         QStringLiteral("The calendar Trabalho does not accept changes.")},
        {"not found in English",
         {nullptr, "en_US.UTF-8"},
         &CalendarSourceError::notFound,
         QStringLiteral("o evento"),
         QStringLiteral("Could not find o evento.")},
        {"empty payload keeps head and tail",
         {nullptr, "en_US.UTF-8"},
         &CalendarSourceError::notFound,
         QString(),
         QStringLiteral("Could not find .")},
        {"not found in Portuguese",
         {nullptr, "pt_PT.UTF-8"},
         &CalendarSourceError::notFound,
         QStringLiteral("o lembrete"),
         QStringLiteral("Não encontrei o lembrete.")},
        {"unsupported in Portuguese",
         {"pt_BR", "en_US.UTF-8"},
         &CalendarSourceError::unsupported,
         QStringLiteral("responder convites"),
         QStringLiteral("Esta conta não permite responder convites.")},
        {"unsupported without any language",
         {nullptr, nullptr},
         &CalendarSourceError::unsupported,
         QStringLiteral("replying to invitations"),
         QStringLiteral("This account does not support replying to invitations.")},
    };
    for (const auto& c : cases) {
        orvo::test::ScopedEnvironment environment{{"LANGUAGE", c.languages.language},
                                                  {"LC_ALL", nullptr},
                                                  {"LC_MESSAGES", nullptr},
                                                  {"LANG", c.languages.lang}};
        // Made here: the language is chosen when the message is built.
        const CalendarSourceError error = c.make(c.payload);
        EXPECT_EQ(error.errorDescription(), c.message) << c.what;
        EXPECT_STREQ(error.what(), c.message.toStdString().c_str()) << c.what;
    }
}

TEST(CalendarSourceError, EqualWhenCaseAndPayloadAreEqual) {
    EXPECT_EQ(CalendarSourceError::notFound(QStringLiteral("o evento")),
              CalendarSourceError::notFound(QStringLiteral("o evento")));
    EXPECT_NE(CalendarSourceError::notFound(QStringLiteral("o evento")),
              CalendarSourceError::notFound(QStringLiteral("o lembrete")));
    EXPECT_NE(CalendarSourceError::notFound(QStringLiteral("Casa")),
              CalendarSourceError::readOnly(QStringLiteral("Casa")));
}

} // namespace
