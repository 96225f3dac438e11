// Event notes come from any sender: splitting off the meeting block and preparing the rest
// for HTML must never crash, and must keep what it promises.
//
// Input: raw UTF-16.
#include "Tivani/EventDetails/NotesHtmlCleanup.h"
#include "Tivani/EventDetails/NotesMeetingInfo.h"
#include "fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using orvo::app::NotesHtmlCleanup;
using orvo::app::NotesMeetingInfo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 200'000)
        return 0;
    const QString notes = utf16From(data, size);

    const NotesMeetingInfo split = NotesMeetingInfo::parse(notes);
    // Without a whole pair of separators the notes come back untouched.
    if (!split.meetingInfo && split.notes != notes)
        std::abort();
    if (split.meetingInfo && split.meetingInfo->contains(NotesMeetingInfo::separator()))
        std::abort();

    const QString html = NotesHtmlCleanup::cleaned(notes);
    // No line end survives, and no run of three breaks.
    if (html.contains(u'\n') || html.contains(QStringLiteral("<br><br><br>")))
        std::abort();
    return 0;
}
