#pragma once

#include <QLoggingCategory>

namespace orvo::core {

// Diagnostics of the Graph calendar operations. Never given tokens, and server texts only
// as plain data.
Q_DECLARE_LOGGING_CATEGORY(graphLog)

} // namespace orvo::core
