// Typed titles reach the date detector unchecked: whatever the text, it must not crash, hang,
// or give a range outside the text or out of order.
//
// Input: one byte choosing the calendar's zone and the reference day, then the text as raw
// UTF-16 (so unpaired surrogates reach the detector too).
#include "fuzz/FuzzInput.h"
#include "platform/datadetector/DateDetector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform;
using namespace orvo::platform::datadetector;

namespace {

const DateDetector& detector() {
    static const DateDetector instance(
        {QStringLiteral("en"), QStringLiteral("pt"), QStringLiteral("cs"), QStringLiteral("es")});
    return instance;
}

const Calendar& calendar(std::uint8_t choice) {
    static const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                                 *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
    static const Calendar saoPaulo(Calendar::Identifier::gregorian, Locale(QStringLiteral("pt_BR")),
                                   *TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo")));
    return (choice & 1) != 0 ? saoPaulo : prague;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192)
        return 0;
    const std::uint8_t choice = data[0];
    const QString text = utf16From(data + 1, size - 1);
    // 2026-12-16 09:00 UTC, moved by up to 127 days either way, across both zones' changes.
    const double day = 86400.0 * (static_cast<int>(choice >> 1) - 64);
    const Date reference = Date::fromSecondsSince1970(1'797'411'600.0 + day);
    qsizetype previousEnd = 0;
    for (const DateMatch& match : detector().matches(text, reference, calendar(choice))) {
        if (match.range.location < previousEnd || match.range.length <= 0 ||
            match.range.end() > text.size() || match.range.end() > DateDetector::maximumTextLength)
            std::abort();
        if (match.date && match.endDate &&
            match.duration != match.endDate->secondsSince(*match.date))
            std::abort();
        previousEnd = match.range.end();
    }
    return 0;
}
