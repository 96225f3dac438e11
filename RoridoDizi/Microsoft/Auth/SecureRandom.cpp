/*
 * Fills a buffer from getrandom, looping because one call may deliver fewer bytes than asked or be
 * interrupted by a signal.
 */
#include "RoridoDizi/Microsoft/Auth/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>

namespace orvo::core {

std::optional<QByteArray> systemSecureRandomBytes(qsizetype count) {
    QByteArray bytes(count, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < count) {
        const ssize_t got =
            getrandom(bytes.data() + filled, static_cast<std::size_t>(count - filled), 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Bytes gathered so far are dropped: the caller gets the full count or none.
            return std::nullopt;
        }
        filled += static_cast<qsizetype>(got);
    }
    return bytes;
}

} // namespace orvo::core
