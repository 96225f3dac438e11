#pragma once

#include <QUrl>

#include <functional>

namespace orvo::kit {

class OrvoPreferences;
class OrvoApplicationDirectory;

// The services the kit's views call out to, handed in by the application. The pointers are
// not owned and must outlive the views built with them.
struct OrvoKitEnvironment {
    OrvoPreferences* preferences = nullptr;
    OrvoApplicationDirectory* applications = nullptr;
    // Opens a web page of the maker's site; the desktop's browser when left empty.
    std::function<void(const QUrl&)> openUrl;

    void open(const QUrl& url) const;
};

} // namespace orvo::kit
