#pragma once

#include "platform/foundation/Error.h"

namespace orvo::platform {

// A notification could not be shown: no notification server answers, or it refused. The
// message is an English diagnostic that never holds the notification's texts.
class NotificationError : public Error {
public:
    explicit NotificationError(QString detail)
        : Error(QStringLiteral("notification failed: ") + detail) {}
};

} // namespace orvo::platform
