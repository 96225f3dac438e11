#pragma once

#include "Tivani/Settings/CalendarSection.h"

#include "RoridoDizi/Calendars/CalendarModel.h"
#include "platform/foundation/Locale.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::app {

// A text as the matcher compares it: folded without case and accents, lower-cased, trimmed,
// one entry per character as the user sees it (a grapheme cluster).
using MatchText = std::vector<std::uint32_t>;

MatchText matchText(const QString& text, const platform::Locale& locale);

// Single-character insertions, deletions and substitutions from one text to the other.
int editDistance(const MatchText& a, const MatchText& b);
int editDistance(const QString& a, const QString& b);

// How well a typed calendar name fits a calendar title, lower is better: 0 for the same
// name, 10 plus the position for a name that contains it, 100 plus the edit distance for a
// near miss of at most a third of the query's length (queries of three characters or more);
// none for no match.
std::optional<int> fuzzyScore(const QString& query, const QString& candidate,
                              const platform::Locale& locale = platform::Locale::current());

// The calendars a "/name" in an editor title may pick, with their titles folded once.
class CalendarMatcher {
public:
    CalendarMatcher() = default;
    CalendarMatcher(const std::vector<CalendarSection>& sections, platform::Locale locale);

    // The best-scoring calendar; equal scores go to the title that sorts first, equal titles
    // to the earlier calendar. None for an empty query or when nothing scores.
    std::optional<core::CalendarModel> find(const QString& query) const;

private:
    struct Candidate {
        core::CalendarModel calendar;
        MatchText title;
        std::vector<MatchText> words;
    };

    std::optional<int> score(const MatchText& query, const Candidate& candidate) const;

    std::vector<Candidate> candidates_;
    platform::Locale locale_;
};

} // namespace orvo::app
