#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace orvo::app {

// An installed web browser as its desktop entry describes it.
struct InstalledBrowser {
    QString desktopId; // "org.example.Browser.desktop"
    QString name;      // the entry's display name
    QString iconName;  // a theme icon name or a file path, as the entry gives it
    friend bool operator==(const InstalledBrowser&, const InstalledBrowser&) = default;
};

// The web browsers of this computer: applications that handle https addresses and also open
// web pages, and are meant to be shown in menus.
class BrowserRegistry {
public:
    virtual ~BrowserRegistry() = default;
    virtual std::vector<InstalledBrowser> browsers() const = 0;
    // The desktop id of the application that opens https addresses by default.
    virtual std::optional<QString> defaultBrowserId() const = 0;
};

} // namespace orvo::app
