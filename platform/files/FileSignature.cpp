/*
 * Condenses a stat result into a signature, with the time as one number: 2 s and 5 ns become
 * 2,000,000,005.
 */
#include "platform/files/FileSignature.h"

#include <sys/stat.h>

namespace orvo::platform::files {

FileSignature signatureFromStat(const struct stat& status) {
    return {static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace orvo::platform::files
