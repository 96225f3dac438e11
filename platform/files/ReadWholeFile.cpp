/*
 * Reads a regular file of bounded size into memory together with its signature. The name is
 * checked first, then opened, and the open descriptor is checked again; size and signature come
 * from that second check, so they describe the file that is read. Every failure leaves through one
 * helper that fills in the reason.
 */
#include "platform/files/ReadWholeFile.h"

#include "platform/files/FileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::platform::files {
namespace {


// Must run right after the failed call, before anything else can change errno.
ReadFailure failureOfErrno() { return errno == ENOENT ? ReadFailure::missing : ReadFailure::unreadable; }

} // namespace

std::optional<ReadFile> readWholeFile(const QString& path, std::int64_t limit, ReadFailure* failure, Links links) {
    const auto report = [&](ReadFailure why) -> std::optional<ReadFile> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    // The look before the open keeps a pipe or a device from being opened at all; the flags
    // and the look after it cover a name replaced in between.
    QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0)
        return report(failureOfErrno());
    // With Links::refuse a link keeps its own status and fails the regular-file test below.
    if (S_ISLNK(status.st_mode) && links == Links::follow) {
        char resolved[PATH_MAX];
        // realpath resolves the whole chain, so the later O_NOFOLLOW open still works. A link to
        // nothing gives ENOENT and counts as missing; links in a circle give ELOOP.
        if (!::realpath(name.constData(), resolved))
            return report(errno == ELOOP ? ReadFailure::notRegularFile : failureOfErrno());
        name = resolved;
        if (::lstat(name.constData(), &status) != 0)
            return report(failureOfErrno());
    }
    if (!S_ISREG(status.st_mode))
        return report(ReadFailure::notRegularFile);
    if (status.st_size > limit)
        return report(ReadFailure::tooLarge);
    FileDescriptor descriptor(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    // With O_NOFOLLOW, ELOOP means that the name has become a link since the check.
    if (descriptor.get() < 0)
        return report(errno == ELOOP ? ReadFailure::notRegularFile : failureOfErrno());
    if (::fstat(descriptor.get(), &status) != 0)
        return report(ReadFailure::unreadable);
    if (!S_ISREG(status.st_mode))
        return report(ReadFailure::notRegularFile);
    if (status.st_size > limit)
        return report(ReadFailure::tooLarge);
    ReadFile file;
    file.signature = signatureFromStat(status);
    file.contents.resize(static_cast<qsizetype>(status.st_size));
    qsizetype filled = 0;
    // read may deliver less than asked, so it is repeated until the buffer is full or the file
    // ends. The buffer was sized from a length already held against the limit, and nothing past it
    // is read.
    while (filled < file.contents.size()) {
        const ssize_t got = ::read(descriptor.get(), file.contents.data() + filled,
                                   static_cast<std::size_t>(file.contents.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return report(ReadFailure::unreadable);
        if (got == 0)
            break;
        filled += got;
    }
    // A file that grew while it was read is read again at its next change; one that shrank
    // keeps what was there.
    file.contents.truncate(filled);
    return file;
}

// The limit appears only in the text for tooLarge; pass the one given to readWholeFile.
QString readFailureReason(ReadFailure failure, std::int64_t limit) {
    switch (failure) {
    case ReadFailure::missing:
        return QStringLiteral("the file is missing");
    case ReadFailure::notRegularFile:
        return QStringLiteral("it is not a regular file (a folder, a link, a named pipe or a device)");
    case ReadFailure::tooLarge:
        return QStringLiteral("the file is larger than %1 bytes").arg(limit);
    case ReadFailure::unreadable:
        break;
    }
    return QStringLiteral("the file cannot be read");
}

} // namespace orvo::platform::files
