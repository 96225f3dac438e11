/*
 * Turns an instant into Chinese month and day names by asking a Chinese-calendar Calendar for
 * numeric fields and looking them up in tables. The instant is first reduced to a Gregorian day in
 * the requested zone, and zone and day together form the key of a process-wide cache guarded by a
 * mutex. A miss is computed with the lock released and then stored, the empty answer included.
 */
#include "Tivani/MonthGrid/ChineseLunarDate.h"

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"

#include <QHash>

#include <array>
#include <mutex>

namespace orvo::app {

namespace {

using platform::Calendar;
using platform::CalendarComponent;

const std::array<const char16_t*, 12> monthNames = {u"正月", u"二月", u"三月", u"四月",
                                                    u"五月", u"六月", u"七月", u"八月",
                                                    u"九月", u"十月", u"冬月", u"腊月"};
const char16_t* const leapMonthPrefix = u"闰";
const std::array<const char16_t*, 30> dayNames = {
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十"};

std::optional<ChineseLunarDate> compute(platform::Date date, const platform::TimeZone& zone) {
    const Calendar chinese(Calendar::Identifier::chinese, platform::Locale(QStringLiteral("zh_CN")),
                           zone);
    const auto fields = chinese.components({CalendarComponent::year, CalendarComponent::month,
                                            CalendarComponent::day, CalendarComponent::isLeapMonth},
                                           date);
    // The fields index the two name tables, so a missing or out-of-range value has to stop here,
    // before the subtraction of 1 and the lookup.
    if (!fields.month || !fields.day || *fields.month < 1 || *fields.month > 12 ||
        *fields.day < 1 || *fields.day > 30)
        return std::nullopt;
    QString month = QString::fromUtf16(monthNames[static_cast<std::size_t>(*fields.month - 1)]);
    // A leap month carries the number of the month it repeats, so only the flag tells them apart:
    // month 4 is 四月, or 闰四月 when leap.
    if (fields.isLeapMonth.value_or(false))
        month.prepend(QString::fromUtf16(leapMonthPrefix));
    const QString day = QString::fromUtf16(dayNames[static_cast<std::size_t>(*fields.day - 1)]);
    const bool isFirstDay = *fields.day == 1;
    // Month 1, day 1 gives the cell text 正月 and the full text 正月初一; day 2 gives 初二 and 正月初二.
    return ChineseLunarDate{isFirstDay ? month : day, month + day, isFirstDay};
}

// Instants are reduced to the start of their day before being cached, so a grid's cells and
// the status item's clock share entries.
struct LunarCache {
    std::mutex mutex;
    QHash<QString, std::optional<ChineseLunarDate>> byDay;
};

LunarCache& cache() {
    static LunarCache instance;
    return instance;
}

} // namespace

std::optional<ChineseLunarDate> ChineseLunarDate::from(platform::Date date) {
    return from(date, platform::TimeZone::current());
}

std::optional<ChineseLunarDate> ChineseLunarDate::from(platform::Date date,
                                                       const platform::TimeZone& zone) {
    const Calendar civil(Calendar::Identifier::gregorian,
                         platform::Locale(QStringLiteral("en_US_POSIX")), zone);
    const auto day = civil.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day}, date);
    // The zone belongs in the key because the lunar date is computed in that zone. The separators
    // keep 2026-1-11 and 2026-11-1 apart.
    const QString key = QStringLiteral("%1|%2-%3-%4")
                            .arg(zone.identifier())
                            .arg(day.year.value_or(0))
                            .arg(day.month.value_or(0))
                            .arg(day.day.value_or(0));
    LunarCache& shared = cache();
    {
        // The answer is copied out while the lock is held, so a clear() on another thread cannot
        // invalidate it.
        std::lock_guard lock(shared.mutex);
        if (const auto found = shared.byDay.constFind(key); found != shared.byDay.constEnd())
            return *found;
    }
    auto answer = compute(date, zone);
    // Two threads that miss the same day both compute it; the later insert replaces an equal
    // value.
    std::lock_guard lock(shared.mutex);
    // The days a person pages through stay far below this; the bound only keeps a long
    // session from growing the cache without end.
    if (shared.byDay.size() > 20'000)
        shared.byDay.clear();
    shared.byDay.insert(key, answer);
    return answer;
}

} // namespace orvo::app
