#pragma once

#include "RoridoDizi/Meetings/ExternalLinkOpening.h"

#include <memory>

namespace orvo::app {

class WorkspaceServiceProviding;

// The editor's compose links (Teams, Outlook on the web) opened through the desktop
// workspace, which hands over only the schemes it allows.
class WorkspaceLinkOpener final : public core::ExternalLinkOpening {
public:
    explicit WorkspaceLinkOpener(std::shared_ptr<WorkspaceServiceProviding> workspace)
        : workspace_(std::move(workspace)) {}

    bool openUrl(const QUrl& url) override;

private:
    std::shared_ptr<WorkspaceServiceProviding> workspace_;
};

} // namespace orvo::app
