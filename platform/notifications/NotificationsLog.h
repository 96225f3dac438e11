#pragma once

#include <QLoggingCategory>

namespace orvo::platform {

// Diagnostics of the notifications; never given a notification's texts.
Q_DECLARE_LOGGING_CATEGORY(notificationsLog)

} // namespace orvo::platform
