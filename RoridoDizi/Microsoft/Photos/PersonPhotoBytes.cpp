/*
 * Judges bytes by size and leading signature alone, without decoding them: the size first, then
 * the fixed prefixes, then WebP, whose mark is in two pieces.
 */
#include "RoridoDizi/Microsoft/Photos/PersonPhotoBytes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvo::core {
namespace {

using namespace std::string_view_literals;

constexpr std::array kLeadingSignatures = {
    "\xFF\xD8\xFF"sv,      // JPEG
    "\x89PNG\r\n\x1A\n"sv, // PNG
    "GIF87a"sv,
    "GIF89a"sv, // GIF
    "BM"sv,     // BMP
};

// Other RIFF files, such as WAV, open with the same four bytes. A four-byte length follows, so the
// format name is read from bytes 8 to 11.
bool isWebP(const QByteArray& bytes) {
    return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

} // namespace

bool isPlausiblePersonPhoto(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kMaxPersonPhotoBytes)
        return false;
    const auto startsWith = [&bytes](std::string_view signature) {
        return bytes.startsWith(
            QByteArrayView(signature.data(), static_cast<qsizetype>(signature.size())));
    };
    return std::any_of(kLeadingSignatures.begin(), kLeadingSignatures.end(), startsWith) ||
           isWebP(bytes);
}

} // namespace orvo::core
