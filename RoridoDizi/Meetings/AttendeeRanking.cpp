/*
 * Scores attendees against a typed query and merges them into a short, deduplicated list. Both
 * sides are folded and split into grapheme clusters first, and every comparison then works on
 * those lists. One scoring function serves two routes: one walks several raw lists and prepares
 * each attendee as it goes, the other searches a list prepared beforehand. Both collect small
 * score-and-position records, sort them by score with earlier positions first among equals, and
 * copy out the leading attendees.
 */
#include "RoridoDizi/Meetings/AttendeeRanking.h"

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/GraphemeClusters.h"
#include "platform/foundation/TextFolding.h"
#include "platform/foundation/TextTrimming.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace orvo::core {

namespace {

// Comparisons go by whole user-perceived characters, so a query never matches half of one.
using Characters = QStringList;

// The size test must come first: std::equal reads as many items from the text as the prefix has
// and would run past the end of a shorter one.
bool beginsWith(const Characters& text, const Characters& prefix) {
    return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin());
}

bool contains(const Characters& text, const Characters& part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end()) != text.end();
}

bool isWordCharacter(const QString& character) {
    if (character.isEmpty())
        return false;
    // The first code point decides for the whole cluster, so a letter followed by combining marks
    // still counts as a letter.
    const char32_t codePoint = platform::codePointAt(character, 0).codePoint;
    return QChar::isLetter(codePoint) || QChar::isNumber(codePoint);
}

// Maximal runs of letters and numbers.
std::vector<Characters> words(const Characters& text) {
    // "ana-maria 2" gives the three words "ana", "maria" and "2"; separators are dropped, and a
    // run of several makes no empty word.
    std::vector<Characters> found;
    Characters current;
    for (const QString& character : text) {
        if (isWordCharacter(character)) {
            current.append(character);
        } else if (!current.isEmpty()) {
            found.push_back(current);
            current.clear();
        }
    }
    // A word at the very end has no separator after it to close it.
    if (!current.isEmpty())
        found.push_back(current);
    return found;
}

bool someWordBeginsWith(const std::vector<Characters>& all, const Characters& prefix) {
    return std::any_of(all.begin(), all.end(),
                       [&](const Characters& word) { return beginsWith(word, prefix); });
}

// Expects the query folded in the same way as the prepared texts, and `qText` to be that query
// joined again. The tests run from the best rank to the worst and the first hit decides, so their
// order is the ranking.
std::optional<int> scorePrepared(const AttendeeRanking::Prepared& p, const Characters& q,
                                 const QString& qText) {
    // Whole characters that match are also code units that match: most people of a long
    // list are ruled out here, without comparing character by character.
    if (q.isEmpty() || !p.foldedText.contains(qText))
        return std::nullopt;
    if (beginsWith(p.name, q))
        return 0;
    // For the name "ana silva" the query "sil" misses the start of the name but begins its second
    // word, giving 1; "ilv" falls through to the containment test and gives 3.
    if (someWordBeginsWith(p.nameWords, q) || beginsWith(p.email, q))
        return 1;
    if (someWordBeginsWith(p.emailWords, q))
        return 2;
    if (contains(p.name, q) || contains(p.email, q))
        return 3;
    return std::nullopt;
}

Characters foldedQuery(const QString& query) {
    return platform::graphemeClusters(AttendeeRanking::fold(query));
}

// A scored attendee, by its place among the accepted ones; sorting these small records
// leaves the attendees themselves where they are.
struct Candidate {
    // Lower is better, from 0 to 3.
    int score;
    // Also settles ties: the smaller position comes first.
    std::size_t order;
};

} // namespace

QString AttendeeRanking::fold(const QString& text) {
    return platform::trimming(
        platform::folding(text, {.caseInsensitive = true, .diacriticInsensitive = true}),
        platform::CharacterSet::whitespaces());
}

// Words are cut from the folded texts, so they compare directly with a folded query. A missing
// name becomes an empty list that matches no query. The attendee is moved only at the end, because
// the lines before still read its fields.
AttendeeRanking::Prepared AttendeeRanking::prepare(MeetingAttendee attendee) {
    Prepared prepared;
    prepared.name = platform::graphemeClusters(fold(attendee.name.value_or(QString())));
    prepared.email = platform::graphemeClusters(fold(attendee.email));
    prepared.nameWords = words(prepared.name);
    prepared.emailWords = words(prepared.email);
    // The line break keeps the end of the name and the start of the address from forming a match
    // together.
    prepared.foldedText = prepared.name.join(QString()) + u'\n' + prepared.email.join(QString());
    prepared.attendee = std::move(attendee);
    return prepared;
}

std::optional<int> AttendeeRanking::score(const MeetingAttendee& attendee, const QString& query) {
    const Characters q = foldedQuery(query);
    if (q.isEmpty())
        return std::nullopt;
    return scorePrepared(prepare(attendee), q, q.join(QString()));
}

std::vector<AttendeeRanking::Prepared>
AttendeeRanking::prepareList(std::vector<MeetingAttendee> list) {
    std::vector<Prepared> prepared;
    prepared.reserve(list.size());
    QSet<QString> seen;
    for (MeetingAttendee& attendee : list) {
        // The key is only lower-cased, not folded, so addresses that differ in a diacritic stay
        // separate. It is taken before the attendee is moved away.
        const QString key = attendee.email.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        prepared.push_back(prepare(std::move(attendee)));
    }
    return prepared;
}

std::vector<MeetingAttendee> AttendeeRanking::merge(std::span<const Prepared> list,
                                                    const QString& query, int maxCount) {
    const Characters q = foldedQuery(query);
    const QString qText = q.join(QString());
    std::vector<Candidate> candidates;
    int best = 0;
    // With a `maxCount` of 2 and scores 1, 0, 3, 0, 0 the loop ends after the fourth entry: two
    // zeros already fill the result. A `maxCount` of zero or less never enters it.
    for (std::size_t i = 0; i < list.size() && best < maxCount; ++i) {
        if (const auto value = scorePrepared(list[i], q, qText)) {
            candidates.push_back({*value, i});
            // Nothing later can come before this many that begin with the query.
            best += *value == 0 ? 1 : 0;
        }
    }
    // Stability matters here, since the comparison looks at the score alone: equal scores keep the
    // order of the list.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    std::vector<MeetingAttendee> found;
    for (const Candidate& candidate : candidates) {
        if (static_cast<int>(found.size()) >= maxCount)
            break;
        found.push_back(list[candidate.order].attendee);
    }
    return found;
}

std::vector<MeetingAttendee>
AttendeeRanking::merge(std::span<const std::vector<MeetingAttendee>> lists, const QString& query,
                       int maxCount) {
    // These point into the caller's lists, which stay unchanged during the call, so only the
    // attendees finally chosen are copied.
    std::vector<const MeetingAttendee*> accepted;
    std::vector<Candidate> candidates;
    QSet<QString> seen;
    for (const auto& list : lists) {
        for (const MeetingAttendee& attendee : list) {
            const QString address = attendee.email.toLower();
            if (seen.contains(address))
                continue;
            // An address counts as seen even when it does not match: a later copy of it from
            // another source is not offered instead.
            seen.insert(address);
            if (const auto value = score(attendee, query)) {
                // The position is read before the attendee is appended, so it is exactly the index
                // that the next line fills.
                candidates.push_back({*value, accepted.size()});
                accepted.push_back(&attendee);
            }
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         return a.score < b.score || (a.score == b.score && a.order < b.order);
                     });
    std::vector<MeetingAttendee> best;
    for (const Candidate& candidate : candidates) {
        if (static_cast<int>(best.size()) >= maxCount)
            break;
        best.push_back(*accepted[candidate.order]);
    }
    return best;
}

} // namespace orvo::core
