// Meeting links are searched for in the notes and places of events that anyone may send: no
// input may crash the link search, give a stretch outside the text, or name a service for a
// link whose scheme is not allowed.
//
// Input: raw UTF-16 text, searched as an event's notes; its first line also stands for the
// event's own URL.
#include "RoridoDizi/Meetings/AllowedMeetingSchemes.h"
#include "RoridoDizi/Meetings/LinkDetector.h"
#include "RoridoDizi/Meetings/MeetingService.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace orvo::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 20000)
        return 0;
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);

    for (const DetectedLink& link : LinkDetector::links(text)) {
        if (!link.range.isFound() || link.range.length <= 0 || link.range.end() > text.size())
            std::abort();
        if (!link.url.isValid())
            std::abort();
        if (MeetingService::name(link.url) &&
            !allowedMeetingSchemes().contains(link.url.scheme().toLower()))
            std::abort();
    }

    const QUrl url(text.section(u'\n', 0, 0));
    const std::optional<MeetingService::Link> found = MeetingService::link(url, {text});
    if (found && !MeetingService::names().contains(found->name))
        std::abort();
    return 0;
}
