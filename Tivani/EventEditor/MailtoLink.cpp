/*
 * Joins separately encoded parts into one link: "@" stays readable in addresses, while a comma,
 * "&" or "?" inside a part becomes %2C, %26 or %3F and cannot act as a separator.
 */
#include "Tivani/EventEditor/MailtoLink.h"

namespace orvo::app {

QUrl mailtoLink(const QStringList& recipients, const QString& subject, const QString& body) {
    QStringList encodedRecipients;
    for (const QString& recipient : recipients)
        encodedRecipients << QString::fromLatin1(QUrl::toPercentEncoding(recipient, "@"));
    const QString text =
        QStringLiteral("mailto:") + encodedRecipients.join(u',') + QStringLiteral("?subject=") +
        QString::fromLatin1(QUrl::toPercentEncoding(subject)) + QStringLiteral("&body=") +
        QString::fromLatin1(QUrl::toPercentEncoding(body));
    return QUrl(text, QUrl::StrictMode);
}

} // namespace orvo::app
