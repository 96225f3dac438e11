#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::app {

// The video id of a link to the video site: a short link's first path piece, or a watch
// page's "v" query item. Ids are letters, digits, "_" and "-", at most 64 of them, so one can
// stand as a path segment of the thumbnail address as it is. None for any other link.
std::optional<QString> youTubeVideoId(const QUrl& url);

} // namespace orvo::app
