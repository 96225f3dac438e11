// Any program of the user's can put a file into the address book folder: no bytes may crash
// the card reader, and what it accepts must stay within its limits.
//
// Input: the file's bytes.
#include "platform/contacts/VCardReader.h"

#include <QDate>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform::contacts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const auto photos : {VCardReader::Photos::skip, VCardReader::Photos::decode}) {
        for (const Contact& contact : VCardReader::read(bytes, photos)) {
            if (contact.photo && (contact.photo->isEmpty() ||
                                  contact.photo->size() > kMaxContactPhotoBytes || !contact.hasPhoto))
                std::abort();
            if (contact.birthday &&
                !QDate(contact.birthday->year.value_or(2000), contact.birthday->month,
                       contact.birthday->day)
                     .isValid())
                std::abort();
            for (const QString& email : contact.emails)
                if (email.isEmpty())
                    std::abort();
            (void)contact.displayName();
        }
    }
    return 0;
}
