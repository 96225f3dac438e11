#pragma once

#include "RoridoDizi/Sources/CalendarSourceKind.h"

#include <QString>

#include <utility>

namespace orvo::core {

// The one string form of an identifier that the application passes around: the source's own
// id, with "ms:" in front for the Microsoft source. Shared by CalendarID and EventID.
struct AppId {
    AppId() = delete;

    // Never fails: anything without the exact, case-sensitive prefix belongs to the local store.
    static std::pair<CalendarSourceKind, QString> parse(const QString& appId);
    static QString print(CalendarSourceKind source, const QString& rawValue);
};

} // namespace orvo::core
