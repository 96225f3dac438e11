/*
 * Produces the language-dependent texts and times of the widgets. WidgetLanguage settles the
 * language and gives a calendar with the matching locale, TimeText formats dates through that
 * calendar, and ReminderText joins day, time and overdue mark into one line. Formatters come from
 * a cache held per thread, so no lock is needed.
 */
#include "widget/WidgetText.h"

#include "RoridoDizi/L10n.h"

#include <QHash>

namespace orvo::widget {
namespace {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::DateFormatter;

const QString separator = QStringLiteral(" · ");

// Keyed by locale, zone and template: both widgets' views ask for a handful of these on
// every paint.
const DateFormatter& cachedFormatter(const QString& key, const Calendar& calendar,
                                     const std::function<DateFormatter()>& make) {
    // The returned reference points into this hash, and a later insertion may move its values, so
    // use it before asking for another formatter.
    thread_local QHash<QString, DateFormatter> cache;
    // A template in Portuguese gives, for example, "pt_BR|America/Sao_Paulo|tEEE d MMM". The
    // locale is part of the key, so a change of language picks another formatter instead of a
    // wrong one.
    const QString fullKey =
        calendar.locale().identifier() + u'|' + calendar.timeZone().identifier() + u'|' + key;
    auto found = cache.find(fullKey);
    if (found == cache.end())
        found = cache.insert(fullKey, make());
    return *found;
}

} // namespace

bool WidgetLanguage::isPortuguese() {
    return core::L10n::isPortuguese();
}

QString WidgetLanguage::text(const QString& pt, const QString& en) {
    return core::L10n::text(pt, en);
}

// Only the locale is replaced, so times stay in the caller's zone. A calendar that already has the
// right locale is returned unchanged.
Calendar WidgetLanguage::calendarFor(const Calendar& calendar) {
    const platform::Locale locale(isPortuguese() ? QStringLiteral("pt_BR")
                                                 : QStringLiteral("en_US"));
    return calendar.locale() == locale ? calendar : calendar.withLocale(locale);
}

const DateFormatter& TimeText::formatter(const QString& dateTemplate, const Calendar& calendar) {
    const Calendar local = WidgetLanguage::calendarFor(calendar);
    // The leading "t" keeps templates apart from the short-time key, which begins with "s".
    return cachedFormatter(u't' + dateTemplate, local,
                           [&] { return DateFormatter::fromTemplate(dateTemplate, local); });
}

QString TimeText::format(Date date, const QString& dateTemplate, const Calendar& calendar) {
    return formatter(dateTemplate, calendar).string(date);
}

// Uses the locale's own short time style instead of a template, so the locale decides between 12
// and 24 hours.
QString TimeText::shortTime(Date date, const Calendar& calendar) {
    const Calendar local = WidgetLanguage::calendarFor(calendar);
    return cachedFormatter(QStringLiteral("s:short-time"), local,
                           [&] {
                               DateFormatter made(local);
                               made.setDateStyle(platform::DateStyle::none);
                               made.setTimeStyle(platform::DateStyle::short_);
                               return made;
                           })
        .string(date);
}

// An all-day event shows no times. For others only times appear, even when the event ends on
// another day.
QString TimeText::range(const core::AgendaSnapshot::Event& event, const Calendar& calendar) {
    if (event.isAllDay)
        return WidgetLanguage::text(QStringLiteral("Dia inteiro"), QStringLiteral("All day"));
    return shortTime(event.start, calendar) + QStringLiteral(" \u2013 ") +
           shortTime(event.end, calendar);
}

// Builds the day and the time apart, then joins them. A timed reminder due yesterday at 14:30 and
// overdue reads "Overdue · Yesterday · 14:30".
QString ReminderText::due(const core::AgendaSnapshot::Reminder& reminder, Date now,
                          const Calendar& calendar) {
    // An all-day reminder has no time worth showing; the empty text makes joined leave out the
    // separator too.
    const QString time =
        reminder.isAllDay ? QString() : TimeText::shortTime(reminder.due, calendar);
    // Counted in days from now to the due date: -1 is yesterday, 1 is tomorrow. Days further off
    // are written as a date.
    const int offset = core::AgendaSnapshot::dayOffset(reminder.due, now, calendar);
    QString day;
    switch (offset) {
    case 0:
        day = WidgetLanguage::text(QStringLiteral("Hoje"), QStringLiteral("Today"));
        break;
    case -1:
        day = WidgetLanguage::text(QStringLiteral("Ontem"), QStringLiteral("Yesterday"));
        break;
    case 1:
        day = WidgetLanguage::text(QStringLiteral("Amanhã"), QStringLiteral("Tomorrow"));
        break;
    default:
        day = TimeText::format(reminder.due, QStringLiteral("EEE d MMM"), calendar);
        break;
    }
    const auto joined = [](const QString& first, const QString& second) {
        return second.isEmpty() ? first : first + separator + second;
    };
    const QString plain = joined(day, time);
    if (!core::AgendaSnapshot::isOverdue(reminder, now, calendar))
        return plain;
    const QString overdue =
        WidgetLanguage::text(QStringLiteral("Atrasado"), QStringLiteral("Overdue"));
    // "Overdue" takes the place of "Today": due today at 14:30 gives "Overdue · 14:30", and an
    // all-day reminder gives "Overdue" alone.
    if (offset == 0)
        return joined(overdue, time);
    return overdue + separator + plain;
}

} // namespace orvo::widget
