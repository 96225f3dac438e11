// The snapshot file can be written by any program of the user's: no bytes may crash the
// reader, and whatever it accepts must hold only meeting links of allowed schemes and must
// encode and decode again to the same snapshot.
//
// Input: the file's bytes.
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 100'000)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<AgendaSnapshot> snapshot = AgendaSnapshot::decode(bytes);
    if (!snapshot)
        return 0;
    if (snapshot->version != AgendaSnapshot::currentVersion)
        std::abort();
    for (const AgendaSnapshot::Event& event : snapshot->events) {
        if (event.meetingURL && !AgendaSnapshot::allowedMeetingURL(event.meetingURL))
            std::abort();
        (void)event.deepLinkURL();
    }
    const std::optional<AgendaSnapshot> again = AgendaSnapshot::decode(snapshot->encoded());
    if (!again || !again->sameContent(*snapshot) || again->generatedAt != snapshot->generatedAt)
        std::abort();
    return 0;
}
