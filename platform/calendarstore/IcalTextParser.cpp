#include "platform/calendarstore/IcalTextParser.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace orvo::platform::calendarstore {
namespace {

struct TextCursor {
    const char* position;
    const char* end;
    // Past the last LF: from here on a line ends at CR, as in the files of some servers.
    const char* afterLastNewline;
};

const char* findIn(const char* from, const char* to, char wanted) {
    if (from == to)
        return nullptr;
    return static_cast<const char*>(std::memchr(from, wanted, static_cast<std::size_t>(to - from)));
}

// Hands libical the next piece of a line, as its string reader would: up to and including
// the next LF (or CR where no LF follows anywhere, handed over as LF), at most `size - 1`
// bytes. Only the bytes handed over are looked at.
char* nextPiece(char* out, std::size_t size, void* data) {
    auto& cursor = *static_cast<TextCursor*>(data);
    if (cursor.position == cursor.end || size < 2)
        return nullptr;
    const char* windowEnd =
        cursor.position +
        std::min<std::size_t>(size - 1, static_cast<std::size_t>(cursor.end - cursor.position));
    const bool endsAtCarriageReturn = cursor.position >= cursor.afterLastNewline;
    const char* lineEnd = findIn(cursor.position, windowEnd, endsAtCarriageReturn ? '\r' : '\n');
    const char* pieceEnd = lineEnd ? lineEnd + 1 : windowEnd;
    const auto length = static_cast<std::size_t>(pieceEnd - cursor.position);
    std::memcpy(out, cursor.position, length);
    if (lineEnd && endsAtCarriageReturn)
        out[length - 1] = '\n';
    out[length] = '\0';
    cursor.position = pieceEnd;
    return out;
}

} // namespace

icalcomponent* parseIcalText(QByteArrayView text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // A zero byte ends the text for libical's reader too.
    if (const char* zero = findIn(begin, end, '\0'))
        end = zero;
    const char* lastNewline = begin;
    for (const char* at = end; at != begin; --at)
        if (at[-1] == '\n') {
            lastNewline = at;
            break;
        }
    TextCursor cursor{begin, end, lastNewline};
    const std::unique_ptr<icalparser, decltype(&icalparser_free)> parser(icalparser_new(),
                                                                         icalparser_free);
    icalparser_set_gen_data(parser.get(), &cursor);
    // As libical's string parser: damaged lines become error properties, not a failure.
    const icalerrorstate before = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    icalcomponent* parsed = icalparser_parse(parser.get(), nextPiece);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, before);
    return parsed;
}

} // namespace orvo::platform::calendarstore
