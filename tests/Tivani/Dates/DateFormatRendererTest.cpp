/*
 * Covers date formats in which a run of pattern letters can carry its own offset, as in
 * HH:mm@GMT-3. Such a run is rendered first and put back as a quoted literal, so the ordinary
 * formatter that handles the rest copies it unchanged. The three tests follow those stages: the
 * replaced pattern, the finished text, and the parsing of the offset itself. A suffix that is not
 * a valid offset leaves the format as it was.
 */
#include "Tivani/Dates/DateFormatRenderer.h"

#include <gtest/gtest.h>

using orvo::app::DateFormatRenderer;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::platform::TimeZone;

namespace {

const Calendar englishUtc(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")),
                          TimeZone::utc());
const Date threePm = Date::fromSecondsSince1970(1'797'433'200); // Wed 2026-12-16 15:00 UTC

TEST(DateFormatRenderer, SuffixedRunsBecomeLiteralsRenderedInTheirOffset) {
    struct Case {
        const char* what;
        QString format;
        QString pattern;
    };
    // 15:00 UTC is 12:00 at GMT-3 and 20:30 at GMT+5:30. A literal right behind a run is merged
    // into it, because two quotes side by side mean one quote character in a pattern: '16:00'
    // followed by 'h' would print a quote between them. For the same reason a quote inside the
    // rendered text is doubled.
    const Case cases[] = {
        {"west of GMT", "HH:mm@GMT-3", "'12:00'"},
        {"with minutes", "HH:mm@GMT+5:30", "'20:30'"},
        {"only the suffixed run", "HH:mm HH:mm@GMT+1", "HH:mm '16:00'"},
        {"each run in its own offset", "HH@GMT+1 HH@GMT+2", "'16' '17'"},
        {"a following literal joins the quotes", "HH:mm@GMT+1'h'", "'16:00h'"},
        {"a doubled quote in the following literal", "HH@GMT+1' o''clock'", "'16 o''clock'"},
        {"a quote in the rendered text is doubled", "HH''mm@GMT+1", "'16''00'"},
        {"an unterminated literal is not merged", "HH:mm@GMT+1'h", "'16:00''h"},
        {"hours above 14", "HH:mm@GMT+15", "HH:mm@GMT+15"},
        {"minutes above 59", "HH:mm@GMT+1:60", "HH:mm@GMT+1:60"},
        {"not GMT", "HH:mm@UTC+1", "HH:mm@UTC+1"},
        {"no complete token", "HH:mm@GMT", "HH:mm@GMT"},
        {"no token at all", "E d MMM yyyy", "E d MMM yyyy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateFormatRenderer::replaceTimeZoneTokens(c.format, threePm, englishUtc),
                  c.pattern)
            << c.what;
}

TEST(DateFormatRenderer, RendersTheRestOfTheFormatInTheCalendarsZone) {
    const Calendar prague =
        englishUtc.withTimeZone(*TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
    // One instant appears in two zones: 15:00 UTC is 16:00 in Prague and 10:00 at GMT-5.
    EXPECT_EQ(DateFormatRenderer::render(QStringLiteral("E d MMM HH:mm, HH:mm@GMT-5 'NY'"), threePm,
                                         prague),
              QStringLiteral("Wed 16 Dec 16:00, 10:00 NY"));
    EXPECT_EQ(DateFormatRenderer::render(QStringLiteral("E d MMM yyyy"), threePm, englishUtc),
              QStringLiteral("Wed 16 Dec 2026"));
}

TEST(DateFormatRenderer, OffsetTokensGiveFixedZones) {
    struct Case {
        QString token;
        std::optional<int> secondsFromGmt;
    };
    // The sign covers the minutes too, so -5:30 is -19800 seconds and not -16200. Hours go up to
    // 14 and minutes up to 59, and -0 is a valid offset of zero, not a failure.
    const Case cases[] = {
        {"GMT+3", 3 * 3600},      {"GMT-5:30", -(5 * 3600 + 30 * 60)},
        {"GMT+14", 14 * 3600},    {"GMT-0", 0},
        {"GMT+15", std::nullopt}, {"GMT+1:60", std::nullopt},
        {"GMT+", std::nullopt},   {"GMT*3", std::nullopt},
        {"UTC+1", std::nullopt},  {"GMT+1:2:3", std::nullopt},
        {"GMT+ 1", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto zone = DateFormatRenderer::timeZone(c.token);
        // Presence is compared first and stops the test on a mismatch, so the expected value is
        // read only where there is one.
        ASSERT_EQ(zone.has_value(), c.secondsFromGmt.has_value()) << c.token.toStdString();
        if (zone) {
            // A fixed offset does not depend on the date, so one instant is enough.
            EXPECT_EQ(zone->secondsFromGMT(threePm), *c.secondsFromGmt) << c.token.toStdString();
        }
    }
}

} // namespace
