// A calendar file may define its own time zones, and their rules are expanded apart from the
// event's: no zone definition may crash the reader or keep it busy, and the event that uses it
// must still expand into occurrences that end no earlier than they start.
//
// Input: the lines of the zone definition between its TZID and its end; the event around it
// is fixed, so every run exercises the zone.
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/RecurrenceExpansion.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16 * 1024)
        return 0;
    const QByteArray zone(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fuzz//EN\r\n"
                            "BEGIN:VTIMEZONE\r\nTZID:Fuzz/Zone\r\n" +
                            zone +
                            "\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:z\r\n"
                            "DTSTART;TZID=Fuzz/Zone:20260329T013000\r\n"
                            "DTEND;TZID=Fuzz/Zone:20260329T033000\r\n"
                            "RRULE:FREQ=DAILY;COUNT=4\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    static const TimeZone floating = *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague"));
    try {
        const ItemDocument document = parseItemDocument(text);
        // March and April 2026, across the spring change most zones make.
        const Date from = Date::fromSecondsSince1970(1'772'323'200);
        const Date to = Date::fromSecondsSince1970(1'777'593'600);
        for (const Occurrence& occurrence :
             occurrencesOverlapping(document.file, from, to, floating))
            if (occurrence.end < occurrence.start)
                std::abort();
    } catch (const MalformedItemFile&) {
        // Skipped and reported by the store.
    }
    return 0;
}
