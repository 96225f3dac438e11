#include "RoridoDizi/QuickEntry/UniversalEventTitleParser.h"

#include "platform/datadetector/DateDetector.h"
#include "platform/datadetector/WordBreaks.h"
#include "platform/foundation/CharacterSet.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::TextRange;
using platform::datadetector::DateMatch;
using platform::datadetector::DateMatchKind;

namespace {

// The title with the excluded stretches taken out, and the way back from its positions to
// the title's.
class ReducedText {
public:
    ReducedText(const QString& title, std::span<const TextRange> excluding) {
        std::vector<TextRange> removed;
        for (const TextRange& range : excluding) {
            if (range.isFound() && range.location >= 0 && range.length >= 0 &&
                range.end() <= title.size())
                removed.push_back(range);
        }
        std::sort(removed.begin(), removed.end(),
                  [](TextRange a, TextRange b) { return a.location < b.location; });
        qsizetype kept = 0;
        for (const TextRange& range : removed) {
            keep(title, kept, range.location);
            kept = std::max(kept, range.end());
        }
        keep(title, kept, title.size());
    }

    const QString& text() const { return text_; }

    // The stretch of the title that a stretch of the reduced text came from; none when it
    // would run across a removed stretch.
    std::optional<TextRange> titleRange(TextRange range) const {
        if (range.length <= 0)
            return std::nullopt;
        for (const Piece& piece : pieces_) {
            if (range.location >= piece.reducedStart &&
                range.end() <= piece.reducedStart + piece.length)
                return TextRange{piece.titleStart + range.location - piece.reducedStart,
                                 range.length};
        }
        return std::nullopt;
    }

private:
    struct Piece {
        qsizetype titleStart;
        qsizetype reducedStart;
        qsizetype length;
    };

    void keep(const QString& title, qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        pieces_.push_back({from, text_.size(), to - from});
        text_ += QStringView(title).sliced(from, to - from);
    }

    QString text_;
    std::vector<Piece> pieces_;
};

bool hasDecimalDigit(QStringView word) {
    for (qsizetype index = 0; index < word.size();) {
        const auto step = platform::codePointAt(word, index);
        if (QChar::isDigit(step.codePoint))
            return true;
        index += step.length;
    }
    return false;
}

TextRange unionOf(TextRange a, TextRange b) {
    const qsizetype start = std::min(a.location, b.location);
    return {start, std::max(a.end(), b.end()) - start};
}

// Adds the info with its range; an equal info already listed takes the range into its own
// and moves to the end, so that no two items of a list mean the same.
template <typename Info>
void insert(const Info& info, TextRange range,
            std::vector<EventTitleInstructions::Item<Info>>& items) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const auto& item) { return item.info == info; });
    if (found != items.end()) {
        range = unionOf(found->range, range);
        items.erase(found);
    }
    items.push_back({range, info});
}

EventTitleTime clockTimeOf(Date date, const Calendar& calendar) {
    const auto parts =
        calendar.components({CalendarComponent::hour, CalendarComponent::minute}, date);
    return {parts.hour.value_or(0), parts.minute.value_or(0)};
}

// The day a detection names, as the front and resolver read days: whole days from the
// reference day and its weekday. The time only when the text wrote one: a day alone keeps
// the event's time open, as in every other language.
EventTitleDateMatch dateInfoOf(const DateMatch& match, const Calendar& calendar,
                               Date referenceDate) {
    const Date start = *match.date;
    EventTitleDateMatch info;
    info.dayOffset =
        calendar
            .dateComponents({CalendarComponent::day}, calendar.startOfDay(referenceDate),
                            calendar.startOfDay(start))
            .day.value_or(0);
    if (match.hasTime)
        info.time = clockTimeOf(start, calendar);
    const auto occurrence = *info.dayOffset >= 7 ? EventTitleWeekdayOccurrence::following
                                                 : EventTitleWeekdayOccurrence::nearest;
    info.weekday =
        EventTitleWeekday{calendar.component(CalendarComponent::weekday, start), occurrence};
    return info;
}

// The end of a time with a length, as a clock time: the length laid from the start's time
// on the reference day.
std::optional<EventTitleTime> endTimeOf(EventTitleTime start, double duration,
                                        const Calendar& calendar, Date referenceDate) {
    if (!(duration > 0) || !std::isfinite(duration))
        return std::nullopt;
    const auto startOnReferenceDay = calendar.dateBySettingTime(
        start.hour, start.minute, 0, referenceDate, platform::MatchingPolicy::nextTime,
        platform::RepeatedTimePolicy::first);
    if (!startOnReferenceDay)
        return std::nullopt;
    const Date end = startOnReferenceDay->addingSeconds(std::trunc(duration));
    if (end > Date::distantFuture())
        return std::nullopt;
    return clockTimeOf(end, calendar);
}

} // namespace

const UniversalEventTitleParser& UniversalEventTitleParser::shared() {
    static const UniversalEventTitleParser parser(platform::datadetector::DateDetector::shared());
    return parser;
}

EventTitleInstructions
UniversalEventTitleParser::instructions(const QString& title, const Calendar& calendar,
                                        Date referenceDate, std::span<const TextRange> excluding,
                                        std::optional<TextRange> /*firstWordRange*/) const {
    const ReducedText reduced(title, excluding);
    const QString& text = reduced.text();
    EventTitleInstructions result;
    for (const DateMatch& match : detector_.matches(text, referenceDate, calendar)) {
        const TextRange phraseRange = match.range;
        if (!match.date || phraseRange.location < 0 || phraseRange.length <= 0 ||
            phraseRange.end() > text.size())
            continue;
        const QString phrase = text.sliced(phraseRange.location, phraseRange.length);
        const EventTitleDateMatch dateInfo = dateInfoOf(match, calendar, referenceDate);
        std::optional<EventTitleTimeMatch> timeInfo;
        if (match.hasTime) {
            const EventTitleTime start = clockTimeOf(*match.date, calendar);
            timeInfo = EventTitleTimeMatch{
                start, endTimeOf(start, match.duration, calendar, referenceDate)};
        }

        const bool isClockTimeAlone =
            match.kind == DateMatchKind::time ||
            (match.kind == DateMatchKind::range && match.hasTime && !match.hasDay);
        std::optional<TextRange> phraseWords;
        bool hasDateWord = false;
        for (const TextRange& word : platform::datadetector::wordRanges(phrase)) {
            const auto range =
                reduced.titleRange({phraseRange.location + word.location, word.length});
            if (!range)
                continue;
            phraseWords = phraseWords ? unionOf(*phraseWords, *range) : *range;
            if (match.allDay)
                result.allDayRanges.push_back(*range);
            // Digits carry the clock time only in a phrase that wrote one: "16/12" alone is
            // a day. A clock time alone names no day, so its lead words ("at 1pm", "a las 14",
            // "from 1 to 2pm") belong to the time: as a date they would pin the event to
            // today over a day named later in the title.
            if (timeInfo && (isClockTimeAlone || hasDecimalDigit(QStringView(phrase).sliced(
                                                     word.location, word.length)))) {
                insert(*timeInfo, *range, result.times);
            } else {
                insert(dateInfo, *range, result.dates);
                hasDateWord = true;
            }
        }
        // A day written in digits alone ("16/12 15:00") still names the day.
        if (phraseWords && !hasDateWord && !isClockTimeAlone)
            insert(dateInfo, *phraseWords, result.dates);
    }
    return result;
}

} // namespace orvo::core
