#pragma once

#include "platform/mail/EmailDraft.h"

#include <QCoro/QCoroTask>

namespace orvo::platform {

// Opens a new mail in the user's mail program.
class EmailComposing {
public:
    virtual ~EmailComposing() = default;
    // True once a mail program took the draft with its attachment; false when none did (no
    // composer on the desktop, the user cancelled the choice of program, the file is unreadable).
    // What the user then does with the mail is not reported.
    virtual QCoro::Task<bool> composeEmail(EmailDraft draft) = 0;
};

} // namespace orvo::platform
