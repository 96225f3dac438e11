/*
 * Converts a snapshot to JSON bytes and back. Encoding goes through the lists with one writer
 * function per kind of record, and decoding mirrors it with one reader function per kind, run over
 * the arrays by listOf. The key names are spelled out on both sides, so a key changed in one must
 * be changed in the other. The readers report trouble by throwing JsonError, which decode catches
 * and turns into no snapshot, so its caller gets a complete snapshot or nothing.
 */
#include "RoridoDizi/Snapshot/AgendaSnapshot.h"

#include "RoridoDizi/Meetings/LinkText.h"
#include "RoridoDizi/Snapshot/InternetDateTime.h"
#include "RoridoDizi/Snapshot/SnapshotJsonWriter.h"
#include "platform/foundation/Json.h"

namespace orvo::core {
namespace {

namespace json = platform::json;

// --- writing: members in ascending key order ---

void writeEvent(SnapshotJsonWriter& writer, const AgendaSnapshot::Event& event) {
    // Opens the object that endObject closes below. A new field has to go in at its alphabetical
    // place, not at the end.
    writer.beginArrayItem();
    // An unset value leaves its key out, and eventOf reads the missing key back as unset.
    if (event.calendarID)
        writer.member(u"calendarID", *event.calendarID);
    writer.member(u"colorHex", event.colorHex);
    writer.member(u"end", event.end);
    writer.member(u"id", event.id);
    writer.member(u"isAllDay", event.isAllDay);
    if (event.location)
        writer.member(u"location", *event.location);
    if (event.meetingService)
        writer.member(u"meetingService", *event.meetingService);
    // meetingURLOf compares links in this same absoluteString form, so both sides agree on one
    // spelling.
    if (event.meetingURL)
        writer.member(u"meetingURL", absoluteString(*event.meetingURL));
    writer.member(u"start", event.start);
    writer.member(u"title", event.title);
    writer.endObject();
}

void writeCalendar(SnapshotJsonWriter& writer, const AgendaSnapshot::CalendarInfo& calendar) {
    writer.beginArrayItem();
    writer.member(u"account", calendar.account);
    writer.member(u"colorHex", calendar.colorHex);
    writer.member(u"id", calendar.id);
    writer.member(u"isReminderList", calendar.isReminderList);
    writer.member(u"title", calendar.title);
    writer.endObject();
}

void writeReminder(SnapshotJsonWriter& writer, const AgendaSnapshot::Reminder& reminder) {
    writer.beginArrayItem();
    writer.member(u"calendarID", reminder.calendarID);
    writer.member(u"colorHex", reminder.colorHex);
    writer.member(u"due", reminder.due);
    writer.member(u"id", reminder.id);
    writer.member(u"isAllDay", reminder.isAllDay);
    writer.member(u"isFlagged", reminder.isFlagged);
    // Only an unset priority is left out; one that is set to 0 is still written.
    if (reminder.priority)
        writer.member(u"priority", *reminder.priority);
    writer.member(u"title", reminder.title);
    writer.endObject();
}

// --- reading: every problem throws JsonError, which refuses the whole file ---

platform::Date dateOf(const QString& text, QStringView key) {
    // The parser only answers with nothing for a bad text; raising the error here lets it name the
    // key, as in "Not a date: due".
    const std::optional<platform::Date> date = InternetDateTime::date(text);
    if (!date)
        throw platform::JsonError(QStringLiteral("Not a date: %1").arg(key), key.toString());
    return *date;
}

platform::Date requiredDate(const QJsonObject& object, QStringView key) {
    return dateOf(json::requiredMember<QString>(object, key), key);
}

std::optional<platform::Date> optionalDate(const QJsonObject& object, QStringView key) {
    // Only a missing text counts as no date. One that is present but unreadable still throws
    // through dateOf.
    const std::optional<QString> text = json::optionalMember<QString>(object, key);
    if (!text)
        return std::nullopt;
    return dateOf(*text, key);
}

// A text that is no link refuses the file; a link of a scheme that is not allowed is only
// dropped, since other programs can write the file and nothing may open such a link.
std::optional<QUrl> meetingURLOf(const QJsonObject& object) {
    const std::optional<QString> text = json::optionalMember<QString>(object, u"meetingURL");
    if (!text)
        return std::nullopt;
    // Strict mode refuses malformed text that Qt's tolerant mode would try to repair.
    const QUrl url(*text, QUrl::StrictMode);
    // Half a surrogate pair has no UTF-8 form: the link would not be the same once written.
    if (text->isEmpty() || !QStringView(*text).isValidUtf16() || !url.isValid())
        throw platform::JsonError(QStringLiteral("Not a link"), QStringLiteral("meetingURL"));
    // A link is kept as it will be written, so reading the written file gives the same link
    // (a link may be written with other escapes than it was read with).
    const QUrl written(absoluteString(url), QUrl::StrictMode);
    // A link whose text still shifts on a second pass is refused, as it would not read back equal
    // to what was kept.
    if (!written.isValid() || absoluteString(written) != absoluteString(url))
        throw platform::JsonError(QStringLiteral("Not a link"), QStringLiteral("meetingURL"));
    // The scheme is judged on the rewritten link, which is the one that is kept.
    return AgendaSnapshot::allowedMeetingURL(written);
}

AgendaSnapshot::Event eventOf(const QJsonObject& object) {
    AgendaSnapshot::Event event;
    // A required member that cannot be read throws, so no half-filled event gets into the list.
    event.id = json::requiredMember<QString>(object, u"id");
    event.title = json::requiredMember<QString>(object, u"title");
    event.start = requiredDate(object, u"start");
    event.end = requiredDate(object, u"end");
    event.isAllDay = json::requiredMember<bool>(object, u"isAllDay");
    event.colorHex = json::requiredMember<QString>(object, u"colorHex");
    event.location = json::optionalMember<QString>(object, u"location");
    event.meetingURL = meetingURLOf(object);
    event.calendarID = json::optionalMember<QString>(object, u"calendarID");
    event.meetingService = json::optionalMember<QString>(object, u"meetingService");
    return event;
}

AgendaSnapshot::CalendarInfo calendarOf(const QJsonObject& object) {
    AgendaSnapshot::CalendarInfo calendar;
    calendar.id = json::requiredMember<QString>(object, u"id");
    calendar.title = json::requiredMember<QString>(object, u"title");
    calendar.account = json::requiredMember<QString>(object, u"account");
    calendar.colorHex = json::requiredMember<QString>(object, u"colorHex");
    calendar.isReminderList = json::requiredMember<bool>(object, u"isReminderList");
    return calendar;
}

AgendaSnapshot::Reminder reminderOf(const QJsonObject& object) {
    AgendaSnapshot::Reminder reminder;
    reminder.id = json::requiredMember<QString>(object, u"id");
    reminder.title = json::requiredMember<QString>(object, u"title");
    reminder.due = requiredDate(object, u"due");
    reminder.isAllDay = json::requiredMember<bool>(object, u"isAllDay");
    reminder.colorHex = json::requiredMember<QString>(object, u"colorHex");
    reminder.calendarID = json::requiredMember<QString>(object, u"calendarID");
    reminder.isFlagged = json::requiredMember<bool>(object, u"isFlagged");
    reminder.priority = json::optionalMember<std::int64_t>(object, u"priority");
    return reminder;
}

// Hands each item to the given reader and keeps the file's order. One bad item throws, which gives
// up the whole list.
template <typename Record, typename Read>
std::vector<Record> listOf(const QJsonArray& array, QStringView key, Read read) {
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(array.size()));
    for (qsizetype index = 0; index < array.size(); ++index) {
        // The index is part of the key so that an error can name the item: the third event is
        // "events[2]".
        const QString itemKey = QStringLiteral("%1[%2]").arg(key).arg(index);
        records.push_back(read(json::valueAs<QJsonObject>(array.at(index), itemKey)));
    }
    return records;
}

template <typename Record, typename Read>
std::optional<std::vector<Record>> optionalListOf(const QJsonObject& object, QStringView key,
                                                  Read read) {
    // A missing list stays distinct from an empty one: missing gives nullopt, while [] gives a
    // vector without records.
    const std::optional<QJsonArray> array = json::optionalMember<QJsonArray>(object, key);
    if (!array)
        return std::nullopt;
    return listOf<Record>(*array, key, read);
}

} // namespace

QByteArray AgendaSnapshot::encoded() const {
    SnapshotJsonWriter writer;
    writer.beginObject();
    // An unset list is left out and an empty one is written as an empty array, so decode can tell
    // the two apart.
    if (calendars) {
        writer.beginArray(u"calendars");
        for (const CalendarInfo& calendar : *calendars)
            writeCalendar(writer, calendar);
        writer.endArray();
    }
    if (coversUntil)
        writer.member(u"coversUntil", *coversUntil);
    // Written even when there are no events, because decode requires the key.
    writer.beginArray(u"events");
    for (const Event& event : events)
        writeEvent(writer, event);
    writer.endArray();
    writer.member(u"generatedAt", generatedAt);
    if (reminders) {
        writer.beginArray(u"reminders");
        for (const Reminder& reminder : *reminders)
            writeReminder(writer, reminder);
        writer.endArray();
    }
    writer.member(u"version", version);
    writer.endObject();
    return writer.bytes();
}

std::optional<AgendaSnapshot> AgendaSnapshot::decode(const QByteArray& bytes) {
    try {
        // The size limit is applied here as well as in read, so it also holds for bytes that did
        // not come through read.
        const QJsonObject object = json::parseObject(bytes, maxFileSize);
        AgendaSnapshot snapshot;
        // The version first: a file of another version may have any shape.
        snapshot.version = json::requiredMember<std::int64_t>(object, u"version");
        // Only an exact match goes on; older and newer versions alike give no snapshot.
        if (snapshot.version != currentVersion)
            return std::nullopt;
        snapshot.generatedAt = requiredDate(object, u"generatedAt");
        // The lists are assigned as read, without sorting. nextEvent and upcomingTimedEvents
        // establish their own order and do not rely on the file's.
        snapshot.events =
            listOf<Event>(json::requiredMember<QJsonArray>(object, u"events"), u"events", eventOf);
        snapshot.calendars = optionalListOf<CalendarInfo>(object, u"calendars", calendarOf);
        snapshot.reminders = optionalListOf<Reminder>(object, u"reminders", reminderOf);
        snapshot.coversUntil = optionalDate(object, u"coversUntil");
        return snapshot;
    } catch (const platform::JsonError&) {
        // Only JSON errors become an empty result; exceptions of other types pass on to the
        // caller.
        return std::nullopt;
    }
}

} // namespace orvo::core
