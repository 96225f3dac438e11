/*
 * Writes an invitation's calendar file, offers it to the desktop's mail composer, and falls back
 * to a "mailto:" link when that is absent or declines. The path of the last file is kept in shared
 * state, which the later not-sent report reads to reveal the file. Coroutines copy the shared
 * pointers they need into locals before suspending, so they can resume after the composer is gone.
 */
#include "Tivani/EventEditor/DesktopInvitationComposer.h"

#include "Tivani/CalendarService/WorkspaceServiceProviding.h"
#include "Tivani/EventEditor/InvitationPrompts.h"
#include "Tivani/EventEditor/MailtoLink.h"
#include "platform/filemanager/FileManagerRevealing.h"
#include "platform/mail/EmailComposing.h"

#include <QLoggingCategory>

namespace orvo::app {

Q_LOGGING_CATEGORY(invitationLog, "orvo.editor.invitation")

DesktopInvitationComposer::DesktopInvitationComposer(Services services)
    : services_(std::move(services)) {}

QCoro::Task<std::optional<QString>> DesktopInvitationComposer::askOrganizerEmail() {
    const std::shared_ptr<InvitationPrompts> prompts = services_.prompts;
    if (!prompts)
        co_return std::nullopt;
    std::optional<QString> answer = co_await prompts->askOrganizerEmail();
    co_return answer;
}

QCoro::Task<bool> DesktopInvitationComposer::compose(InviteMail mail) {
    const std::shared_ptr<platform::EmailComposing> email = services_.email;
    const std::shared_ptr<WorkspaceServiceProviding> workspace = services_.workspace;
    const std::shared_ptr<std::optional<QString>> lastFile = lastFile_;
    *lastFile = services_.folder.write(mail.ics, services_.now());
    // Without a file, no mail program is opened. The shared path has already been replaced, so it
    // is now none.
    if (!*lastFile)
        co_return false;
    if (email) {
        // Named, not a temporary inside the awaited call: g++ 12 may destroy such a
        // temporary twice across the suspension.
        platform::EmailDraft draft{mail.recipients, mail.subject, mail.body, **lastFile};
        QCoro::Task<bool> handing = email->composeEmail(std::move(draft));
        const bool handedOver = co_await handing;
        if (handedOver)
            co_return true;
    }
    // The result stays false even when the link opens, since the link carries only recipients,
    // subject and body and the file is still to be attached.
    if (workspace && !workspace->open(mailtoLink(mail.recipients, mail.subject, mail.body)))
        qCInfo(invitationLog) << "no mail program opens mailto links";
    co_return false;
}

void DesktopInvitationComposer::reportNotSent(QString notice, InviteMail) {
    // The prompt is told whether a file exists, so a failed write is reported too.
    const bool hasFile = lastFile_->has_value();
    if (hasFile && services_.fileManager)
        services_.fileManager->showItem(**lastFile_);
    if (services_.prompts)
        services_.prompts->showNotSent(notice, hasFile);
}

} // namespace orvo::app
