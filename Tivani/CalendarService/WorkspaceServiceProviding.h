#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace orvo::app {

// The desktop workspace: opening an address in the application that handles it, and finding
// the applications (by desktop-entry id) that handle a scheme or a content type.
class WorkspaceServiceProviding {
public:
    virtual ~WorkspaceServiceProviding() = default;

    // Whether the address was handed to an application.
    virtual bool open(const QUrl& url) = 0;

    // The desktop-entry id of the application that opens the address by default.
    virtual std::optional<QString> applicationFor(const QUrl&) const { return std::nullopt; }
    virtual QStringList applicationsFor(const QUrl&) const { return {}; }
    // The same for a content type ("text/html").
    virtual std::optional<QString> applicationForType(const QString&) const {
        return std::nullopt;
    }
    virtual QStringList applicationsForType(const QString&) const { return {}; }
    // Opens the one address with the given application; false when it was not started.
    virtual bool openWith(const QUrl&, const QString& /*desktopId*/) { return false; }

    // A link written exactly as given, for applications that read it as text (their host
    // names in mixed case, or hosts that are not host names).
    virtual bool openLink(const QString& text) { return open(QUrl(text)); }

    // Whether some application handles the address that `text` names ("msteams:").
    bool supports(const QString& text) const {
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() && !url.scheme().isEmpty() && applicationFor(url).has_value();
    }
};

} // namespace orvo::app
