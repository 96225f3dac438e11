#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvo::core {

// The error body Graph sends with a failed request: {"error": {"code": …, "message": …}}.
// Its texts are the server's own, kept as plain data.
struct GraphError {
    struct Body {
        std::optional<QString> code;
        std::optional<QString> message;

        static Body fromJson(const QJsonValue& value);
    };

    Body error;

    // Fails when there is no "error" object.
    static GraphError fromJson(const QJsonValue& value);
};

} // namespace orvo::core
