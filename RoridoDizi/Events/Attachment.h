#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace orvo::core {

// A file attached to an event.
struct Attachment {
    std::optional<QUrl> url;      // the address as the store gives it
    std::optional<QUrl> localURL; // a local copy, when the store has one
    QString fileName;
    std::optional<std::int64_t> fileSize; // bytes, as the store reports them

    friend bool operator==(const Attachment&, const Attachment&) = default;
};

} // namespace orvo::core
