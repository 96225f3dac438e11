#pragma once

#include "platform/foundation/Error.h"

namespace orvo::platform {

// Why a web sign-in's redirect listener gave up. The message is an English diagnostic; the
// sign-in shows its own text.
class WebSignInError : public Error {
public:
    enum class Kind {
        // No loopback port could be opened.
        listenFailed,
        // No valid redirect arrived in time.
        timedOut,
    };

    WebSignInError(Kind kind, QString detail) : Error(std::move(detail)), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace orvo::platform
