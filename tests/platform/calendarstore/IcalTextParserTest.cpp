/*
 * Compares parseIcalText with libical's own string parser by writing both resulting trees back to
 * text, over a range of line endings, foldings and damaged inputs. A separate test builds very
 * deep trees and checks that measuring, walking and freeing them works for each line ending.
 */
#include "platform/calendarstore/IcalTextParser.h"

#include "platform/calendarstore/IcalSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

using orvo::platform::calendarstore::componentDepth;
using orvo::platform::calendarstore::forEachComponent;
using orvo::platform::calendarstore::IcalComponentPtr;
using orvo::platform::calendarstore::parseIcalText;

namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

// The placeholder for null lets two parsers that both return no component compare as equal, while
// null against a tree still fails. The string belongs to libical, so it is copied into the
// QByteArray.
QByteArray written(icalcomponent* component) {
    return component ? QByteArray(icalcomponent_as_ical_string(component)) : QByteArray("(none)");
}

// A '|' in `lines` separates content lines, and each one gets `end`; two in a row give an empty
// line. Breaks written directly into `lines`, such as a fold, are left as they are and do not
// follow `end`.
QByteArray calendar(const QByteArray& lines, const QByteArray& end = "\r\n") {
    QByteArray text;
    for (const QByteArray& line :
         QByteArray("BEGIN:VCALENDAR|VERSION:2.0|PRODID:-//test//EN|BEGIN:VEVENT|UID:u|"
                    "DTSTART:20260301T090000Z|")
                 .append(lines)
                 .append("|END:VEVENT|END:VCALENDAR")
                 .split('|'))
        text += line + end;
    return text;
}

// The fold goes in before characters 72, 145, 218 and so on of the value, so 5000 characters are
// folded 68 times. An empty `fold` leaves one unbroken line. The cycling alphabet makes a lost or
// doubled byte at a piece boundary show up in the comparison.
QByteArray longFoldedLine(int length, const QByteArray& fold) {
    QByteArray line = "DESCRIPTION:";
    for (int at = 0; at < length; ++at) {
        if (at % 73 == 72)
            line += fold;
        line += static_cast<char>('a' + at % 26);
    }
    return line;
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
struct Shape {
    const char* name;
    QByteArray text;
};

// Whatever the text's shape, the linear reader hands libical the same lines as libical's own
// string reader, so the two give the same calendar.
class IcalTextParserShapes : public testing::TestWithParam<Shape> {};

TEST_P(IcalTextParserShapes, ParsesAsLibicalsStringReaderDoes) {
    const QByteArray& text = GetParam().text;
    const Component expected(icalparser_parse_string(text.constData()), icalcomponent_free);
    const Component parsed(parseIcalText(text), icalcomponent_free);
    EXPECT_EQ(written(parsed.get()), written(expected.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IcalTextParserShapes,
    testing::Values(
        Shape{"crlf", calendar("SUMMARY:Planning")},
        Shape{"lf", calendar("SUMMARY:Planning", "\n")},
        Shape{"cr_alone", calendar("SUMMARY:Planning", "\r")},
        Shape{"folded_with_a_space", calendar("SUMMARY:Plan\r\n ning")},
        Shape{"folded_with_a_tab", calendar("SUMMARY:Plan\r\n\tning")},
        Shape{"long_line_folded_across_pieces", calendar(longFoldedLine(5000, "\r\n "))},
        Shape{"long_line_folded_with_lf", calendar(longFoldedLine(5000, "\n "), "\n")},
        Shape{"long_line_unfolded", calendar(longFoldedLine(200000, ""))},
        Shape{"no_final_line_end", calendar("SUMMARY:Planning").chopped(2)},
        Shape{"trailing_spaces", calendar("SUMMARY:Planning   ")},
        Shape{"blank_lines", calendar("SUMMARY:Planning|||LOCATION:Room")},
        Shape{"lf_then_cr_alone",
              calendar("SUMMARY:Planning", "\n").replace("END:VEVENT\n", "END:VEVENT\r")},
        Shape{"unfinished", QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u\r\n")},
        Shape{"two_calendars", calendar("SUMMARY:One") + calendar("SUMMARY:Two")},
        Shape{"damaged_line", calendar("SUMMARY;X=:Planning|NOCOLON")},
        Shape{"empty", QByteArray()}),
    [](const testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

// libical builds a tree as deep as the text nests; the store measures and frees it without
// recursing, whatever the lines end with.
TEST(IcalTextParser, TreesOfAnyDepthAreMeasuredAndFreed) {
    const int nesting = 80'000;
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        QByteArray inside;
        for (int level = 0; level < nesting; ++level)
            inside += "BEGIN:X" + end;
        // An END line without a name still closes the innermost component, so these lines bring
        // the nesting back to the event.
        for (int level = 0; level < nesting; ++level)
            inside += "END:" + end;
        const QByteArray text = "BEGIN:VCALENDAR" + end + "BEGIN:VEVENT" + end + inside +
                                "END:VEVENT" + end + "END:VCALENDAR" + end;
        const IcalComponentPtr parsed(parseIcalText(text));
        ASSERT_TRUE(parsed);
        // The calendar and the event add two levels to the nested ones: 80,000 + 2 = 80,002. Each
        // level holds a single component, so the walk below has to visit the same number.
        EXPECT_EQ(componentDepth(parsed.get()), nesting + 2) << end.toHex().constData();
        int components = 0;
        forEachComponent(parsed.get(), [&](icalcomponent*) { ++components; });
        EXPECT_EQ(components, nesting + 2) << end.toHex().constData();
    }
}

} // namespace
