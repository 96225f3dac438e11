#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace orvo::app {

// A "mailto:" link that opens a new mail with the recipients, subject and body: each part
// percent-encoded on its own, so no text can add a recipient, a header or an attachment.
QUrl mailtoLink(const QStringList& recipients, const QString& subject, const QString& body);

} // namespace orvo::app
