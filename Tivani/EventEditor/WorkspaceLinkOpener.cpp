/*
 * Passes a link on to the workspace; without a workspace, openUrl reports false.
 */
#include "Tivani/EventEditor/WorkspaceLinkOpener.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"

namespace orvo::app {

bool WorkspaceLinkOpener::openUrl(const QUrl& url) {
    return workspace_ && workspace_->open(url);
}

} // namespace orvo::app
