#pragma once

#include "RoridoDizi/QuickEntry/EventTitleParseResult.h"
#include "RoridoDizi/QuickEntry/EventTitleParserLanguage.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace orvo::core {

class EventTitleParsing;

// The one entry into reading typed titles: finds the first word and the trailing
// "/calendar" tokens, lets exactly one language's reader find the rest, drops dates that do
// not exist, picks the deciding phrases and removes every understood stretch from the
// title. Ranges index the title exactly as given.
class EventTitleParser {
public:
    EventTitleParser() = delete;

    // The parse on a worker thread; resumes the caller on the main thread. Never fails.
    static QCoro::Task<EventTitleParseResult> parse(QString title, platform::Calendar calendar,
                                                    platform::Date referenceDate,
                                                    EventTitleParserLanguage language);

    // The same parse on the calling thread, from any thread.
    static EventTitleParseResult parseSynchronously(const QString& title,
                                                    const platform::Calendar& calendar,
                                                    platform::Date referenceDate,
                                                    EventTitleParserLanguage language);
    // With a given reader; none reads only the "/calendar" tokens.
    static EventTitleParseResult parseSynchronously(const QString& title,
                                                    const platform::Calendar& calendar,
                                                    platform::Date referenceDate,
                                                    const EventTitleParsing* reader);
};

} // namespace orvo::core
