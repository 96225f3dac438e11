/*
 * Checks where a text is cut into iCalendar lines: at LF, at CRLF, or at a CR that no later LF
 * follows. Each text in the table is read by whole lines, then again in pieces of bounded size
 * that are joined back, and both ways have to give the same list.
 */
#include "platform/calendarstore/IcalLineSplitter.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

using orvo::platform::calendarstore::IcalLineSplitter;

namespace {

QList<QByteArray> linesOf(const QByteArray& text) {
    QList<QByteArray> lines;
    IcalLineSplitter splitter(text);
    while (!splitter.atEnd())
        lines.append(splitter.nextLine().toByteArray());
    return lines;
}

// Pieces of at most `limit` bytes, joined back where a line goes on: the same lines.
QList<QByteArray> linesInPiecesOf(const QByteArray& text, qsizetype limit) {
    // The last entry is the line still being gathered, so the list starts with one empty entry and
    // gets a fresh one after each break.
    QList<QByteArray> lines{QByteArray()};
    IcalLineSplitter splitter(text);
    while (!splitter.atEnd()) {
        const IcalLineSplitter::Piece piece = splitter.nextPiece(limit);
        EXPECT_LE(piece.bytes.size(), limit);
        lines.back().append(piece.bytes.data(), piece.bytes.size());
        if (piece.endsWithCarriageReturnBreak || piece.bytes.endsWith('\n')) {
            QByteArray& line = lines.back();
            line.chop(1);
            // With a limit of 1 the CR and LF of a CRLF arrive in separate pieces, so the CR is
            // looked for in the joined line, not in the piece.
            if (!piece.endsWithCarriageReturnBreak && line.endsWith('\r'))
                line.chop(1);
            lines.append(QByteArray());
        }
    }
    // A text that ends in a break leaves one unused entry. Dropping just that one keeps real empty
    // lines: "A:1\r\r" gathers "A:1", "", "" and returns "A:1", "".
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(IcalLineSplitter, EndsLinesWhereLibicalDoes) {
    const QList<QByteArray> abc{"A:1", "B:2", "C:3"};
    struct Case {
        const char* what;
        QByteArray text;
        QList<QByteArray> lines;
    } cases[] = {
        {"LF", "A:1\nB:2\nC:3\n", abc},
        {"CRLF", "A:1\r\nB:2\r\nC:3\r\n", abc},
        {"CR alone", "A:1\rB:2\rC:3\r", abc},
        {"no break after the last line", "A:1\r\nB:2\r\nC:3", abc},
        {"CR alone after the last LF", "A:1\r\nB:2\rC:3\r", abc},
        {"a CR before a later LF stays in its line", "A:1\rB:2\nC:3\n", {"A:1\rB:2", "C:3"}},
        {"empty lines", "A:1\n\r\n\rC:3\r", {"A:1", "", "", "C:3"}},
        {"CR CR alone", "A:1\r\r", {"A:1", ""}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linesOf(c.text), c.lines) << c.what;
        for (qsizetype limit : {1, 2, 3, 79})
            EXPECT_EQ(linesInPiecesOf(c.text, limit), c.lines) << c.what << ", pieces of " << limit;
    }
}

} // namespace
