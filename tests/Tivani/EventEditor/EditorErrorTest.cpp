/*
 * Checks how unexpected() turns a failure into a message for the user: the application's own Error
 * keeps its text, even an empty one, while anything else gets one general sentence. The function
 * takes the exception itself or an exception_ptr, and both forms follow the same rule.
 */
#include "Tivani/EventEditor/Unexpected.h"

#include "RoridoDizi/L10n.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvo::app {
namespace {

// A subclass, so that the tests cover errors recognised through their Error base.
class RefusedError : public Error {
public:
    using Error::Error;
};

QString genericMessage() {
    return core::L10n::text(QStringLiteral("Ocorreu um erro inesperado. Tente novamente."),
                            QStringLiteral("An unexpected error occurred. Please try again."));
}

TEST(Unexpected, KeepsTheMessageOfTheSystemsOwnErrors) {
    EXPECT_EQ(unexpected(RefusedError(QStringLiteral("Calendário somente leitura"))).message(),
              QStringLiteral("Calendário somente leitura"));
    // An empty message stays empty rather than turning into the general sentence.
    EXPECT_EQ(unexpected(RefusedError(QString())).message(), QString());
}

TEST(Unexpected, HidesTheTextOfForeignFailures) {
    const UnexpectedError wrapped = unexpected(std::runtime_error("sqlite: disk I/O error"));
    EXPECT_EQ(wrapped.message(), genericMessage());
}

TEST(Unexpected, UnwrapsACaughtFailure) {
    struct Case {
        const char* name;
        std::exception_ptr failure;
        QString message;
    };
    // A thrown int has no what() to read, and a null exception_ptr must not be rethrown, so both
    // have to end in the general sentence.
    const Case cases[] = {
        {"own error", std::make_exception_ptr(RefusedError(QStringLiteral("Sem acesso"))),
         QStringLiteral("Sem acesso")},
        {"standard error", std::make_exception_ptr(std::logic_error("x")), genericMessage()},
        {"not an exception", std::make_exception_ptr(42), genericMessage()},
        {"nothing", std::exception_ptr(), genericMessage()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unexpected(c.failure).message(), c.message) << c.name;
}

} // namespace
} // namespace orvo::app
