// The one-sentence description of a rule ("Weekly on Monday and Wednesday, until Mar 10,
// 2026"; "Todo mês, a primeira segunda do mês") and the locale's names it is built from.
#include "RoridoDizi/Recurrence/EventRecurrence.h"

#include "platform/foundation/DateFormatSymbols.h"
#include "platform/foundation/DateFormatter.h"

#include <map>
#include <utility>

namespace orvo::core {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::DateFormatSymbols;
using platform::Locale;
using platform::SymbolContext;
using platform::SymbolWidth;

namespace {

// Indexed by weekday number minus one, Sunday being 1. Each short form takes a plain "s" in the
// plural, which weekdayName relies on.
const char16_t* const kPortugueseWeekdays[] = {u"domingo", u"segunda", u"terça", u"quarta",
                                               u"quinta",  u"sexta",   u"sábado"};

// The calendar is fixed to Gregorian, whatever the locale prefers, because the rule's numbers
// (weekdays 1 to 7, months 1 to 12) are used as positions in the symbol lists this calendar
// yields.
Calendar gregorianIn(const Locale& locale, const platform::TimeZone& zone) {
    return Calendar(Calendar::Identifier::gregorian, locale, zone);
}

// The until day as "Mar 10, 2026" or "10 de mar. de 2026". Formatters are costly to build,
// so one is kept per locale and zone on each thread.
QString untilDayText(Date day, const Locale& locale, const platform::TimeZone& zone) {
    // Being thread_local, the map needs no lock. Entries are not removed, so it grows by one
    // formatter for each locale and zone pair a thread uses. Anything else that comes to shape the
    // formatter must join the key, or a cached one would be handed back with the old setting.
    thread_local std::map<std::pair<QString, QString>, platform::DateFormatter> formatters;
    const auto key = std::pair(locale.identifier(), zone.identifier());
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        found = formatters
                    .emplace(key, platform::DateFormatter::fromTemplate(QStringLiteral("dMMMyyyy"),
                                                                        gregorianIn(locale, zone)))
                    .first;
    }
    return found->second.string(day);
}

// An interval of 1 has its own wording, so the number is never followed by a singular noun: 3
// gives "Every 3 days" or "A cada 3 dias".
QString dailySentence(int n, bool pt) {
    if (n == 1)
        return pt ? QStringLiteral("Todo dia") : QStringLiteral("Every day");
    return (pt ? QStringLiteral("A cada ") : QStringLiteral("Every ")) + QString::number(n) +
           (pt ? QStringLiteral(" dias") : QStringLiteral(" days"));
}

QString weeklySentence(const EventRecurrence& rule, const Locale& locale, bool pt) {
    const int n = rule.interval;
    // Monday to Friday, compared element by element: the same five days in another order, or with
    // an interval of 2, fall through to the list of names below.
    if (n == 1 && rule.weekdays == std::vector<int>{2, 3, 4, 5, 6})
        return pt ? QStringLiteral("Dias úteis") : QStringLiteral("Weekdays");
    // A single day uses the singular name: {2} reads "Every Monday" or "Toda segunda". With a
    // longer interval even one day goes through the list form.
    if (n == 1 && rule.weekdays.size() == 1) {
        return (pt ? QStringLiteral("Toda ") : QStringLiteral("Every ")) +
               EventRecurrence::weekdayName(rule.weekdays.front(), false, locale);
    }
    QStringList names;
    // The plural is asked for only in Portuguese, where the names follow "às"; weekdayName ignores
    // the flag for other locales.
    for (int weekday : rule.weekdays)
        names.append(EventRecurrence::weekdayName(weekday, pt, locale));
    const QString list = EventRecurrence::list(names, pt);
    if (n == 1)
        return (pt ? QStringLiteral("Toda semana às ") : QStringLiteral("Weekly on ")) + list;
    return (pt ? QStringLiteral("A cada ") : QStringLiteral("Every ")) + QString::number(n) +
           (pt ? QStringLiteral(" semanas às ") : QStringLiteral(" weeks on ")) + list;
}

// Any frequency other than yearly is worded as monthly, so only those two may be passed in. Yearly
// with interval 1 gives "Yearly", with interval 2 "Every 2 years".
QString periodHead(const EventRecurrence& rule, bool pt) {
    const bool yearly = rule.frequency == EventRecurrence::Frequency::yearly;
    if (rule.interval == 1) {
        if (yearly)
            return pt ? QStringLiteral("Todo ano") : QStringLiteral("Yearly");
        return pt ? QStringLiteral("Todo mês") : QStringLiteral("Monthly");
    }
    const QString unit = yearly ? (pt ? QStringLiteral(" anos") : QStringLiteral(" years"))
                                : (pt ? QStringLiteral(" meses") : QStringLiteral(" months"));
    return (pt ? QStringLiteral("A cada ") : QStringLiteral("Every ")) +
           QString::number(rule.interval) + unit;
}

// Serves both monthly and yearly rules: periodHead supplies the rhythm, and the rest names the
// place within the period. A monthly rule with interval 3 and day 15 reads "Every 3 months on day
// 15".
QString monthlySentence(const EventRecurrence& rule, Date start, const Calendar& calendar,
                        const Locale& locale, bool pt) {
    const QString head = periodHead(rule, pt);
    const std::optional<QString> month =
        rule.month ? std::optional(EventRecurrence::monthName(*rule.month, locale)) : std::nullopt;
    // The nth weekday takes precedence: when it is set, dayOfMonth is not mentioned even if it has
    // a value too.
    if (rule.nthWeekday) {
        const QString ordinal = EventRecurrence::ordinalName(rule.nthWeekday->ordinal, pt);
        const QString weekday =
            EventRecurrence::weekdayName(rule.nthWeekday->weekday, false, locale);
        if (pt) {
            return head + QStringLiteral(", ") + ordinal + u' ' + weekday + u' ' +
                   (month ? QStringLiteral("de ") + *month : QStringLiteral("do mês"));
        }
        return head + QStringLiteral(" on the ") + ordinal + u' ' + weekday + u' ' +
               (month ? QStringLiteral("of ") + *month : QStringLiteral("of the month"));
    }
    // A rule without its own day falls back to the day of the start date. That day is read through
    // the caller's calendar, since the same instant can fall on different days in different zones.
    const QString day = QString::number(
        rule.dayOfMonth.value_or(calendar.component(CalendarComponent::day, start)));
    if (month) {
        if (pt)
            return head + QStringLiteral(" em ") + day + QStringLiteral(" de ") + *month;
        return head + QStringLiteral(" on ") + *month + u' ' + day;
    }
    return head + (pt ? QStringLiteral(" no dia ") : QStringLiteral(" on day ")) + day;
}

// An until date is looked for first, then a count; a rule with neither yields an empty string, so
// the sentence simply stops. Both clauses bring their own leading comma: a count of 1 gives ", 1
// time", 5 gives ", 5 times".
QString endClause(const EventRecurrence::End& end, const Calendar& calendar, const Locale& locale,
                  bool pt) {
    if (const auto until = end.untilDate())
        return (pt ? QStringLiteral(", até ") : QStringLiteral(", until ")) +
               untilDayText(*until, locale, calendar.timeZone());
    if (const auto count = end.occurrenceCount()) {
        const char16_t* word =
            pt ? (*count == 1 ? u"vez" : u"vezes") : (*count == 1 ? u"time" : u"times");
        return QStringLiteral(", ") + QString::number(*count) + u' ' + QString::fromUtf16(word);
    }
    return {};
}

} // namespace

QString EventRecurrence::weekdayName(int weekday, bool plural, const Locale& locale) {
    // Gives an empty name for a number outside 1 to 7 and also keeps the array index below in
    // range.
    if (weekday < 1 || weekday > 7)
        return {};
    if (isPortuguese(locale)) {
        const QString name = QString::fromUtf16(kPortugueseWeekdays[weekday - 1]);
        return plural ? name + u's' : name;
    }
    // Names do not depend on the time zone, so UTC merely satisfies the calendar's constructor.
    const QStringList names = DateFormatSymbols::weekdaySymbols(
        gregorianIn(locale, platform::TimeZone::utc()), SymbolWidth::wide, SymbolContext::format);
    // Turns 1-based into 0-based: Sunday 1 becomes 7 % 7 = 0, Saturday 7 becomes 13 % 7 = 6.
    // QStringList::value returns an empty string if the list is shorter than expected, where
    // operator[] would not be allowed.
    return names.value((weekday + 6) % 7);
}

QString EventRecurrence::monthName(int month, const Locale& locale) {
    if (month < 1 || month > 12)
        return {};
    const QStringList names = DateFormatSymbols::monthSymbols(
        gregorianIn(locale, platform::TimeZone::utc()), SymbolWidth::wide, SymbolContext::format);
    // The same shift for months: 1 becomes 12 % 12 = 0, 12 becomes 23 % 12 = 11.
    const QString name = names.value((month + 11) % 12);
    // Portuguese writes month names in lower case within a sentence.
    return isPortuguese(locale) ? name.toLower() : name;
}

QString EventRecurrence::summary(Date start, const Calendar& calendar, const Locale& locale) const {
    // The helpers read this resolved copy rather than the rule itself, so the sentence and its end
    // clause describe one consistent rule.
    const EventRecurrence rule = resolved(start, calendar);
    const bool pt = isPortuguese(locale);
    QString sentence;
    switch (rule.frequency) {
    case Frequency::daily:
        sentence = dailySentence(rule.interval, pt);
        break;
    case Frequency::weekly:
        sentence = weeklySentence(rule, locale, pt);
        break;
    case Frequency::monthly:
    case Frequency::yearly:
        sentence = monthlySentence(rule, start, calendar, locale, pt);
        break;
    }
    return sentence + endClause(rule.end, calendar, locale, pt);
}

} // namespace orvo::core
