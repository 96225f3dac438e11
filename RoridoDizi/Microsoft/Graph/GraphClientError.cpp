/*
 * Builds Graph failures through two factories: one carries an HTTP status with Graph's texts, the
 * other carries nothing. Both end in one private constructor, which also fixes the readable text.
 * Callers then ask the object, or a caught exception pointer, whether the failure was throttling.
 */
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"

#include "RoridoDizi/Microsoft/Graph/GraphThrottle.h"

namespace orvo::core {

// The base is initialised before the members, so describe reads both texts before they are moved
// away.
GraphClientError::GraphClientError(Kind kind, int status, std::optional<QString> code,
                                   std::optional<QString> message)
    : Error(describe(kind, status, code, message)), kind_(kind), status_(status),
      code_(std::move(code)), graphMessage_(std::move(message)) {}

GraphClientError GraphClientError::http(int status, std::optional<QString> code,
                                        std::optional<QString> message) {
    return GraphClientError(Kind::http, status, std::move(code), std::move(message));
}

GraphClientError GraphClientError::invalidResponse() {
    // The 0 is only a filler: status() hides it for this kind.
    return GraphClientError(Kind::invalidResponse, 0, std::nullopt, std::nullopt);
}

std::optional<int> GraphClientError::status() const {
    return kind_ == Kind::http ? std::optional(status_) : std::nullopt;
}

bool GraphClientError::isThrottling() const {
    return kind_ == Kind::http && GraphThrottle::isThrottling(status_);
}

QString GraphClientError::describe(Kind kind, int status, const std::optional<QString>& code,
                                   const std::optional<QString>& message) {
    if (kind == Kind::invalidResponse)
        return QStringLiteral("Microsoft Graph: resposta inválida");
    // A 404 with code "notFound" and message "Gone" reads "Microsoft Graph 404 (notFound): Gone".
    QString text = QStringLiteral("Microsoft Graph ") + QString::number(status);
    if (code)
        text += QStringLiteral(" (") + *code + u')';
    return text + QStringLiteral(": ") + message.value_or(QString());
}

bool isGraphThrottling(const std::exception_ptr& error) {
    try {
        // Rethrowing is how the type behind the pointer is found; the pointer must not be null.
        std::rethrow_exception(error);
    } catch (const GraphClientError& failure) {
        return failure.isThrottling();
    } catch (...) {
        return false;
    }
}

} // namespace orvo::core
