#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::platform::calendarstore {

// A file attached to an item by reference (ATTACH with a URI). Inline binary attachments
// have no address to hand out and are not listed.
struct Attachment {
    // A remote address; none for a local file.
    std::optional<QUrl> url;
    // A file: address.
    std::optional<QUrl> localUrl;
    QString fileName;
    std::optional<qint64> fileSize;

    friend bool operator==(const Attachment&, const Attachment&) = default;
};

} // namespace orvo::platform::calendarstore
