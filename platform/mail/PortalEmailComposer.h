#pragma once

#include "platform/mail/EmailComposing.h"

#include <QDBusConnection>
#include <QString>

#include <chrono>

namespace orvo::platform {

// The desktop portal's e-mail composer ("org.freedesktop.portal.Email"): the portal lets the
// user's mail program open the draft, and the attachment travels as an open file descriptor, so
// the mail program needs no access to our folders and no command line is built from the draft.
// Main thread only.
class PortalEmailComposer final : public EmailComposing {
public:
    static constexpr int callTimeoutMilliseconds = 10'000;
    // The portal answers after the user picked a mail program; one who walked away gets no mail.
    static constexpr std::chrono::minutes answerTimeout{10};

    explicit PortalEmailComposer(QDBusConnection connection);

    QCoro::Task<bool> composeEmail(EmailDraft draft) override;

private:
    QDBusConnection connection_;
};

} // namespace orvo::platform
