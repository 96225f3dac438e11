#include "platform/calendarstore/CalendarFileText.h"

#include <gtest/gtest.h>

using namespace orvo::platform::calendarstore;

namespace {

TEST(CalendarFileText, OnlyCrlfEndsALine) {
    const struct Case {
        const char* what;
        QByteArray written;
        QByteArray expected;
    } cases[] = {
        {"lines and folds in CRLF stay", "A:b\r\nC:d\r\n e\r\n", "A:b\r\nC:d\r\n e\r\n"},
        {"a CR inside a value goes", "URL:https://a/x\ry\r\n", "URL:https://a/xy\r\n"},
        {"an LF inside a value goes", "URL:https://a/x\ny\r\n", "URL:https://a/xy\r\n"},
        {"a CR just before a line's CRLF goes", "A:b\r\r\nC:d\r\n", "A:b\r\nC:d\r\n"},
        {"a CR at the very end goes", "A:b\r\nC:d\r", "A:b\r\nC:d"},
        {"an LF then a CR is no CRLF", "A:b\n\rC:d\r\n", "A:bC:d\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withCrlfLineEndsOnly(c.written), c.expected) << c.what;
}

} // namespace
