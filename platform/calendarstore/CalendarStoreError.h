#pragma once

#include "platform/foundation/Error.h"

#include <QString>

namespace orvo::platform::calendarstore {

// A refusal or failure of the calendar store, with a message for the user.
class CalendarStoreError : public Error {
public:
    enum class Kind {
        accessDenied,     // the user has not granted access to this kind of item
        notFound,         // no such calendar, item or occurrence
        invalidId,        // an id that does not name a place inside the store
        readOnly,         // the calendar does not accept changes
        changedOnDisk,    // another program changed the file since it was read
        unsafeToRewrite,  // the file holds content that rewriting would lose
        invalidItem,      // the value cannot be saved as it stands
        unsupported,      // a change the store cannot make
        fileSystem,       // reading, writing or removing a file failed
    };

    CalendarStoreError(Kind kind, const QString& detail);
    // A detail that is a word of the message's language: the language is chosen once, for
    // the sentence and its detail together.
    CalendarStoreError(Kind kind, const QString& portugueseDetail, const QString& englishDetail);

    Kind kind() const { return kind_; }
    // Portuguese when the user's first preferred language is, English otherwise: the rule
    // every text of the system follows.
    static QString localized(const QString& portuguese, const QString& english);

    const QString& detail() const { return detail_; }
    // What the logs say: logs are read in English, whatever the user's language.
    const QString& logMessage() const { return englishMessage_; }

private:
    Kind kind_;
    QString detail_;
    QString englishMessage_;
};

} // namespace orvo::platform::calendarstore
