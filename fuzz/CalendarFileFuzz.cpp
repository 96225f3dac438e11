// Any program of the user's can put a file into a calendar folder: no bytes may crash the
// store's reader or keep it busy, and whatever it accepts must expand into occurrences that
// end no earlier than they start and overlap the window asked for.
//
// Input: the file's bytes, with repeats written short (RepeatedText.h), up to the store's
// size limit, so that the shapes only size shows are reached from small inputs.
#include "fuzz/RepeatedText.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/RecurrenceExpansion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;

namespace {

void checkWindow(const ItemFile& file, Date from, Date to, const TimeZone& floating) {
    for (const Occurrence& occurrence : occurrencesOverlapping(file, from, to, floating)) {
        if (!occurrence.component || occurrence.end < occurrence.start)
            std::abort();
        const bool zeroLengthInside =
            occurrence.start == occurrence.end && occurrence.start >= from;
        if (occurrence.start >= to || (occurrence.end <= from && !zeroLengthInside))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qsizetype fileLimit = CalendarStoreOptions().maximumFileSize;
    if (size > static_cast<std::size_t>(fileLimit))
        return 0;
    const QByteArray bytes = withRepeatsExpanded(
        QByteArrayView(data, static_cast<qsizetype>(size)), fileLimit);
    static const TimeZone floating = *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague"));
    try {
        const ItemDocument document = parseItemDocument(bytes);
        const ItemFile& file = document.file;
        if (!file.master && file.overrides.empty())
            std::abort();
        (void)firstOccurrence(file, floating);
        // January 2026.
        checkWindow(file, Date::fromSecondsSince1970(1'767'225'600),
                    Date::fromSecondsSince1970(1'769'904'000), floating);
    } catch (const MalformedItemFile&) {
        // Skipped and reported by the store: the expected end for a file it cannot read.
    }
    return 0;
}
