#pragma once

#include <QUrl>

namespace orvo::core {

// Opens a link in another application (the browser, Teams): the desktop's workspace
// service, which the application hands in and tests fake.
class ExternalLinkOpening {
public:
    virtual ~ExternalLinkOpening() = default;

    // Whether the link was handed over.
    virtual bool openUrl(const QUrl& url) = 0;
};

} // namespace orvo::core
