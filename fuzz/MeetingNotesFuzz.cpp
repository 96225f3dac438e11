// Event notes come from any calendar and any sender: hiding the Teams block for editing and
// putting it back must never crash, and storing what was shown must keep the block.
//
// Input: raw UTF-16; a zero code unit, when there is one, splits the stored notes from the
// join link (otherwise a fixed Teams link is used).
#include "RoridoDizi/Meetings/MeetingInvite.h"
#include "RoridoDizi/Meetings/MeetingNotes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace orvo::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 20000)
        return 0;
    QString input(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(input.data(), data, (size / 2) * 2);
    const qsizetype split = input.indexOf(QChar(u'\0'));
    const QString notes = split < 0 ? input : input.left(split);
    const QUrl link(split < 0 ? QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Am/0")
                              : input.mid(split + 1));

    const std::optional<QString> shown = MeetingNotes::visible(notes, link);
    const QString stored = MeetingNotes::raw(shown.value_or(QString()), notes, link);

    // Notes that end with the block keep it through an edit that changes nothing.
    if (!link.isEmpty()) {
        const QString withBlock = MeetingInvite::notes(notes, link);
        const std::optional<QString> visible = MeetingNotes::visible(withBlock, link);
        const QString back = MeetingNotes::raw(visible.value_or(QString()), withBlock, link);
        if (!back.contains(QString::fromUtf8(link.toEncoded())))
            std::abort();
    }
    (void)stored;
    return 0;
}
