#pragma once

#include <QUrl>

namespace orvo::app {

// The desktop workspace, as far as the calendar service uses it: opening an address in the
// application that handles it.
class WorkspaceServiceProviding {
public:
    virtual ~WorkspaceServiceProviding() = default;

    // Whether the address was handed to an application.
    virtual bool open(const QUrl& url) = 0;
};

} // namespace orvo::app
