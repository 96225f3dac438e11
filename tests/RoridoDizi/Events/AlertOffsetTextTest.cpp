/*
 * Checks the text for an alert's offset from its event, given in seconds, with negative values
 * before the event and positive ones after it. One table pins unit, rounding and wording in
 * English and Portuguese, the other which locales get Portuguese.
 */
#include "RoridoDizi/Events/AlertOffsetText.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using orvo::core::AlertOffsetText;
using orvo::platform::Locale;

namespace {

// The offset is rounded to whole seconds, so -0.4 becomes 0 and -0.5 one second. From a minute up,
// spare seconds are dropped before the unit is picked: -3630 is 60 whole minutes and so 1 hour,
// while -5400 is no whole number of hours and stays 90 min. NaN, infinity and -1e30 fit no 64-bit
// count and read as the time of the event.
TEST(AlertOffsetText, LabelsInBothLanguages) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double offset;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {-900, "15 min before", "15 min antes"},
        {300, "5 min after", "5 min depois"},
        {-3600, "1 hour before", "1 hora antes"},
        {-7200, "2 hours before", "2 horas antes"},
        {-5400, "90 min before", "90 min antes"},
        {-86400, "1 day before", "1 dia antes"},
        {172800, "2 days after", "2 dias depois"},
        {-604800, "1 week before", "1 semana antes"},
        {-1209600, "2 weeks before", "2 semanas antes"},
        {-30, "30 sec before", "30 s antes"},
        {-90, "1 min before", "1 min antes"},
        {-3630, "1 hour before", "1 hora antes"},
        {-0.4, "At time of event", "Na hora do evento"},
        {-0.5, "1 sec before", "1 s antes"},
        {0, "At time of event", "Na hora do evento"},
        {nan, "At time of event", "Na hora do evento"},
        {std::numeric_limits<double>::infinity(), "At time of event", "Na hora do evento"},
        {-1e30, "At time of event", "Na hora do evento"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlertOffsetText::title(c.offset, Locale(QStringLiteral("en_US"))),
                  QString::fromUtf8(c.english))
            << c.offset;
        EXPECT_EQ(AlertOffsetText::title(c.offset, Locale(QStringLiteral("pt_BR"))),
                  QString::fromUtf8(c.portuguese))
            << c.offset;
    }
}

// The language part decides, so pt, pt_BR and pt_PT share one text, while es_ES gets English.
TEST(AlertOffsetText, PortugueseForAnyPortugueseLocaleOnly) {
    struct Case {
        const char* locale;
        const char* label;
    } cases[] = {
        {"pt_BR", "1 dia antes"},  {"pt_PT", "1 dia antes"},  {"pt", "1 dia antes"},
        {"es_ES", "1 day before"}, {"en_GB", "1 day before"}, {"", "1 day before"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlertOffsetText::title(-86400, Locale(QString::fromLatin1(c.locale))),
                  QString::fromUtf8(c.label))
            << c.locale;
}

} // namespace
