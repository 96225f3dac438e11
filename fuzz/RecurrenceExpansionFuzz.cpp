// A repeat rule comes from any file in a calendar folder: no rule may crash the expansion,
// nor keep it busy beyond its budget, and a window read deep in a series must hold the same
// occurrences as the same window cut from a longer read.
//
// Input: the first byte picks the series' start (a time in a zone, a floating time, a date);
// the rest is the RRULE value, up to its first line end.
#include "platform/calendarstore/ExpansionBudget.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/RecurrenceExpansion.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;

namespace {

const char* const starts[] = {
    "DTSTART;TZID=Europe/Prague:20250330T023000\nDURATION:PT1H",
    "DTSTART:20251231T230000Z\nDTEND:20260101T010000Z",
    "DTSTART:20260115T090000",
    "DTSTART;VALUE=DATE:20251130\nDTEND;VALUE=DATE:20251201",
};

std::vector<Date> startsIn(const ItemFile& file, Date from, Date to, const TimeZone& floating) {
    std::vector<Date> found;
    for (const Occurrence& occurrence : occurrencesOverlapping(file, from, to, floating))
        found.push_back(occurrence.start);
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 512)
        return 0;
    QByteArray rule(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    rule = rule.left(rule.indexOf('\n')).replace('\r', ' ');
    const QByteArray text =
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Fuzz//EN\nBEGIN:VEVENT\nUID:f\n" +
        QByteArray(starts[data[0] % std::size(starts)]) + "\nRRULE:" + rule +
        "\nEND:VEVENT\nEND:VCALENDAR\n";
    static const TimeZone floating = *TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo"));
    const Date windowStart = Date::fromSecondsSince1970(1'772'323'200); // 1 March 2026
    const Date windowEnd = Date::fromSecondsSince1970(1'775'001'600);   // 1 April 2026
    try {
        const ItemFile file = parseItemFile(text);
        const std::vector<Date> deep = startsIn(file, windowStart, windowEnd, floating);
        std::vector<Date> cut;
        for (Date start :
             startsIn(file, Date::fromSecondsSince1970(1'764'547'200), windowEnd, floating))
            if (start >= windowStart)
                cut.push_back(start);
        // Occurrences that began before the window and reach into it appear in the deep read
        // only; compare those that start inside.
        std::vector<Date> deepInside;
        for (Date start : deep)
            if (start >= windowStart)
                deepInside.push_back(start);
        if (deepInside != cut)
            std::abort();
    } catch (const MalformedItemFile&) {
        // A rule that cannot be read, or costs more than a read may spend: the file is skipped.
    }
    return 0;
}
