#pragma once

#include <QString>

namespace orvo::kit {

// The maker's web site: the updates text names its host and the about pane links to it.
class OrvoSite {
public:
    OrvoSite() = delete;

    static QString host() { return QStringLiteral("mavelin.com"); }
    static QString baseAddress() { return QStringLiteral("https://") + host(); }
};

} // namespace orvo::kit
