/*
 * Serialises a libical tree to bytes, then filters its line ends in a single pass.
 */
#include "platform/calendarstore/CalendarFileText.h"

namespace orvo::platform::calendarstore {

QByteArray calendarFileText(icalcomponent* calendar) {
    char* written = icalcomponent_as_ical_string_r(calendar);
    if (!written)
        return {};
    QByteArray text = withCrlfLineEndsOnly(QByteArrayView(written));
    // The _r variant gives its buffer to the caller, so it is freed once the filtered copy exists.
    icalmemory_free_buffer(written);
    return text;
}

QByteArray withCrlfLineEndsOnly(QByteArrayView written) {
    QByteArray text;
    text.reserve(written.size());
    for (qsizetype index = 0; index < written.size(); ++index) {
        const char byte = written[index];
        // For example, "A\rB\r\n" becomes "AB\r\n".
        if (byte == '\r' && index + 1 < written.size() && written[index + 1] == '\n') {
            text.append("\r\n");
            ++index;
        } else if (byte != '\r' && byte != '\n') {
            text.append(byte);
        }
    }
    return text;
}

} // namespace orvo::platform::calendarstore
