#pragma once

#include <QString>

namespace orvo::platform::calendarstore {

// A file the store skips because it cannot be read as one item. Such a file is reported,
// never rewritten or removed.
struct MalformedFile {
    QString path;  // within the store: account/calendar/file.ics
    QString reason;

    friend bool operator==(const MalformedFile&, const MalformedFile&) = default;
};

} // namespace orvo::platform::calendarstore
