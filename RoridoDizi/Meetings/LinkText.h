#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::core {

// A link as text, fully percent-encoded: it holds no blank, line end or control character,
// so it cannot break the line, file or query it is written into.
inline QString absoluteString(const QUrl& url) {
    return QString::fromUtf8(url.toEncoded());
}

// The text with its "%XX" escapes decoded; none when a "%" is not followed by two hex digits
// or the decoded bytes are not UTF-8.
std::optional<QString> removingPercentEncoding(const QString& text);

} // namespace orvo::core
