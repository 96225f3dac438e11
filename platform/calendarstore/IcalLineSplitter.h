#pragma once

#include <QByteArrayView>

namespace orvo::platform::calendarstore {

// Where the lines of a calendar file end, as libical reads them: at LF, and past the text's
// last LF at CR too (some servers end every line with CR alone). The check that looks at a
// file before libical does and the reader that hands libical its lines both take lines from
// here, so that what the check counts is what libical builds.
class IcalLineSplitter {
public:
    explicit IcalLineSplitter(QByteArrayView text);

    bool atEnd() const { return position_ == end_; }

    // The next piece of the current line, at most `limit` bytes (at least one), with the
    // line's break when it falls within them.
    struct Piece {
        QByteArrayView bytes;
        bool endsWithCarriageReturnBreak = false; // the break is a CR alone
    };
    Piece nextPiece(qsizetype limit);

    // The next whole line without its break (LF, CRLF or CR alone). Call only when not at
    // the end.
    QByteArrayView nextLine();

private:
    const char* breakIn(const char* from, const char* to) const;

    const char* position_;
    const char* end_;
    const char* afterLastNewline_;
};

} // namespace orvo::platform::calendarstore
