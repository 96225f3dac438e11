/*
 * Decodes escapes on the UTF-8 bytes in steps that can each fail: the escapes are checked first,
 * because QByteArray::fromPercentEncoding reports no error for a malformed one, then the decoded
 * bytes are checked as UTF-8.
 */
#include "RoridoDizi/Meetings/LinkText.h"

#include <QStringDecoder>

namespace orvo::core {

namespace {

bool isHexDigit(char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') ||
           (byte >= 'A' && byte <= 'F');
}

bool isWellFormedPercentEncoding(const QByteArray& encoded) {
    for (qsizetype index = 0; index < encoded.size(); ++index) {
        if (encoded[index] != '%')
            continue;
        if (index + 2 >= encoded.size() || !isHexDigit(encoded[index + 1]) ||
            !isHexDigit(encoded[index + 2]))
            return false;
        // Steps over both digits, so "%2541" is the escape "%25" followed by a plain "41".
        index += 2;
    }
    return true;
}

} // namespace

std::optional<QString> removingPercentEncoding(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (!isWellFormedPercentEncoding(bytes))
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of one awaiting more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(QByteArray::fromPercentEncoding(bytes));
    if (utf8.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace orvo::core
