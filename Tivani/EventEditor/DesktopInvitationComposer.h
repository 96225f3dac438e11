#pragma once

#include "Tivani/EventEditor/InvitationComposer.h"
#include "Tivani/EventEditor/InviteFileFolder.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>

namespace orvo::platform {
class EmailComposing;
class FileManagerRevealing;
} // namespace orvo::platform

namespace orvo::app {

class InvitationPrompts;
class WorkspaceServiceProviding;

// Hands an invitation to the user's mail program: the iCalendar file goes into a private folder
// of its own and the desktop's e-mail composer opens the mail with it attached. Without a
// composer that takes it, a "mailto:" link opens the mail program with recipients, subject and
// body, and the not-sent alert shows the file to attach by hand.
class DesktopInvitationComposer final : public InvitationComposer {
public:
    struct Services {
        std::shared_ptr<platform::EmailComposing> email;
        std::shared_ptr<platform::FileManagerRevealing> fileManager;
        std::shared_ptr<WorkspaceServiceProviding> workspace;
        std::shared_ptr<InvitationPrompts> prompts;
        InviteFileFolder folder{InviteFileFolder::defaultBase()};
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    };

    explicit DesktopInvitationComposer(Services services);

    QCoro::Task<std::optional<QString>> askOrganizerEmail() override;
    QCoro::Task<bool> compose(InviteMail mail) override;
    void reportNotSent(QString notice, InviteMail mail) override;

    // The file of the last invitation written, until the next one.
    const std::optional<QString>& lastFile() const { return *lastFile_; }

private:
    Services services_;
    // Shared with a compose that is still waiting for the mail program, which must not
    // touch the composer itself: the editor may have closed meanwhile.
    std::shared_ptr<std::optional<QString>> lastFile_ = std::make_shared<std::optional<QString>>();
};

} // namespace orvo::app
