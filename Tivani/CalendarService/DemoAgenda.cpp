/*
 * Builds the demo agenda by laying a fixed table of rows over the days of a range. For each day,
 * the weekday and the day of the month pick the rows, and each row becomes an event with its
 * times, calendar, participants and an id made from its key and the day. The table is built once
 * and then only read. Rows travel as pointers and references into it, and the all-day row is
 * recognised by its address, so a row must not be copied on the way.
 */
#include "Tivani/CalendarService/DemoAgenda.h"

#include "Tivani/CalendarService/DemoSamples.h"

#include <array>
#include <charconv>
#include <optional>

namespace orvo::app::demo {
namespace {

using namespace Qt::StringLiterals;

using core::EventModel;
using core::EventStatus;
using core::Participant;
using platform::CalendarComponent;

// Starts at 1 with Sunday because the values are compared with the calendar's weekday component;
// Saturday is therefore 7.
enum Weekday { sunday = 1, monday, tuesday, wednesday, thursday, friday, saturday };

// The value five means four colleagues and the user; two and four list colleagues only.
enum class Attendance { none, two, four, five };
enum class Owner { work, personal, family };

struct ClockTime {
    int hour;
    int minute;
};

// One row of the sample week. The meetings with a link are the recurring ones.
struct Row {
    // Not unique in the table: both focus rows share a key. A weekday gets just one of them, so
    // ids made from key and day still differ.
    QString key;
    ClockTime start;
    ClockTime end;
    Owner owner;
    QString title;
    std::optional<QString> location;
    EventStatus answer = EventStatus::accepted;
    Attendance attendance = Attendance::none;
    bool hasLink = false;
};

// The table below fills these members by position, so a new or moved member needs the same change
// there.
struct Rows {
    Row daily, planning, oneOnOne, client, review, lunch, retro, focus, mondayFocus, family,
        football, trip;
};

const Rows& rows() {
    // Built on the first call and kept until the program ends, which keeps pointers to its rows
    // valid. Rows that stop early take the defaults: accepted, no participants, no link.
    static const Rows table{
        {u"daily"_s,
         {9, 0},
         {9, 15},
         Owner::work,
         u"Daily do time"_s,
         {},
         EventStatus::accepted,
         Attendance::five,
         true},
        {u"planning"_s,
         {10, 0},
         {11, 30},
         Owner::work,
         u"Planning da sprint"_s,
         {},
         EventStatus::accepted,
         Attendance::five,
         true},
        {u"1on1"_s,
         {14, 0},
         {14, 30},
         Owner::work,
         u"1:1 com "_s + colleagues()[0].section(QLatin1Char(' '), 0, 0),
         {},
         EventStatus::pending,
         Attendance::two,
         true},
        {u"cliente"_s,
         {14, 15},
         {15, 15},
         Owner::work,
         u"Reunião com cliente"_s,
         meetingRoom(),
         EventStatus::accepted,
         Attendance::four,
         true},
        {u"review"_s,
         {16, 0},
         {17, 0},
         Owner::work,
         u"Review de produto"_s,
         {},
         EventStatus::maybe,
         Attendance::five,
         true},
        {u"almoco"_s, {12, 0}, {13, 30}, Owner::personal, u"Almoço com o time"_s, u"Restaurante"_s},
        {u"retro"_s,
         {15, 0},
         {16, 0},
         Owner::work,
         u"Retrospectiva"_s,
         {},
         EventStatus::accepted,
         Attendance::five,
         true},
        {u"foco"_s, {10, 0}, {12, 0}, Owner::personal, u"Bloco de foco"_s},
        {u"foco"_s, {10, 30}, {12, 0}, Owner::personal, u"Bloco de foco"_s},
        {u"familia"_s, {12, 0}, {15, 0}, Owner::family, u"Almoço em família"_s},
        {u"futebol"_s, {9, 0}, {11, 0}, Owner::family, u"Futebol"_s, u"Clube"_s},
        {u"feriado"_s, {0, 0}, {0, 0}, Owner::family, u"Viagem"_s},
    };
    return table;
}

// The day's rows in the order the screens see them.
std::vector<const Row*> rowsOn(int weekday, int dayOfMonth) {
    const Rows& all = rows();
    std::vector<const Row*> day;
    // The order is that of the pushes, not of the clock: on Thursday the lunch at 12:00 comes
    // before the focus block at 10:00. Monday gives the daily, the planning and its own focus
    // block, which starts at 10:30.
    if (weekday >= monday && weekday <= friday) {
        day.push_back(&all.daily);
        if (weekday == monday)
            day.push_back(&all.planning);
        if (weekday == tuesday) {
            day.push_back(&all.oneOnOne);
            day.push_back(&all.client);
        }
        if (weekday == wednesday)
            day.push_back(&all.review);
        if (weekday == friday)
            day.push_back(&all.retro);
        if (weekday == thursday)
            day.push_back(&all.lunch);
        day.push_back(weekday == monday ? &all.mondayFocus : &all.focus);
    }
    if (weekday == sunday)
        day.push_back(&all.family);
    if (weekday == saturday)
        day.push_back(&all.football);
    // Independent of the weekday and added last: a Saturday the 20th has football and then the
    // trip.
    if (dayOfMonth == 20)
        day.push_back(&all.trip);
    return day;
}

core::CalendarModel calendarOf(Owner owner) {
    switch (owner) {
    case Owner::work:
        return workCalendar();
    case Owner::personal:
        return personalCalendar();
    case Owner::family:
        break;
    }
    return familyCalendar();
}

// The organiser first, the second colleague unsure, and the user last when invited.
std::vector<Participant> participants(Attendance attendance) {
    // Two gives 2, none gives 0, and four and five both give 4. The sample colleagues are indexed
    // with this count, so there must be at least four of them.
    const std::size_t colleagueCount = attendance == Attendance::two    ? 2
                                       : attendance == Attendance::none ? 0
                                                                        : 4;
    std::vector<Participant> people;
    for (std::size_t index = 0; index < colleagueCount; ++index) {
        people.push_back({colleagues()[index],
                          index == 1 ? EventStatus::maybe : EventStatus::accepted, index == 0,
                          false, std::nullopt});
    }
    if (attendance == Attendance::five)
        people.push_back(
            {QStringLiteral("Você"), EventStatus::accepted, false, true, std::nullopt});
    return people;
}

platform::Date atClockTime(const platform::Calendar& calendar, platform::Date day, ClockTime time) {
    // If the calendar cannot set that time on the day, the event falls back to the given day value
    // itself.
    return calendar.dateBySettingTime(time.hour, time.minute, 0, day).value_or(day);
}

EventModel event(const Row& row, const platform::Calendar& calendar, platform::Date day) {
    const QString& key = row.key;
    // Compares addresses, not contents, so this works only for a row inside the shared table.
    const bool isAllDay = &row == &rows().trip;

    EventModel model;
    model.id = eventId(key, day);
    model.externalId = key;
    model.start = atClockTime(calendar, day, row.start);
    // An all-day event ends one second before the next day, for instance from 00:00 to 23:59:59.
    // Adding a calendar day instead of 24 hours keeps this right when a clock change makes the day
    // shorter or longer. The end time in the table is not used for it.
    model.end = isAllDay ? calendar.dateByAdding(CalendarComponent::day, 1, model.start)
                               .value_or(model.start)
                               .addingSeconds(-1)
                         : atClockTime(calendar, day, row.end);
    model.title = row.title;
    model.location = row.location;
    model.isAllDay = isAllDay;
    model.type = core::EventType::event(row.answer);
    model.calendar = calendarOf(row.owner);
    model.participants = participants(row.attendance);
    // The link flag decides three things at once: the recurrence mark, the URL, and notes that
    // repeat the URL as text.
    model.hasRecurrenceRules = row.hasLink;
    if (row.hasLink) {
        model.url = teamsLink(key);
        model.notes = model.url->toString();
    }
    return model;
}

} // namespace

QString eventId(const QString& key, platform::Date dayStart) {
    // Without a precision, `to_chars` writes the shortest decimal that reads back as the same
    // value and adds no terminator, hence the explicit length. Whole seconds come out without a
    // point and get one: key `daily` at 1700000000 gives `daily-1700000000.0`.
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       dayStart.secondsSince1970(), std::chars_format::fixed);
    QString seconds = QString::fromLatin1(buffer.data(), written.ptr - buffer.data());
    if (!seconds.contains(QLatin1Char('.')))
        seconds += QStringLiteral(".0");
    return key + QLatin1Char('-') + seconds;
}

std::vector<EventModel> agenda(const platform::Calendar& calendar, platform::Date from,
                               platform::Date to) {
    std::vector<EventModel> events;
    // Whole days are produced, so events that end before `from` can be included. From Monday 18:00
    // to Tuesday 00:00 gives all of Monday's rows, even the 9:00 daily, and none of Tuesday's. If
    // `to` is not after the start of the first day, the result is empty.
    for (platform::Date day = calendar.startOfDay(from); day < to;) {
        const int weekday = calendar.component(CalendarComponent::weekday, day);
        const int dayOfMonth = calendar.component(CalendarComponent::day, day);
        for (const Row* row : rowsOn(weekday, dayOfMonth))
            events.push_back(event(*row, calendar, day));
        const auto next = calendar.dateByAdding(CalendarComponent::day, 1, day);
        // Without a later day the loop would never end, so it stops with what it has.
        if (!next || *next <= day)
            break;
        // Where a clock change skips midnight, a day can start at 01:00, and adding a day would
        // carry that hour along. Going back to the start of the day keeps ids the same whichever
        // day the range begins on.
        day = calendar.startOfDay(*next);
    }
    return events;
}

} // namespace orvo::app::demo
