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
    // Names what is missing in each language ("o evento", "the event"), so that the
    // message is one sentence in one language whichever is chosen.
    static CalendarSourceError notFound(const QString& portuguese, const QString& english) {
        return {Kind::notFound, portuguese, english};
    }
    static CalendarSourceError readOnly(const QString& calendarTitle) {
        return {Kind::readOnly, calendarTitle};
    }

    Kind kind() const { return kind_; }
    // The payload in the language of the message.
    const QString& payload() const { return payload_; }
    // The message in Portuguese or English, chosen when the error was made.
    const QString& errorDescription() const { return message(); }

    friend bool operator==(const CalendarSourceError& a, const CalendarSourceError& b) {
        return a.kind_ == b.kind_ && a.portuguese_ == b.portuguese_ && a.english_ == b.english_;
    }

private:
    CalendarSourceError(Kind kind, const QString& payload)
        : CalendarSourceError(kind, payload, payload) {}
    CalendarSourceError(Kind kind, const QString& portuguese, const QString& english);
    CalendarSourceError(Kind kind, const QString& portuguese, const QString& english,
                        bool inPortuguese);
    Kind kind_;
    QString portuguese_;
    QString english_;
    QString payload_;
};

} // namespace orvo::core
