#pragma once

#include <QString>
#include <QStringList>

namespace orvo::platform {

// A new mail for the user's mail program to open: recipients, subject, plain-text body and one
// file to attach, by its local path.
struct EmailDraft {
    QStringList addresses;
    QString subject;
    QString body;
    QString attachmentPath;

    friend bool operator==(const EmailDraft&, const EmailDraft&) = default;
};

} // namespace orvo::platform
