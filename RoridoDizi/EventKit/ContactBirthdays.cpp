/*
 * Makes yearly all-day events out of the birthdays on contact cards. Both the calendar and its
 * events start from a snapshot of the contacts store and come to nothing when no card in it gives
 * a birthday. The listing itself works on its arguments alone: it fills one event per card, copies
 * it for each year whose day touches the window, and sorts the result by start.
 */
#include "RoridoDizi/EventKit/ContactBirthdays.h"

#include "RoridoDizi/L10n.h"
#include "platform/contacts/ContactsStore.h"
#include "platform/foundation/DateComponents.h"

#include <QDate>
#include <QFileInfo>

#include <algorithm>

namespace orvo::core {

using platform::Date;
using platform::contacts::ContactRecord;
using platform::contacts::ContactsSnapshot;

namespace {

bool hasBirthdays(const ContactsSnapshot& snapshot) {
    return std::any_of(
        snapshot.records.begin(), snapshot.records.end(),
        [](const ContactRecord& record) { return record.contact.birthday.has_value(); });
}

// The day a birthday falls on in the year: a leap-day birthday on 28 February otherwise.
QDate birthdayIn(int year, int month, int day) {
    // QDate(2023, 2, 29) would be an invalid date, so the day is moved before the date is built.
    if (month == 2 && day == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, month, day);
}

std::optional<Date> startOf(const QDate& day, const platform::Calendar& calendar) {
    platform::DateComponents components;
    components.year = day.year();
    components.month = day.month();
    components.day = day.day();
    return calendar.date(components);
}

// The name goes in through a single arg call, so a "%1" within a name stays as it is.
QString title(const QString& name) {
    return L10n::text(QStringLiteral("Aniversário de %1"), QStringLiteral("%1’s Birthday"))
        .arg(name);
}

} // namespace

ContactBirthdays::ContactBirthdays(std::shared_ptr<platform::contacts::ContactsStore> contacts,
                                   QString othersAccountTitle)
    : contacts_(std::move(contacts)), othersAccountTitle_(std::move(othersAccountTitle)) {}

CalendarModel ContactBirthdays::calendarModel(const QString& othersAccountTitle) {
    CalendarModel model;
    model.id = calendarId;
    model.account.title = othersAccountTitle;
    model.title = L10n::text(QStringLiteral("Aniversários"), QStringLiteral("Birthdays"));
    model.colorValue = CalendarColor::named(CalendarColor::Named::systemPurple);
    model.isSubscribed = true;
    model.allowsContentModifications = false;
    return model;
}

std::optional<CalendarModel> ContactBirthdays::calendar() const {
    if (!hasBirthdays(*contacts_->snapshot()))
        return std::nullopt;
    return calendarModel(othersAccountTitle_);
}

std::vector<EventModel> ContactBirthdays::events(Date from, Date to, const QStringList& calendarIds,
                                                 const platform::Calendar& calendar) const {
    // Tested first, so a request for other calendars does not touch the address book.
    if (!calendarIds.contains(calendarId))
        return {};
    // Held in a local so that the test and the listing see the same cards.
    const auto snapshot = contacts_->snapshot();
    if (!hasBirthdays(*snapshot))
        return {};
    return occurrences(*snapshot, calendarModel(othersAccountTitle_), from, to, calendar);
}

std::vector<EventModel> ContactBirthdays::occurrences(const ContactsSnapshot& snapshot,
                                                      const CalendarModel& calendar, Date from,
                                                      Date to, const platform::Calendar& days) {
    std::vector<EventModel> found;
    // Starts one year early as a margin; days that end by `from` are dropped below. For a window
    // from 2024 to 2034 this gives 2023, and the last year is min(2034, 2023 + 5 + 1) = 2029.
    const int firstYear = days.component(platform::CalendarComponent::year, from) - 1;
    const int lastYear =
        std::min(days.component(platform::CalendarComponent::year, to), firstYear + maxYears + 1);
    for (const ContactRecord& record : snapshot.records) {
        const auto& birthday = record.contact.birthday;
        // A card without a display name goes by its organization; with neither it gives no event.
        const QString name = record.contact.displayName().isEmpty()
                                 ? record.contact.organization.trimmed()
                                 : record.contact.displayName();
        if (!birthday || name.isEmpty())
            continue;
        EventModel event;
        // One series per card; its occurrences differ by their start.
        event.id = calendarId + u'/' + QFileInfo(record.filePath).completeBaseName() + u'#' +
                   QString::number(record.cardIndex);
        // Card 2 of "family.vcf" has the id "contacts-birthdays/family#2". The id holds no year,
        // so it is the same for all occurrences of the card.
        event.externalId = event.id;
        event.title = title(name);
        event.isAllDay = true;
        event.type = EventType::birthday();
        event.calendar = calendar;
        event.hasRecurrenceRules = true;
        event.recurrence = EventRecurrence::yearly();
        // No birthday comes before the birth: with 2020 on the card and a window from 2018, the
        // loop starts at 2020. A card without a year starts at the first year of the window.
        for (int year = std::max(firstYear, birthday->year.value_or(firstYear)); year <= lastYear;
             ++year) {
            const QDate day = birthdayIn(year, birthday->month, birthday->day);
            const auto start = startOf(day, days);
            // The end is the start of the next day, not 24 hours on, because a day on which the
            // clocks change is shorter or longer.
            const auto end = startOf(day.addDays(1), days);
            // Both borders are half-open: a day starting exactly at `to` or ending exactly at
            // `from` is left out, while one already under way at `from` stays.
            if (!start || !end || *start >= to || *end <= from)
                continue;
            event.start = *start;
            event.end = *end;
            found.push_back(event);
        }
    }
    // Stable, so birthdays on the same day keep the order of the cards in the snapshot.
    std::stable_sort(found.begin(), found.end(),
                     [](const EventModel& a, const EventModel& b) { return a.start < b.start; });
    return found;
}

} // namespace orvo::core
