/*
 * Reads one Graph event straight from JSON bytes through a PlainJsonReader, without building a
 * QJsonObject, and gives up on input that does not fit. The caller passes each key of the event
 * object to readMember, which finds the member and reads its value into event_; finish then checks
 * that the id and both times arrived and hands the event over. Failure lives in the reader, not in
 * return values: helpers call giveUp or let a read fail, and many results are dropped because
 * failed() tells the outcome later. seen_ records which members have come.
 */
#include "RoridoDizi/Microsoft/Graph/GraphEventPlainReader.h"

namespace orvo::core {

using platform::PlainJsonReader;

namespace {

// Each value is also the member's bit position in a 32-bit mask. The members take 0 to 24, which
// leaves room for seven more. A new one also needs a line in memberOf and a case in readMember.
enum class Member : unsigned {
    id,
    iCalUId,
    subject,
    bodyPreview,
    body,
    start,
    end,
    isAllDay,
    isCancelled,
    isOrganizer,
    location,
    webLink,
    isOnlineMeeting,
    onlineMeeting,
    onlineMeetingUrl,
    attendees,
    organizer,
    responseStatus,
    type,
    seriesMasterId,
    importance,
    showAs,
    categories,
    isReminderOn,
    reminderMinutesBeforeStart,
    // Stays last and gets no bit, as readMember returns before marking it.
    unknown,
};

// The member must be below 32, or the shift is undefined. For example, start is 5 and gives 0x20.
std::uint32_t bit(unsigned member) {
    return std::uint32_t{1} << member;
}

// Keys are compared by length first: an event has some twenty members, and each object
// of a page is read key by key.
Member memberOf(QByteArrayView key) {
    const auto is = [&](const char* name) { return key == QByteArrayView(name); };
    // A name must stand under its exact length in bytes or it can never match: "webLink" belongs
    // to 7. The comparison is case-sensitive, and a key of any other length is unknown without
    // comparing text.
    switch (key.size()) {
    case 2:
        return is("id") ? Member::id : Member::unknown;
    case 3:
        return is("end") ? Member::end : Member::unknown;
    case 4:
        return is("body") ? Member::body : is("type") ? Member::type : Member::unknown;
    case 5:
        return is("start") ? Member::start : Member::unknown;
    case 6:
        return is("showAs") ? Member::showAs : Member::unknown;
    case 7:
        return is("subject")   ? Member::subject
               : is("iCalUId") ? Member::iCalUId
               : is("webLink") ? Member::webLink
                               : Member::unknown;
    case 8:
        return is("isAllDay")   ? Member::isAllDay
               : is("location") ? Member::location
                                : Member::unknown;
    case 9:
        return is("attendees")   ? Member::attendees
               : is("organizer") ? Member::organizer
                                 : Member::unknown;
    case 10:
        return is("categories")   ? Member::categories
               : is("importance") ? Member::importance
                                  : Member::unknown;
    case 11:
        return is("bodyPreview")   ? Member::bodyPreview
               : is("isCancelled") ? Member::isCancelled
               : is("isOrganizer") ? Member::isOrganizer
                                   : Member::unknown;
    case 12:
        return is("isReminderOn") ? Member::isReminderOn : Member::unknown;
    case 13:
        return is("onlineMeeting") ? Member::onlineMeeting : Member::unknown;
    case 14:
        return is("responseStatus")   ? Member::responseStatus
               : is("seriesMasterId") ? Member::seriesMasterId
                                      : Member::unknown;
    case 15:
        return is("isOnlineMeeting") ? Member::isOnlineMeeting : Member::unknown;
    case 16:
        return is("onlineMeetingUrl") ? Member::onlineMeetingUrl : Member::unknown;
    case 26:
        return is("reminderMinutesBeforeStart") ? Member::reminderMinutesBeforeStart
                                                : Member::unknown;
    default:
        return Member::unknown;
    }
}

// Optional members: null reads as absent; any other type than the member's gives up.
bool readOptional(PlainJsonReader& reader, std::optional<QString>& into) {
    // The null test comes first: it takes the null if there is one and otherwise leaves the value
    // for the typed read below.
    if (reader.readNull()) {
        into.reset();
        return true;
    }
    QString text;
    if (!reader.readString(text))
        return false;
    // The target changes only after a full read, so a failed one leaves it as it was.
    into = std::move(text);
    return true;
}

bool readOptional(PlainJsonReader& reader, std::optional<bool>& into) {
    if (reader.readNull()) {
        into.reset();
        return true;
    }
    bool flag = false;
    if (!reader.readBool(flag))
        return false;
    into = flag;
    return true;
}

bool readOptional(PlainJsonReader& reader, std::optional<qint64>& into) {
    if (reader.readNull()) {
        into.reset();
        return true;
    }
    qint64 number = 0;
    if (!reader.readInteger(number))
        return false;
    into = number;
    return true;
}

// The members of an object, each once; keys `read` does not take are skipped.
template <typename Read> bool readObject(PlainJsonReader& reader, Read read) {
    // `read` gets each key and either reads the value and returns a small number for the member,
    // or returns a negative one with the value untouched. Mixing these up would put the reader out
    // of step with the text.
    if (!reader.beginObject())
        return false;
    std::uint32_t seen = 0;
    QByteArrayView key;
    while (reader.nextMember(key)) {
        const int member = read(key);
        if (member < 0) {
            reader.skipValue();
            continue;
        }
        // The repeat is noticed after its value was read, so the second has already replaced the
        // first. In {"name":"a","name":"b"} the second 0 finds bit 0 set and the whole read is
        // given up.
        if (seen & bit(static_cast<unsigned>(member)))
            reader.giveUp();
        seen |= bit(static_cast<unsigned>(member));
    }
    // The loop's end does not tell a closed object from a broken one, so the reader's state
    // decides. This is also where failures that `read` ignored come to light.
    return !reader.failed();
}

// An optional record: null reads as absent, an object through `read`, anything else gives up.
template <typename Record, typename Read>
bool readOptionalRecord(PlainJsonReader& reader, std::optional<Record>& into, Read read) {
    if (reader.readNull()) {
        into.reset();
        return true;
    }
    // Filled on the side and moved over only on success, so a half-read record never reaches
    // `into`.
    Record record{};
    if (!read(reader, record))
        return false;
    into = std::move(record);
    return true;
}

// The 0 and 1 returned here are only bit numbers for readObject's repeat check. They must differ
// within one object and have nothing to do with Member.
bool readEmailAddress(PlainJsonReader& reader, GraphEmailAddress& address) {
    return readObject(reader, [&](QByteArrayView key) {
        if (key == QByteArrayView("name")) {
            readOptional(reader, address.name);
            return 0;
        }
        if (key == QByteArrayView("address")) {
            readOptional(reader, address.address);
            return 1;
        }
        return -1;
    });
}

// After an object with a required member: gives up when the member was not there.
bool requirePresent(bool present, PlainJsonReader& reader) {
    if (!present)
        reader.giveUp();
    return !reader.failed();
}

bool readRecipient(PlainJsonReader& reader, GraphRecipient& recipient) {
    // readObject does not report which members came, so the required one is tracked here and
    // checked after the object ends.
    bool sawAddress = false;
    const bool read = readObject(reader, [&](QByteArrayView key) {
        if (key != QByteArrayView("emailAddress"))
            return -1;
        sawAddress = true;
        readEmailAddress(reader, recipient.emailAddress);
        return 0;
    });
    return read && requirePresent(sawAddress, reader);
}

bool readResponseStatus(PlainJsonReader& reader, GraphResponseStatus& status) {
    return readObject(reader, [&](QByteArrayView key) {
        if (key != QByteArrayView("response"))
            return -1;
        readOptional(reader, status.response);
        return 0;
    });
}

bool readAttendee(PlainJsonReader& reader, GraphAttendee& attendee) {
    bool sawAddress = false;
    const bool read = readObject(reader, [&](QByteArrayView key) {
        if (key == QByteArrayView("emailAddress")) {
            sawAddress = true;
            readEmailAddress(reader, attendee.emailAddress);
            return 0;
        }
        if (key == QByteArrayView("status")) {
            // A null status is allowed and reads as absent, unlike the address above, which has to
            // be an object.
            readOptionalRecord(reader, attendee.status, readResponseStatus);
            return 1;
        }
        if (key == QByteArrayView("type")) {
            readOptional(reader, attendee.type);
            return 2;
        }
        return -1;
    });
    return read && requirePresent(sawAddress, reader);
}

bool readAttendees(PlainJsonReader& reader, std::optional<std::vector<GraphAttendee>>& into) {
    // Null leaves the list absent, while [] gives an empty list; the two compare as different
    // events.
    if (reader.readNull()) {
        into.reset();
        return true;
    }
    if (!reader.beginArray())
        return false;
    std::vector<GraphAttendee> attendees;
    while (reader.nextItem()) {
        GraphAttendee attendee;
        // There is no null test for the items, so a null inside the list fails the read instead of
        // being left out.
        if (!readAttendee(reader, attendee))
            return false;
        attendees.push_back(std::move(attendee));
    }
    into = std::move(attendees);
    // A failure can also end the loop, in which case `into` holds a partial list and the false
    // result tells the caller not to use it.
    return !reader.failed();
}

bool readCategories(PlainJsonReader& reader, std::optional<QStringList>& into) {
    if (reader.readNull()) {
        into.reset();
        return true;
    }
    if (!reader.beginArray())
        return false;
    QStringList categories;
    // Each item must be a string; one that is not fails the whole list, and `into` keeps its
    // former value.
    while (reader.nextItem()) {
        QString category;
        if (!reader.readString(category))
            return false;
        categories.append(std::move(category));
    }
    into = std::move(categories);
    return !reader.failed();
}

bool readDateTimeZone(PlainJsonReader& reader, GraphDateTimeZone& value) {
    // Required, so null is refused as well.
    bool sawDateTime = false;
    // Both texts are needed, as a time without its zone does not name a moment. An object with
    // only "dateTime" is given up after it has been read.
    bool sawTimeZone = false;
    const bool read = readObject(reader, [&](QByteArrayView key) {
        if (key == QByteArrayView("dateTime")) {
            sawDateTime = true;
            reader.readString(value.dateTime);
            return 0;
        }
        if (key == QByteArrayView("timeZone")) {
            sawTimeZone = true;
            reader.readString(value.timeZone);
            return 1;
        }
        return -1;
    });
    return read && requirePresent(sawDateTime && sawTimeZone, reader);
}

// Either field may be absent or null, so {} reads as a body that is present but holds nothing.
bool readBody(PlainJsonReader& reader, GraphItemBody& body) {
    return readObject(reader, [&](QByteArrayView key) {
        if (key == QByteArrayView("contentType")) {
            readOptional(reader, body.contentType);
            return 0;
        }
        if (key == QByteArrayView("content")) {
            readOptional(reader, body.content);
            return 1;
        }
        return -1;
    });
}

// Graph sends more than a name for a place, such as an address; the -1 makes readObject skip those
// values.
bool readLocation(PlainJsonReader& reader, GraphLocation& location) {
    return readObject(reader, [&](QByteArrayView key) {
        if (key != QByteArrayView("displayName"))
            return -1;
        readOptional(reader, location.displayName);
        return 0;
    });
}

// Keeps the link alone, the same choice as GraphOnlineMeetingInfo::fromJson, so both ways of
// reading give equal records.
bool readOnlineMeeting(PlainJsonReader& reader, GraphOnlineMeetingInfo& meeting) {
    return readObject(reader, [&](QByteArrayView key) {
        if (key != QByteArrayView("joinUrl"))
            return -1;
        readOptional(reader, meeting.joinUrl);
        return 0;
    });
}

} // namespace

// Does for the event's own members what readObject does for nested ones, but before the value is
// read. On a repeat the first value stays and the second is left unread, with the reader given up.
bool GraphEventPlainReader::firstTime(unsigned member, PlainJsonReader& reader) {
    if (seen_ & bit(member)) {
        reader.giveUp();
        return false;
    }
    seen_ |= bit(member);
    return true;
}

bool GraphEventPlainReader::readMember(QByteArrayView key, PlainJsonReader& reader) {
    const Member member = memberOf(key);
    // False tells the caller that the key is not an event member and that its value is still
    // waiting to be read or skipped.
    if (member == Member::unknown)
        return false;
    // True although nothing was read: the key is known, and the reader has already given up, so
    // the caller must not try to skip the value.
    if (!firstTime(static_cast<unsigned>(member), reader))
        return true;
    // Every enumerator has a case and there is no default, which lets the compiler warn when a new
    // member is forgotten.
    switch (member) {
    case Member::id: {
        // The id is required, so it is read as a plain string with no null test. It is held in id_
        // until finish, where an empty optional shows that no id was read.
        QString text;
        if (reader.readString(text))
            id_ = std::move(text);
        break;
    }
    case Member::iCalUId:
        readOptional(reader, event_.iCalUId);
        break;
    case Member::subject:
        readOptional(reader, event_.subject);
        break;
    case Member::bodyPreview:
        readOptional(reader, event_.bodyPreview);
        break;
    case Member::body:
        readOptionalRecord(reader, event_.body, readBody);
        break;
    // Start and end are read in place, as they are not optional. Whether they came at all is known
    // only from their bits in seen_, which finish checks.
    case Member::start:
        readDateTimeZone(reader, event_.start);
        break;
    case Member::end:
        readDateTimeZone(reader, event_.end);
        break;
    case Member::isAllDay:
        readOptional(reader, event_.isAllDay);
        break;
    case Member::isCancelled:
        readOptional(reader, event_.isCancelled);
        break;
    case Member::isOrganizer:
        readOptional(reader, event_.isOrganizer);
        break;
    case Member::location:
        readOptionalRecord(reader, event_.location, readLocation);
        break;
    case Member::webLink:
        readOptional(reader, event_.webLink);
        break;
    case Member::isOnlineMeeting:
        readOptional(reader, event_.isOnlineMeeting);
        break;
    case Member::onlineMeeting:
        readOptionalRecord(reader, event_.onlineMeeting, readOnlineMeeting);
        break;
    case Member::onlineMeetingUrl:
        readOptional(reader, event_.onlineMeetingUrl);
        break;
    case Member::attendees:
        readAttendees(reader, event_.attendees);
        break;
    case Member::organizer:
        readOptionalRecord(reader, event_.organizer, readRecipient);
        break;
    case Member::responseStatus:
        readOptionalRecord(reader, event_.responseStatus, readResponseStatus);
        break;
    case Member::type:
        readOptional(reader, event_.type);
        break;
    case Member::seriesMasterId:
        readOptional(reader, event_.seriesMasterId);
        break;
    case Member::importance:
        readOptional(reader, event_.importance);
        break;
    case Member::showAs:
        readOptional(reader, event_.showAs);
        break;
    case Member::categories:
        readCategories(reader, event_.categories);
        break;
    case Member::isReminderOn:
        readOptional(reader, event_.isReminderOn);
        break;
    case Member::reminderMinutesBeforeStart:
        readOptional(reader, event_.reminderMinutesBeforeStart);
        break;
    case Member::unknown:
        break;
    }
    // Says that the key belonged to an event, not that its value was good; that is for the
    // reader's failed() to tell.
    return true;
}

std::optional<GraphEvent> GraphEventPlainReader::finish(PlainJsonReader& reader) {
    // An event without an id counts as bad input, so the reader is given up as well and the caller
    // sees a failure.
    if (!id_) {
        reader.giveUp();
        return std::nullopt;
    }
    // Start is bit 5 and end bit 6, so the mask is 0x60. With only a start, seen_ & times is 0x20,
    // the test fails and no event is returned. The reader is not given up here, so the caller can
    // tell this case from a missing id.
    const std::uint32_t times =
        bit(static_cast<unsigned>(Member::start)) | bit(static_cast<unsigned>(Member::end));
    if ((seen_ & times) != times)
        return std::nullopt;
    // The event is moved out, and seen_ and id_ are not reset, so finish is for one call at the
    // end and the next event needs a fresh GraphEventPlainReader.
    event_.id = *id_;
    return std::move(event_);
}

} // namespace orvo::core
