#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace orvo::core {

// Saving an event failed after its online meeting had been created for it. The meeting
// cannot be taken back from here, so the caller learns that it exists and where to join it
// instead of losing track of it. The message is the save's own, followed by that news.
class OrphanedOnlineMeetingError : public Error {
public:
    OrphanedOnlineMeetingError(std::exception_ptr saveError, std::optional<QUrl> joinURL);

    // What the source threw, unchanged.
    const std::exception_ptr& saveError() const { return saveError_; }
    const std::optional<QUrl>& joinURL() const { return joinURL_; }

private:
    std::exception_ptr saveError_;
    std::optional<QUrl> joinURL_;
};

} // namespace orvo::core
