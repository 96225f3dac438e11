#pragma once

#include "platform/files/FileSignature.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvo::platform::files {

struct ReadFile {
    QByteArray contents;
    FileSignature signature;
};

enum class ReadFailure { missing, notRegularFile, tooLarge, unreadable };

// Whether a symbolic link counts as the regular file it leads to. Files of ours and the
// calendar store's files are never read through a link; entries the system installs (a
// desktop entry exported by a sandboxed application) often are links.
enum class Links { refuse, follow };

// The one way the programs read a file that lives in the user's folders, which anyone (or any
// program) may have replaced by something that is not a file: a named pipe waits for a writer
// for ever, a link to /dev/zero never ends, a folder or a device reads as who knows what.
// Only a regular file is opened, never waiting, and only when it is at most `limit` bytes;
// the work is bounded by the limit whatever the name leads to. A link is followed, when
// asked, to the end of its chain first, and what it leads to must be a regular file too.
// None when the file is missing or cannot be read so; `failure` then says why.
std::optional<ReadFile> readWholeFile(const QString& path, std::int64_t limit, ReadFailure* failure = nullptr,
                                      Links links = Links::refuse);

// Why a file was not read, for the log: "the file is larger than 4096 bytes".
QString readFailureReason(ReadFailure failure, std::int64_t limit);

} // namespace orvo::platform::files
