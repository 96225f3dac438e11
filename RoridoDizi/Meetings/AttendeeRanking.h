#pragma once

#include "RoridoDizi/Meetings/MeetingAttendee.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace orvo::core {

// Merges invitee suggestions from several sources into one short list for a typed query:
// a name or address that begins with the query ranks before one that only contains it,
// and the earlier source wins ties. Each address is taken once, from its first source.
class AttendeeRanking {
public:
    AttendeeRanking() = delete;

    // The length of a merged list.
    static constexpr int limit = 8;

    // At most `maxCount` attendees, best first. An empty query matches nobody.
    static std::vector<MeetingAttendee> merge(std::span<const std::vector<MeetingAttendee>> lists,
                                              const QString& query, int maxCount);

    // 0 (best) to 3, or none when the attendee does not match: the name begins with the
    // query (0); a word of the name, or the address, does (1); a word of the address does
    // (2); the name or the address contains it (3).
    static std::optional<int> score(const MeetingAttendee& attendee, const QString& query);

    // An attendee with its texts folded and split once, for a list that is searched again
    // and again (an address book): searching it then costs only the comparisons.
    struct Prepared {
        MeetingAttendee attendee;
        QStringList name; // folded, by user-perceived character
        QStringList email;
        std::vector<QStringList> nameWords;
        std::vector<QStringList> emailWords;
        QString foldedText; // name and address folded, for a quick first look
    };
    static Prepared prepare(MeetingAttendee attendee);
    // The list prepared, each address once (its first occurrence, as `merge` would take it).
    static std::vector<Prepared> prepareList(std::vector<MeetingAttendee> list);

    // As `merge` of the one list that `prepareList` made.
    static std::vector<MeetingAttendee> merge(std::span<const Prepared> list, const QString& query,
                                              int maxCount);

    // Case and diacritics folded without regard to locale, blanks and tabs trimmed: "Zé" and
    // "ze" fold alike.
    static QString fold(const QString& text);
};

} // namespace orvo::core
