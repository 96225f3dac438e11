#pragma once

#include "platform/async/Cancellation.h"

#include <QCoro/QCoroTask>

class QNetworkReply;

namespace orvo::platform {

// Resumes when `reply` has finished, with or without an error: the caller reads the reply's
// error and data. When `token` is cancelled first (or already was), the reply is aborted and
// `Cancelled` is thrown after the current work. The caller keeps the reply alive meanwhile.
QCoro::Task<void> replyFinished(QNetworkReply* reply, CancellationToken token = {});

} // namespace orvo::platform
