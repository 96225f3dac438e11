#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace orvo::core {

// What the sources and the agenda store throw when an item is missing, a calendar refuses
// changes, or the account cannot do something. The payload is put into the message as given.
class CalendarSourceError : public Error {
public:
    enum class Kind { unsupported, notFound, readOnly };

    // `what` names what the account cannot do ("responder convites").
    static CalendarSourceError unsupported(const QString& what) {
        return {Kind::unsupported, what};
    }
    // `what` names what is missing ("o evento").
    static CalendarSourceError notFound(const QString& what) { return {Kind::notFound, what}; }
    static CalendarSourceError readOnly(const QString& calendarTitle) {
        return {Kind::readOnly, calendarTitle};
    }

    Kind kind() const { return kind_; }
    const QString& payload() const { return payload_; }
    // The message in Portuguese or English, chosen when the error was made.
    const QString& errorDescription() const { return message(); }

    friend bool operator==(const CalendarSourceError& a, const CalendarSourceError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    CalendarSourceError(Kind kind, const QString& payload);
    Kind kind_;
    QString payload_;
};

} // namespace orvo::core
