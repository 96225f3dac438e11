/*
 * Cuts a text into lines without copying: the views point into the caller's bytes, which must
 * outlive them. The constructor finds the end of the last LF once, and each later call picks its
 * break character by which side of that point it starts on.
 */
#include "platform/calendarstore/IcalLineSplitter.h"

#include <algorithm>
#include <cstring>

namespace orvo::platform::calendarstore {
namespace {

const char* findIn(const char* from, const char* to, char wanted) {
    if (from >= to)
        return nullptr;
    return static_cast<const char*>(std::memchr(from, wanted, static_cast<std::size_t>(to - from)));
}

// Without any LF this returns the beginning, so the whole text is split at CR.
const char* afterLastNewlineOf(const char* begin, const char* end) {
    for (const char* at = end; at != begin; --at)
        if (at[-1] == '\n')
            return at;
    return begin;
}

} // namespace

// The last initializer reads the two before it, so the members must stay declared in this order.
IcalLineSplitter::IcalLineSplitter(QByteArrayView text)
    : position_(text.data()), end_(text.data() + text.size()),
      afterLastNewline_(afterLastNewlineOf(position_, end_)) {}

// A window starting before the last LF may reach past it, but that LF is then found first, so no
// CR beyond it is missed.
const char* IcalLineSplitter::breakIn(const char* from, const char* to) const {
    if (from >= afterLastNewline_)
        return findIn(from, to, '\r');
    return findIn(from, to, '\n');
}

IcalLineSplitter::Piece IcalLineSplitter::nextPiece(qsizetype limit) {
    const char* windowEnd =
        position_ + std::min<qsizetype>(std::max<qsizetype>(limit, 1), end_ - position_);
    const char* lineBreak = breakIn(position_, windowEnd);
    const char* pieceEnd = lineBreak ? lineBreak + 1 : windowEnd;
    Piece piece{QByteArrayView(position_, pieceEnd - position_), lineBreak && *lineBreak == '\r'};
    position_ = pieceEnd;
    return piece;
}

// In "a\r\nb\rc" the lines are "a", "b" and "c": the first loses LF and CR, the second its lone
// CR, the third nothing.
QByteArrayView IcalLineSplitter::nextLine() {
    const Piece piece = nextPiece(end_ - position_);
    QByteArrayView line = piece.bytes;
    if (piece.endsWithCarriageReturnBreak) {
        line.chop(1);
    } else if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return line;
}

} // namespace orvo::platform::calendarstore
