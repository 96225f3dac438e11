#pragma once

#include "RoridoDizi/Events/EventModel.h"

#include <QString>
#include <QStringList>

namespace orvo::app {

// An event's searchable texts, folded once: the fields a search term is looked for in, without
// case and diacritics, and its tags without case.
struct EventSearchKeys {
    QStringList fields; // title, location, link, notes, participants' names; absent ones skipped
    QStringList tags;

    static EventSearchKeys of(const core::EventModel& event);
};

// A typed search, trimmed, split into "#tag" words and the rest, and folded like the keys.
class EventSearch {
public:
    // Typed text beyond this many characters is ignored: nobody searches with more, and a
    // pasted page would otherwise be folded and compared against every event.
    static constexpr int maximumLength = 256;

    explicit EventSearch(const QString& text);

    // Spaces and line breaks only: no search at all.
    bool isBlank() const { return blank_; }
    // Every tag is one of the event's tags and the term occurs in one of its fields.
    bool matches(const EventSearchKeys& keys) const;

    friend bool operator==(const EventSearch&, const EventSearch&) = default;

private:
    bool blank_ = true;
    QStringList tags_;
    QString term_;
};

} // namespace orvo::app
