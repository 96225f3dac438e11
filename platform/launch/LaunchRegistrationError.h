#pragma once

#include "platform/foundation/Error.h"

namespace orvo::platform {

// Registering a program to start at login did not happen. The message is an English
// diagnostic; the settings show their own text.
class LaunchRegistrationError : public Error {
public:
    enum class Kind {
        // The program's path cannot be written into a start-up file safely (relative, or
        // holding control characters).
        unsafePath,
        // The program to register does not exist or cannot be run.
        missingProgram,
        // A start-up file could not be written or removed.
        fileSystem,
        // The user's service manager refused a request or did not answer.
        serviceManager,
    };

    LaunchRegistrationError(Kind kind, QString detail) : Error(std::move(detail)), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace orvo::platform
