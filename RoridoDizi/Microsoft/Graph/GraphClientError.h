#pragma once

#include "platform/foundation/Error.h"

#include <QString>

#include <exception>
#include <optional>

namespace orvo::core {

// A Graph request that failed at the HTTP level, or whose answer was unusable.
class GraphClientError : public Error {
public:
    enum class Kind {
        http,            // a non-2xx status, with Graph's code and message when it sent them
        invalidResponse, // no HTTP answer, an unusable body, or a URL the token may not go to
    };

    static GraphClientError http(int status, std::optional<QString> code,
                                 std::optional<QString> message);
    static GraphClientError invalidResponse();

    Kind kind() const { return kind_; }
    // The HTTP status of `http`; none for `invalidResponse`.
    std::optional<int> status() const;
    // Graph's own texts: plain data from the server, never markup.
    const std::optional<QString>& code() const { return code_; }
    const std::optional<QString>& graphMessage() const { return graphMessage_; }
    // An `http` failure whose status asks the caller to slow down.
    bool isThrottling() const;

    friend bool operator==(const GraphClientError& a, const GraphClientError& b) {
        return a.kind_ == b.kind_ && a.status_ == b.status_ && a.code_ == b.code_ &&
               a.graphMessage_ == b.graphMessage_;
    }

private:
    GraphClientError(Kind kind, int status, std::optional<QString> code,
                     std::optional<QString> message);
    static QString describe(Kind kind, int status, const std::optional<QString>& code,
                            const std::optional<QString>& message);

    Kind kind_;
    int status_;
    std::optional<QString> code_;
    std::optional<QString> graphMessage_;
};

// Whether a caught failure is a GraphClientError that asks the caller to slow down.
bool isGraphThrottling(const std::exception_ptr& error);

} // namespace orvo::core
