/*
 * Builds the error's text from the failed save's message and a localized note that the meeting
 * exists, while keeping the original exception and link for callers.
 */
#include "RoridoDizi/Store/OrphanedOnlineMeetingError.h"

#include "RoridoDizi/L10n.h"

namespace orvo::core {
namespace {

QString messageOf(const std::exception_ptr& error) {
    try {
        // Rethrowing is how the stored exception's type is recovered; the pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const Error& known) {
        return known.message();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        // Nothing readable to repeat: the news about the meeting stands alone.
        return {};
    }
}

// An empty save message yields the news alone, without leading blank lines; "Offline" would be
// followed by one blank line and then the news.
QString joined(const QString& saveMessage, const QString& news) {
    return saveMessage.isEmpty() ? news : saveMessage + QStringLiteral("\n\n") + news;
}

QString meetingNews(const std::optional<QUrl>& joinURL) {
    if (!joinURL)
        return L10n::text(QStringLiteral("A reunião do Teams já foi criada, sem link."),
                          QStringLiteral("The Teams meeting was already created, without a link."));
    const QString link = QString::fromUtf8(joinURL->toEncoded());
    return L10n::text(QStringLiteral("A reunião do Teams já foi criada: "),
                      QStringLiteral("The Teams meeting was already created: ")) +
           link;
}

} // namespace

// The base is initialized before the members, so the message is composed while both arguments
// still hold their values; only then are they moved.
OrphanedOnlineMeetingError::OrphanedOnlineMeetingError(std::exception_ptr saveError,
                                                       std::optional<QUrl> joinURL)
    : Error(joined(messageOf(saveError), meetingNews(joinURL))), saveError_(std::move(saveError)),
      joinURL_(std::move(joinURL)) {}

} // namespace orvo::core
