#pragma once

#include "RoridoDizi/Events/Attachment.h"

#include <QString>

#include <functional>

namespace orvo::app {

class WorkspaceServiceProviding;

// Opens an event's attachment. A local copy opens only when it is a plain file inside the
// store's attachments folder (after following links), not executable and no desktop entry;
// a remote one only over http or https. Everything else is refused.
class AttachmentOpening {
public:
    // Hands a checked local file to the desktop; tests record instead.
    using OpenFile = std::function<bool(const QString& canonicalPath)>;

    AttachmentOpening(QString attachmentsFolder, OpenFile openFile = {});

    // Whether the attachment was handed over.
    bool open(const core::Attachment& attachment, WorkspaceServiceProviding& workspace) const;

    // The file's canonical path when it may be opened.
    std::optional<QString> openablePath(const QUrl& localUrl) const;

private:
    QString attachmentsFolder_;
    OpenFile openFile_;
};

} // namespace orvo::app
