// Video links come from event texts: the id taken from one becomes a path segment of a
// download address, so it must never hold anything but its own few characters.
//
// Input: raw UTF-16, read as a URL.
#include "Tivani/EventDetails/YouTubeVideoId.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 20'000)
        return 0;
    const std::optional<QString> id = orvo::app::youTubeVideoId(QUrl(utf16From(data, size)));
    if (!id)
        return 0;
    if (id->isEmpty() || id->size() > 64)
        std::abort();
    for (QChar c : *id) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                             (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        if (!allowed)
            std::abort();
    }
    return 0;
}
