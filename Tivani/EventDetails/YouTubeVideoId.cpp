/*
 * Extracts a video id from a link by matching the host exactly, then reading either the short
 * link's path or the watch page's query. Both routes end in the same character and length check,
 * so a malformed id gives none.
 */
#include "Tivani/EventDetails/YouTubeVideoId.h"

#include <QStringList>
#include <QUrlQuery>

namespace orvo::app {
namespace {

bool isVideoId(const QString& id) {
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

std::optional<QString> checked(const QString& id) {
    if (!isVideoId(id))
        return std::nullopt;
    return id;
}

} // namespace

std::optional<QString> youTubeVideoId(const QUrl& url) {
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (host == u"youtu.be") {
        // The path begins with "/", so its first piece is empty: "/abc/x" splits into "", "abc"
        // and "x", and the id is at index 1.
        const QStringList pieces = url.path().split(u'/');
        if (pieces.size() < 2)
            return std::nullopt;
        return checked(pieces[1]);
    }
    if (host != u"youtube.com" && host != u"www.youtube.com" && host != u"m.youtube.com")
        return std::nullopt;
    if (url.path() != u"/watch")
        return std::nullopt;
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        // The first "v" decides: if it is malformed, later ones are not tried.
        if (name == u"v")
            return checked(value);
    }
    return std::nullopt;
}

} // namespace orvo::app
