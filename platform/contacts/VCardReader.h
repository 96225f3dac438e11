#pragma once

#include "platform/contacts/Contact.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace orvo::platform::contacts {

// Limits on what the address book folder may make the program read or keep.
inline constexpr qsizetype kMaxVCardFileBytes = 1024 * 1024;
inline constexpr qsizetype kMaxContactPhotoBytes = 4 * 1024 * 1024;
inline constexpr int kMaxContactFiles = 20000;

// Reads the cards of one vCard file (versions 3.0 and 4.0, and the inline pictures of 2.1).
// Strict: a card that is not closed, that nests another, or that holds a line which is not a
// property is skipped whole; the other cards of the file still count. Unknown properties are
// ignored. A picture is kept only when inline (base64, or a data: URI with base64) and
// within kMaxContactPhotoBytes; a picture given by address is never fetched. Any thread.
class VCardReader {
public:
    VCardReader() = delete;

    enum class Photos { skip, decode };

    // Nothing for a file over kMaxVCardFileBytes.
    static std::vector<Contact> read(const QByteArray& bytes, Photos photos = Photos::skip);

    // Lines joined again where a line break is followed by a space or a tab.
    static QByteArray unfold(const QByteArray& bytes);
};

} // namespace orvo::platform::contacts
