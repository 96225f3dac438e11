/*
 * Escapes text for one part of a URL in two passes: the first refuses text with an unpaired
 * surrogate, the second walks the UTF-8 bytes and copies or escapes each one. No allowed set
 * contains "%", so text that is already encoded is encoded again: "%20" becomes "%2520".
 */
#include "platform/foundation/PercentEncoding.h"

#include <QByteArray>

#include <string_view>

namespace orvo::platform {
namespace {

std::string_view allowedPunctuation(UrlAllowedCharacters allowed) {
    switch (allowed) {
    case UrlAllowedCharacters::query:
    case UrlAllowedCharacters::fragment:
        return "!$&'()*+,-./:;=?@_~";
    case UrlAllowedCharacters::path:
        return "!$&'()*+,-./:=@_~";
    case UrlAllowedCharacters::pathSegment:
        return "!$&'()*+,-.:=@_~";
    case UrlAllowedCharacters::host:
        return "!$&'()*+,-.:;=[]_~";
    // Without ":", "@" and "/", a user name cannot run into the parts that follow it: "a:b"
    // becomes "a%3Ab".
    case UrlAllowedCharacters::user:
    case UrlAllowedCharacters::password:
        return "!$&'()*+,-.;=_~";
    }
    return {};
}

bool isAsciiAlphanumeric(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9');
}

bool hasUnpairedSurrogate(const QString& text) {
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar unit = text[index];
        // Steps over the low half as well; otherwise the next round would take it for a lone
        // surrogate.
        if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate())
            ++index;
        else if (unit.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> addingPercentEncoding(const QString& text, UrlAllowedCharacters allowed) {
    // Must come before toUtf8, which would put a replacement in place of the surrogate instead of
    // reporting it.
    if (hasUnpairedSurrogate(text))
        return std::nullopt;
    const std::string_view punctuation = allowedPunctuation(allowed);
    const QByteArray utf8 = text.toUtf8();
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    QString encoded;
    encoded.reserve(utf8.size());
    for (const char byte : utf8) {
        if (isAsciiAlphanumeric(byte) || punctuation.find(byte) != std::string_view::npos) {
            encoded.append(QLatin1Char(byte));
        } else {
            // char may be signed, and a negative value would give a negative index into hexDigits.
            const auto value = static_cast<unsigned char>(byte);
            encoded.append(u'%');
            encoded.append(QLatin1Char(hexDigits[value >> 4]));
            encoded.append(QLatin1Char(hexDigits[value & 0x0F]));
        }
    }
    return encoded;
}

} // namespace orvo::platform
