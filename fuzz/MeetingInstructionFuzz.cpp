// Meeting instructions are read from typed titles and from titles of events others send:
// no input may crash the reader or yield a stretch outside the title.
//
// Input: raw UTF-16; a zero code unit, when there is one, splits the title from the cleaned
// title the reader is given with it (otherwise both are the same text).
#include "RoridoDizi/Meetings/AttendeeRanking.h"
#include "RoridoDizi/Meetings/MeetingInstructionParser.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::core;
using namespace orvo::platform;

namespace {

void requireInside(const std::vector<TextRange>& ranges, const QString& text) {
    for (const TextRange& range : ranges) {
        if (!range.isFound() || range.location < 0 || range.length < 0 || range.end() > text.size())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 9000)
        return 0;
    const QString input = utf16From(data, size);
    const qsizetype split = input.indexOf(QChar(u'\0'));
    const QString title = split < 0 ? input : input.left(split);
    const QString cleaned = split < 0 ? input : input.mid(split + 1);

    const MeetingInstructions found = MeetingInstructionParser::parse(title, cleaned);
    requireInside(found.teamsRanges, title);
    requireInside(found.emailRanges, title);
    requireInside(found.locationRanges, title);
    if (found.locationRanges.size() > 1 || found.isTeams == found.teamsRanges.empty())
        std::abort();
    if (found.emails.size() > static_cast<qsizetype>(found.emailRanges.size()))
        std::abort();
    for (const QString& address : found.emails) {
        if (!address.contains(u'@'))
            std::abort();
    }

    (void)MeetingInstructionParser::emails(cleaned);
    (void)MeetingInstructionParser::names(cleaned);
    (void)MeetingInstructionParser::strip(cleaned);
    (void)AttendeeRanking::score({title, cleaned}, title.left(8));
    return 0;
}
