#pragma once

#include <QString>

#include <optional>

namespace orvo::core {

// The app-facing form of Microsoft 365 ids: "ms:" in front of Graph's own id, so that an id
// alone tells which source owns a calendar or an event.
struct MicrosoftIds {
    MicrosoftIds() = delete;

    static QString prefix() { return QStringLiteral("ms:"); }

    static QString wrap(const QString& graphId) { return prefix() + graphId; }
    // Graph's id; none when the text lacks the exact, case-sensitive prefix.
    static std::optional<QString> unwrap(const QString& appId) {
        if (!isMicrosoft(appId))
            return std::nullopt;
        return appId.mid(prefix().size());
    }
    static bool isMicrosoft(const QString& appId) {
        return appId.startsWith(prefix(), Qt::CaseSensitive);
    }
};

} // namespace orvo::core
