#pragma once

// Only the store's own sources include this header; libical never shows in its public
// interface.

#include <QByteArray>
#include <QByteArrayView>

#include <libical/ical.h>

namespace orvo::platform::calendarstore {

// The bytes of a calendar file as the store writes it, from its libical tree: every new file
// and every rewrite (an edit, a move, an occurrence removed, a reminder completed, an answer
// to an invitation, the second half of a split series) is written through here, so that all
// of them end their lines alike.
//
// The rule: every line, and every fold (a line break followed by a space), ends in CRLF,
// whatever the file it was read from used. The store rewrites a file whole from the tree it
// parsed, so no line of the old file is kept byte for byte; a file read with LF or CR line
// ends comes back with CRLF throughout. CRLF is what the format asks for and what every
// reader accepts, where LF alone is only tolerated, and a file with two conventions is read
// differently by readers that take the first line's break for the whole file.
QByteArray calendarFileText(icalcomponent* calendar);

// The line-ends part of the rule, on text libical wrote. libical ends its lines and folds
// with CRLF, but writes a value it does not escape (a URI, a calendar address, a value of an
// unknown type) as it holds it, and a value read from a file may hold a CR that did not end
// its line there (one before the file's last LF). Written alone, such a CR is a line break for
// the many readers that split lines at CR, LF or CRLF, and the value's tail becomes a broken
// line of its own; so a CR or LF that is not part of a CRLF is left out, as libical itself
// leaves a CR out of a text value.
QByteArray withCrlfLineEndsOnly(QByteArrayView written);

} // namespace orvo::platform::calendarstore
