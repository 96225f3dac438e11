#pragma once

#include <QString>

#include <optional>

namespace orvo::platform {

// Which characters a part of a URL may hold unencoded: ASCII letters and digits, plus
//   query, fragment   ! $ & ' ( ) * + , - . / : ; = ? @ _ ~
//   path              ! $ & ' ( ) * + , - . / : = @ _ ~
//   path segment      the path's, without "/" (the text stays one segment)
//   host              ! $ & ' ( ) * + , - . : ; = [ ] _ ~
//   user, password    ! $ & ' ( ) * + , - . ; = _ ~
enum class UrlAllowedCharacters { query, path, pathSegment, fragment, host, user, password };

// The text as UTF-8 with every byte outside the allowed set written as "%XX" (upper-case
// hex). None when the text is not valid UTF-16 (an unpaired surrogate), which has no UTF-8.
std::optional<QString> addingPercentEncoding(const QString& text, UrlAllowedCharacters allowed);

} // namespace orvo::platform
