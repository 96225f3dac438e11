/*
 * Chooses the extra line of text for a day cell once, in the constructor, and keeps it for the
 * getters. Holiday titles, the solar term and the lunar day are tried in that order, and the first
 * that answers sets both text and colour. A date without a lunar reading leaves text, colour and
 * font empty, even when the day has a holiday.
 */
#include "Tivani/MonthGrid/ChineseCalendarCellPlugin.h"

#include "Tivani/MonthGrid/ChineseLunarDate.h"
#include "Tivani/MonthGrid/ChineseSolarTerm.h"

#include <array>
#include <utility>

namespace orvo::app {

namespace {

// Searched in this order; a title naming two holidays shows the first listed here.
const std::array<std::pair<const char16_t*, const char16_t*>, 8> shortHolidayMapping = {{
    {u"元旦", u"元旦"},
    {u"除夕", u"除夕"},
    {u"春节", u"春节"},
    {u"清明", u"清明"},
    {u"劳动", u"劳动节"},
    {u"端午", u"端午节"},
    {u"中秋", u"中秋节"},
    {u"国庆", u"国庆节"},
}};

constexpr double pluginPointSize = 9;
constexpr double solarTermAlpha = 0.85;

} // namespace

std::optional<QString> ChineseCalendarCellPlugin::shortHolidayName(const QString& title) {
    // Tested before the table, because a make-up day's title can also name the holiday: "春节 班"
    // would otherwise match 春节.
    if (title.contains(QStringView(u"班")))
        return std::nullopt;
    for (const auto& [key, shortName] : shortHolidayMapping) {
        if (title.contains(QStringView(key)))
            return QString::fromUtf16(shortName);
    }
    return std::nullopt;
}

ChineseCalendarCellPlugin::ChineseCalendarCellPlugin(platform::Date date,
                                                     const QStringList& holidays,
                                                     const platform::Calendar& calendar) {
    const auto lunar = ChineseLunarDate::from(date, calendar.timeZone());
    if (!lunar)
        return;
    // Set before the branches below can return, so the first-day flag reaches the font whichever
    // text wins.
    font_ = CellFont{pluginPointSize, lunar->isFirstDay};
    for (const QString& title : holidays) {
        if (auto name = shortHolidayName(title)) {
            text_ = std::move(name);
            textColor_ = GridColor::of(core::CalendarColor::systemRed);
            return;
        }
    }
    if (const auto term = ChineseSolarTerm::from(date, calendar)) {
        text_ = term->name;
        textColor_ = GridColor::of(core::CalendarColor::systemBrown).withAlpha(solarTermAlpha);
        return;
    }
    text_ = lunar->cellText;
    textColor_ = GridColor::secondaryLabel();
}

} // namespace orvo::app
