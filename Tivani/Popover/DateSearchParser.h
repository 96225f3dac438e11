#pragma once

#include "RoridoDizi/Events/DateProviding.h"
#include "platform/datadetector/DateDetecting.h"
#include "platform/foundation/Date.h"

#include <QString>

#include <optional>

namespace orvo::app {

// A day found among the words typed in the popover's search field or given in a "date"
// deep link, and the words that remain without it.
struct DateSearchMatch {
    platform::Date date;
    QString result;

    friend bool operator==(const DateSearchMatch&, const DateSearchMatch&) = default;
};

// Finds the first date in a text: what the date detector reads (the start of its day), or
// else a month name standing as a word ("march", "meeting March 2030 review"), which gives
// that month on today's day number, in the year of the first four digits after it.
class DateSearchParser {
public:
    DateSearchParser() = delete;

    // With the detector the whole process shares.
    static std::optional<DateSearchMatch> parse(const QString& text,
                                                const core::DateProviding& dateProvider);
    static std::optional<DateSearchMatch>
    parse(const QString& text, const core::DateProviding& dateProvider,
          const platform::datadetector::DateDetecting& detector);
};

} // namespace orvo::app
