#pragma once

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"

#include <QUrl>

#include <vector>

namespace orvo::test {

// Records the addresses it is asked to open and answers as scripted.
class FakeWorkspace : public app::WorkspaceServiceProviding {
public:
    bool opens = true;
    std::vector<QUrl> opened;

    using app::WorkspaceServiceProviding::open;

    bool open(const QUrl& url) override {
        opened.push_back(url);
        return opens;
    }
};

} // namespace orvo::test
