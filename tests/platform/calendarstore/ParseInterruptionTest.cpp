/*
 * Checks how far a ParseInterruption reaches: while it lives, a parse on the thread that made it
 * is given up once the flag is set, even if that happens after construction. Other threads, and
 * parses after its destruction, are unaffected.
 */
#include "platform/calendarstore/ParseInterruption.h"

#include "platform/calendarstore/ItemFile.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <thread>

using namespace orvo::platform::calendarstore;

namespace {

const QByteArray
    event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
          "DTSTART:20260301T100000Z\r\nSUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");

TEST(ParseInterruption, AParseUnderAStoppedInterruptionIsGivenUp) {
    std::atomic<bool> stop{false};
    const ParseInterruption interruption(stop);
    EXPECT_NO_THROW(parseItemFile(event)) << "not stopped yet";
    stop = true;
    try {
        parseItemFile(event);
        ADD_FAILURE() << "the parse went on after the stop";
    } catch (const MalformedItemFile& error) {
        EXPECT_STREQ(error.what(), "not read: the store stopped");
    }
}

TEST(ParseInterruption, ParsesElsewhereRunToTheirEnd) {
    std::atomic<bool> stop{true};
    {
        const ParseInterruption interruption(stop);
        std::thread other([] { EXPECT_NO_THROW(parseItemFile(event)) << "another thread"; });
        // Joined inside the block, so the interruption is still alive while the other thread
        // parses.
        other.join();
    }
    EXPECT_NO_THROW(parseItemFile(event)) << "after the interruption's end";
}

} // namespace
