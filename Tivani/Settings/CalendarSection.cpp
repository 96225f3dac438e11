#include "Tivani/Settings/CalendarSection.h"

#include "Tivani/Strings/Strings.h"

#include <QLocale>

#include <algorithm>

namespace orvo::app {

namespace {

// Plain code-point order after lower-casing for the user's locale, not a collation.
QString sortKey(const QString& title) {
    return QLocale().toLower(title).normalized(QString::NormalizationForm_C);
}

} // namespace

std::vector<CalendarSection> groupedByAccount(const std::vector<core::CalendarModel>& calendars) {
    std::vector<CalendarSection> sections;
    for (const core::CalendarModel& calendar : calendars) {
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const auto& s) { return s.account == calendar.account; });
        if (section == sections.end()) {
            sections.push_back({calendar.account, {}});
            section = sections.end() - 1;
        }
        section->calendars.push_back(calendar);
    }
    const QString& others = Strings::Calendars::Source::others();
    std::stable_sort(sections.begin(), sections.end(), [&](const auto& a, const auto& b) {
        const bool aIsOthers = a.account.title == others;
        const bool bIsOthers = b.account.title == others;
        if (aIsOthers != bIsOthers)
            return bIsOthers;
        return sortKey(a.account.title) < sortKey(b.account.title);
    });
    for (CalendarSection& section : sections)
        std::stable_sort(
            section.calendars.begin(), section.calendars.end(),
            [](const auto& a, const auto& b) { return sortKey(a.title) < sortKey(b.title); });
    return sections;
}

} // namespace orvo::app
