#pragma once

#include "tests/fakes/FakeWorkspace.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

namespace orvo::test {

// A workspace with a chosen set of installed scheme handlers that records what it opens with
// a named application.
class LinkWorkspace : public FakeWorkspace {
public:
    QSet<QString> installedSchemes;
    std::vector<std::pair<QUrl, QString>> openedWith;

    std::optional<QString> applicationFor(const QUrl& url) const override {
        if (!installedSchemes.contains(url.scheme()))
            return std::nullopt;
        return url.scheme() + QStringLiteral(".desktop");
    }

    bool openWith(const QUrl& url, const QString& desktopId) override {
        openedWith.emplace_back(url, desktopId);
        return opens;
    }
};

} // namespace orvo::test
