#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParsing.h"
#include "platform/datadetector/DateDetecting.h"

namespace orvo::core {

// Reads titles in any language through the date detector: every word of a detected phrase
// becomes a date item (words without digits: the day, and the time when one was written)
// or a time item (words with digits of a phrase that names a clock time), words that mean
// the same thing joining into one item. A detected length gives the time's end. It finds no
// relative starts and no lengths of its own.
class UniversalEventTitleParser final : public EventTitleParsing {
public:
    // Over the detector the whole process shares.
    static const UniversalEventTitleParser& shared();

    // The detector must outlive the parser.
    explicit UniversalEventTitleParser(const platform::datadetector::DateDetecting& detector)
        : detector_(detector) {}

    // The detector sees the title without the excluded stretches; what it finds is mapped
    // back onto the title.
    EventTitleInstructions
    instructions(const QString& title, const platform::Calendar& calendar,
                 platform::Date referenceDate, std::span<const platform::TextRange> excluding,
                 std::optional<platform::TextRange> firstWordRange) const override;

private:
    const platform::datadetector::DateDetecting& detector_;
};

} // namespace orvo::core
