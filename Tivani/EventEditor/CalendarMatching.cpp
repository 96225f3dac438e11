/*
 * Finds the calendar whose title best fits a typed name. Titles and queries go through the same
 * folding into one key per visible character, and are then scored by equality, containment or edit
 * distance. The matcher folds its titles once at construction, so a search folds only the query
 * and walks the candidates for the lowest score.
 */
#include "Tivani/EventEditor/CalendarMatching.h"

#include "platform/foundation/Collation.h"
#include "platform/foundation/TextFolding.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstdlib>

namespace orvo::app {

namespace {

// A character of one UTF-16 unit stands for itself; a longer cluster for its hash, marked by
// the high bit so that it never equals a single unit.
std::uint32_t characterKey(QStringView cluster) {
    if (cluster.size() == 1)
        return cluster.front().unicode();
    return static_cast<std::uint32_t>(qHash(cluster)) | 0x80000000u;
}

MatchText characters(const QString& text) {
    MatchText keys;
    keys.reserve(static_cast<std::size_t>(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // Each boundary closes the cluster begun at the previous one; -1 means the text is used up. A
    // letter followed by an emoji of two UTF-16 units gives two keys, the second one hashed.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        keys.push_back(characterKey(QStringView(text).mid(start, end - start)));
        start = end;
    }
    return keys;
}

std::vector<MatchText> words(const MatchText& text) {
    std::vector<MatchText> pieces;
    auto begin = text.begin();
    while (begin != text.end()) {
        const auto end = std::find(begin, text.end(), std::uint32_t(u' '));
        // Runs of spaces give no empty words. Stepping past the space only when one was found
        // keeps the iterator from passing the end.
        if (end != begin)
            pieces.emplace_back(begin, end);
        begin = end == text.end() ? end : end + 1;
    }
    return pieces;
}

std::size_t lengthGap(const MatchText& a, const MatchText& b) {
    // The sizes are unsigned, so the smaller is taken from the larger to avoid wrapping around.
    return a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
}

// 0, 10 + position, 100 + distance, or none; `candidateWords` are the candidate's pieces.
std::optional<int> scoreFolded(const MatchText& query, const MatchText& candidate,
                               const std::vector<MatchText>& candidateWords) {
    // An empty query would otherwise be found at position 0 of every longer title and score 10.
    if (query.empty())
        return std::nullopt;
    if (query == candidate)
        return 0;
    // The first occurrence counts: "work" in "my work" starts at 3 and scores 13.
    const auto found = std::search(candidate.begin(), candidate.end(), query.begin(), query.end());
    if (found != candidate.end())
        return 10 + static_cast<int>(found - candidate.begin());
    if (query.size() < 3)
        return std::nullopt;
    // An edit distance is never below the difference of the lengths: texts whose lengths
    // differ by more than the allowance cannot match and are not measured.
    const std::size_t allowed = query.size() / 3;
    std::optional<int> best;
    const auto consider = [&](const MatchText& text) {
        if (lengthGap(query, text) > allowed)
            return;
        const int distance = editDistance(query, text);
        if (!best || distance < *best)
            best = distance;
    };
    // The whole title and each word compete, so a typo in one word of a long title still matches:
    // "perzonal" allows 2 edits, skips "personal stuff" for its length, and reaches "personal" at
    // distance 1, scoring 101.
    consider(candidate);
    for (const MatchText& word : candidateWords)
        consider(word);
    // The length test only rules texts out, so the measured distance must still be held to the
    // allowance.
    if (best && static_cast<std::size_t>(*best) <= allowed)
        return 100 + *best;
    return std::nullopt;
}

} // namespace

MatchText matchText(const QString& text, const platform::Locale& locale) {
    const QString folded =
        platform::folding(text, {.caseInsensitive = true, .diacriticInsensitive = true}, locale)
            .toLower()
            .trimmed();
    return characters(folded);
}

int editDistance(const MatchText& a, const MatchText& b) {
    // Only two rows of the distance table are kept: the finished row for the prefix of `a` so far,
    // and the one being filled.
    std::vector<int> previous(b.size() + 1);
    std::vector<int> current(b.size() + 1);
    // Turning an empty prefix into j characters takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (std::size_t i = 0; i < a.size(); ++i) {
        current[0] = static_cast<int>(i + 1);
        for (std::size_t j = 0; j < b.size(); ++j) {
            const int cost = a[i] == b[j] ? 0 : 1;
            // The three ways to reach this cell are dropping a character of `a`, inserting one of
            // `b`, or pairing the two, which is free when they are equal.
            current[j + 1] = std::min({previous[j + 1] + 1, current[j] + 1, previous[j] + cost});
        }
        std::swap(previous, current);
    }
    // The swap leaves the last finished row here. With an empty `a` it is still the starting row,
    // so the result is the length of `b`.
    return previous.back();
}

int editDistance(const QString& a, const QString& b) {
    // No folding happens here, so a difference in case counts as an edit.
    return editDistance(characters(a), characters(b));
}

std::optional<int> fuzzyScore(const QString& query, const QString& candidate,
                              const platform::Locale& locale) {
    const MatchText folded = matchText(candidate, locale);
    return scoreFolded(matchText(query, locale), folded, words(folded));
}

CalendarMatcher::CalendarMatcher(const std::vector<CalendarSection>& sections,
                                 platform::Locale locale)
    : locale_(std::move(locale)) {
    for (const CalendarSection& section : sections) {
        for (const core::CalendarModel& calendar : section.calendars) {
            MatchText title = matchText(calendar.title, locale_);
            // The words must be taken before the title is moved into the candidate on the next
            // line.
            std::vector<MatchText> pieces = words(title);
            candidates_.push_back({calendar, std::move(title), std::move(pieces)});
        }
    }
}

std::optional<int> CalendarMatcher::score(const MatchText& query, const Candidate& candidate) const {
    return scoreFolded(query, candidate.title, candidate.words);
}

std::optional<core::CalendarModel> CalendarMatcher::find(const QString& query) const {
    const MatchText folded = matchText(query, locale_);
    const Candidate* best = nullptr;
    int bestScore = 0;
    for (const Candidate& candidate : candidates_) {
        const std::optional<int> scored = score(folded, candidate);
        if (!scored)
            continue;
        // A candidate equal in both score and title does not replace the best one, which leaves
        // the earlier calendar in place.
        const bool better =
            !best || *scored < bestScore ||
            (*scored == bestScore &&
             platform::localizedCompare(candidate.calendar.title, best->calendar.title, locale_,
                                        {.caseInsensitive = true}) < 0);
        if (better) {
            best = &candidate;
            bestScore = *scored;
        }
    }
    if (!best)
        return std::nullopt;
    return best->calendar;
}

} // namespace orvo::app
