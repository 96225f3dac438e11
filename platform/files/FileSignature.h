#pragma once

#include <cstdint>

struct stat;

namespace orvo::platform::files {

// What tells one version of a file from another without reading it.
struct FileSignature {
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileSignature&, const FileSignature&) = default;
};

FileSignature signatureFromStat(const struct stat& status);

} // namespace orvo::platform::files
