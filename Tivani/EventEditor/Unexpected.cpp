/*
 * Turns a caught failure into one that can be shown. The exception_ptr overload rethrows to
 * recover the type and passes standard exceptions to the other overload, which logs the raw text
 * of foreign errors and returns the general sentence.
 */
#include "Tivani/EventEditor/Unexpected.h"

#include "RoridoDizi/L10n.h"

#include <QLoggingCategory>

namespace orvo::app {

namespace {

Q_LOGGING_CATEGORY(editorLog, "com.mavelin.orvo.agenda.editor")

UnexpectedError generic() {
    return UnexpectedError(
        core::L10n::text(QStringLiteral("Ocorreu um erro inesperado. Tente novamente."),
                         QStringLiteral("An unexpected error occurred. Please try again.")));
}

} // namespace

UnexpectedError unexpected(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return UnexpectedError(own->message());
    qCWarning(editorLog) << "unexpected failure:" << error.what();
    return generic();
}

UnexpectedError unexpected(std::exception_ptr error) {
    try {
        // A null pointer has nothing to rethrow and yields the general sentence without a log
        // entry.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return unexpected(thrown);
    } catch (...) {
        qCWarning(editorLog) << "unexpected failure of unknown type";
    }
    return generic();
}

} // namespace orvo::app
