#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::kit {

// An installed application as its desktop entry describes it: the "[Desktop Entry]" group
// of a .desktop file.
struct OrvoDesktopEntry {
    QUrl fileUrl;
    QString name;
    QString icon;
    bool dbusActivatable = false;

    // The desktop-file identifier: the file name without ".desktop".
    QString desktopId() const;

    friend bool operator==(const OrvoDesktopEntry&, const OrvoDesktopEntry&) = default;

    // Files larger than this are not desktop entries and are not read.
    static constexpr qsizetype maxFileSize = 64 * 1024;

    // An application entry that is not hidden, or nothing: other types, Hidden=true, a
    // missing group or Name, or oversized input.
    static std::optional<OrvoDesktopEntry> parse(const QByteArray& contents, const QUrl& fileUrl);
};

} // namespace orvo::kit
