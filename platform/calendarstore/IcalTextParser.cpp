#include "platform/calendarstore/IcalTextParser.h"

#include "platform/calendarstore/IcalLineSplitter.h"
#include "platform/calendarstore/ParseInterruption.h"

#include <cstring>
#include <memory>

namespace orvo::platform::calendarstore {
namespace {

// Hands libical the next piece of a line as its string reader would, at most `size - 1`
// bytes; a line's break is handed over as LF. Only the bytes handed over are looked at. A
// parse given up ends here as at the end of the text; the caller then drops what was built.
char* nextPiece(char* out, std::size_t size, void* data) {
    auto& lines = *static_cast<IcalLineSplitter*>(data);
    if (lines.atEnd() || size < 2 || ParseInterruption::requested())
        return nullptr;
    const IcalLineSplitter::Piece piece = lines.nextPiece(static_cast<qsizetype>(size - 1));
    const auto length = static_cast<std::size_t>(piece.bytes.size());
    std::memcpy(out, piece.bytes.data(), length);
    if (piece.endsWithCarriageReturnBreak)
        out[length - 1] = '\n';
    out[length] = '\0';
    return out;
}

} // namespace

icalcomponent* parseIcalText(QByteArrayView text) {
    // A zero byte ends the text for libical's reader too.
    const qsizetype zero = text.indexOf('\0');
    IcalLineSplitter lines(zero < 0 ? text : text.first(zero));
    const std::unique_ptr<icalparser, decltype(&icalparser_free)> parser(icalparser_new(),
                                                                         icalparser_free);
    icalparser_set_gen_data(parser.get(), &lines);
    // As libical's string parser: damaged lines become error properties, not a failure.
    const icalerrorstate before = icalerror_get_error_state(ICAL_MALFORMEDDATA_ERROR);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, ICAL_ERROR_NONFATAL);
    icalcomponent* parsed = icalparser_parse(parser.get(), nextPiece);
    icalerror_set_error_state(ICAL_MALFORMEDDATA_ERROR, before);
    return parsed;
}

} // namespace orvo::platform::calendarstore
