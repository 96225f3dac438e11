/*
 * Groups calendars by account in one pass, then sorts the sections and the calendars inside each,
 * and last moves the results out without their sort keys. Keys are worked out once on entry, so
 * the comparisons only look at finished lists of code points. Both sorts are stable, which is what
 * lets equal keys keep the input's order. The overload without a title and locale supplies these
 * two and does nothing else.
 */
#include "Tivani/Settings/CalendarSection.h"

#include "Tivani/Strings/Strings.h"

#include "platform/foundation/TextCase.h"

#include <QList>

#include <algorithm>
#include <unordered_map>

namespace orvo::app {
namespace {

// Lower case for the locale, then compared by code point after canonical composition, so
// that "é" typed either way sorts alike and no collation of any locale decides the order.
QList<uint> sortKey(const QString& title, const platform::Locale& locale) {
    return platform::lowercased(title, locale).normalized(QString::NormalizationForm_C).toUcs4();
}

// The key travels with its calendar so that lower-casing and normalising run once per calendar,
// not once per comparison.
struct KeyedCalendar {
    QList<uint> key;
    core::CalendarModel calendar;
};

struct KeyedSection {
    QList<uint> key;
    bool isOthers = false;
    core::CalendarAccount account;
    std::vector<KeyedCalendar> calendars;
};

// The flag is compared before the key, so the titleless account goes last whatever its title sorts
// like. Two accounts with that title but different e-mails both carry the flag and fall back to
// their keys.
bool comesBefore(const KeyedSection& a, const KeyedSection& b) {
    if (a.isOthers != b.isOthers)
        return b.isOthers;
    return a.key < b.key;
}

} // namespace

std::vector<CalendarSection> groupedByAccount(const std::vector<core::CalendarModel>& calendars,
                                              const QString& othersTitle,
                                              const platform::Locale& locale) {
    std::vector<KeyedSection> sections;
    std::unordered_map<core::CalendarAccount, std::size_t> indexByAccount;
    for (const core::CalendarModel& calendar : calendars) {
        // The map holds positions, not pointers, because push_back may move the sections. For a
        // new account the size is the position the section is about to get: the third distinct
        // account is stored as 2 and pushed to index 2.
        auto [found, added] = indexByAccount.try_emplace(calendar.account, sections.size());
        if (added) {
            sections.push_back({sortKey(calendar.account.title, locale),
                                calendar.account.title == othersTitle,
                                calendar.account,
                                {}});
        }
        sections[found->second].calendars.push_back({sortKey(calendar.title, locale), calendar});
    }
    std::stable_sort(sections.begin(), sections.end(), comesBefore);

    std::vector<CalendarSection> grouped;
    grouped.reserve(sections.size());
    for (KeyedSection& section : sections) {
        std::stable_sort(
            section.calendars.begin(), section.calendars.end(),
            [](const KeyedCalendar& a, const KeyedCalendar& b) { return a.key < b.key; });
        CalendarSection result{std::move(section.account), {}};
        result.calendars.reserve(section.calendars.size());
        for (KeyedCalendar& keyed : section.calendars)
            result.calendars.push_back(std::move(keyed.calendar));
        grouped.push_back(std::move(result));
    }
    return grouped;
}

std::vector<CalendarSection> groupedByAccount(const std::vector<core::CalendarModel>& calendars) {
    return groupedByAccount(calendars, Strings::Calendars::Source::others(),
                            platform::Locale::current());
}

} // namespace orvo::app
