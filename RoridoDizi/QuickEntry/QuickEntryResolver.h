#pragma once

#include "RoridoDizi/Meetings/MeetingInstructions.h"
#include "RoridoDizi/QuickEntry/EventTitleParseResult.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "RoridoDizi/QuickEntry/QuickEntryParse.h"
#include "RoridoDizi/QuickEntry/QuickEntryResolution.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace orvo::core {

// Turns one typed line ("Lunch with Rita tomorrow at 1pm for 90 minutes every Friday") into
// a proposed event: it finds the repeat phrase, blanks it, reads the title and the meeting
// instructions, and resolves the relative findings against `now` and the calendar. A line
// that names no time gives a timed event at the next full hour of the default length.
//
// Amounts are typed text and may hold any number of digits: they are added with saturating
// arithmetic, and a date they would push beyond the calendar's supported years counts as
// one that cannot be formed, which every step answers with its stated fallback.
class QuickEntryResolver {
public:
    QuickEntryResolver() = delete;

    // The length of a timed event whose line gives none, in seconds.
    static constexpr double defaultDuration = 3600;

    // Suspends once, while the title is read on a worker thread. Never fails.
    static QCoro::Task<QuickEntryParse> parse(QString line, platform::Date now,
                                              platform::Calendar calendar,
                                              EventTitleParserLanguage language,
                                              double defaultDurationSeconds);
    // The same on the calling thread.
    static QuickEntryParse parseSynchronously(const QString& line, platform::Date now,
                                              const platform::Calendar& calendar,
                                              EventTitleParserLanguage language,
                                              double defaultDurationSeconds);

    // The event fields of one title parse and its meeting instructions, without a repeat
    // rule.
    static QuickEntryResolution resolve(const EventTitleParseResult& title,
                                        const MeetingInstructions& meeting, platform::Date now,
                                        const platform::Calendar& calendar,
                                        double defaultDurationSeconds);

    // The start of the day the title names, by its first present day field: day offset,
    // numeric date, then weekday. None when it names no day, or no day that exists.
    static std::optional<platform::Date> targetDay(const EventTitleParseResult& title,
                                                   platform::Date now,
                                                   const platform::Calendar& calendar);

    // The start of the hour after the one that holds the instant: 10:00 gives 11:00.
    static platform::Date nextFullHour(platform::Date after, const platform::Calendar& calendar);
};

} // namespace orvo::core
