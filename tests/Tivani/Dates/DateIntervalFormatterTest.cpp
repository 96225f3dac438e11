/*
 * Compares the app's interval formatter with the platform's to show that typographic spaces and
 * dashes come out as plain ones. Ranges start at 10:00 UTC, so expected times follow from the zone
 * in use. The order of setter calls matters, as a later calendar or template overrides what was
 * set before.
 */
#include "Tivani/Dates/DateIntervalFormatter.h"

#include <gtest/gtest.h>

using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::DateStyle;
using orvo::platform::Locale;
using orvo::platform::TimeZone;

namespace {

const Calendar englishUtc(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")),
                          TimeZone::utc());
const Date tenAm = Date::fromSecondsSince1970(1'797'415'200); // 2026-12-16 10:00 UTC

TEST(DateIntervalFormatter, TimeRangesComeOutInPlainSpacesAndAHyphen) {
    orvo::platform::DateIntervalFormatter icu(englishUtc);
    orvo::app::DateIntervalFormatter plain(englishUtc);
    icu.setTimeStyle(DateStyle::short_);
    plain.setDateStyle(DateStyle::none);
    plain.setTimeStyle(DateStyle::short_);
    const Date end = tenAm.addingSeconds(90 * 60);

    // The platform's text has thin spaces around an en dash and a narrow no-break space before AM,
    // which look like the plain ones but compare unequal.
    EXPECT_EQ(icu.string(tenAm, end), QStringLiteral("10:00\u2009\u2013\u200911:30\u202FAM"));
    EXPECT_EQ(plain.string(tenAm, end), QStringLiteral("10:00 - 11:30 AM"));

    // The template takes over from the styles set above. Both days share a month, so it appears
    // once.
    plain.setTemplate(QStringLiteral("MMMd"));
    EXPECT_EQ(plain.string(tenAm, tenAm.addingSeconds(2 * 86400)), QStringLiteral("Dec 16 - 18"));
}

TEST(DateIntervalFormatter, SettingTheCalendarSetsItsZoneAndLocale) {
    orvo::app::DateIntervalFormatter formatter(englishUtc);
    // Set first so that the calendar has a different zone to override.
    formatter.setTimeZone(*TimeZone::fromIdentifier(QStringLiteral("Asia/Tokyo")));
    const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                          *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
    formatter.setCalendar(prague);
    EXPECT_EQ(formatter.timeZone(), prague.timeZone());
    formatter.setTemplate(QStringLiteral("Hm"));
    // Czech sets its en dash without spaces.
    EXPECT_EQ(formatter.string(tenAm, tenAm.addingSeconds(3600)), QStringLiteral("11:00-12:00"));
}

} // namespace
