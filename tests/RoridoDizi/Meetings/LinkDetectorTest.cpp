/*
 * Pins down which stretches of free text count as links, how each one is normalised, and how the
 * search behaves on very long input. Table rows go through foundIn, which reduces the detected
 * links to their encoded URLs so that plain strings can be compared; the range test reads the
 * DetectedLink values directly. The length tests build their input from maxScannedLength, so they
 * follow that limit if it changes.
 */
#include "RoridoDizi/Meetings/LinkDetector.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;

namespace {

QStringList foundIn(const QString& text) {
    QStringList found;
    for (const DetectedLink& link : LinkDetector::links(text))
        found += QString::fromUtf8(link.url.toEncoded());
    return found;
}

TEST(LinkDetector, FindsLinksInFreeText) {
    // A bare host needs a path to count: "zoom.us/j/123" becomes an http link, while "zoom.us is
    // down" gives none. Closing punctuation and brackets are cut from the end, but a bracket
    // opened inside the link stays, as in Foo_(bar).
    struct Case {
        const char* what;
        QString text;
        QStringList expected;
    } cases[] = {
        {"a web link",
         QStringLiteral("Join https://zoom.us/j/123?pwd=a1 now"),
         {"https://zoom.us/j/123?pwd=a1"}},
        {"sentence punctuation after it",
         QStringLiteral("See https://x.example/a, then."),
         {"https://x.example/a"}},
        {"a full stop ends it",
         QStringLiteral("Link: https://x.example/a."),
         {"https://x.example/a"}},
        {"in brackets",
         QStringLiteral("(https://x.example/a) [https://y.example/b]"),
         {"https://x.example/a", "https://y.example/b"}},
        {"brackets of its own",
         QStringLiteral("https://x.example/Foo_(bar) ok"),
         {"https://x.example/Foo_(bar)"}},
        {"in angle brackets",
         QStringLiteral("Join:<https://teams.microsoft.com/l/meetup-join/1>"),
         {"https://teams.microsoft.com/l/meetup-join/1"}},
        {"in quotes",
         QStringLiteral("href=\"https://x.example/q\" “https://y.example/r”"),
         {"https://x.example/q", "https://y.example/r"}},
        {"application schemes",
         QStringLiteral("msteams:/l/meetup-join/1 or zoommtg://zoom.us/join"),
         {"msteams:/l/meetup-join/1", "zoommtg://zoom.us/join"}},
        {"mail", QStringLiteral("write to mailto:ana@example.com"), {"mailto:ana@example.com"}},
        {"a host with a path",
         QStringLiteral("zoom.us/j/123 and meet.google.com/abc-defg-hij"),
         {"http://zoom.us/j/123", "http://meet.google.com/abc-defg-hij"}},
        {"www", QStringLiteral("www.example.com"), {"http://www.example.com"}},
        {"upper-case scheme",
         QStringLiteral("HTTPS://Meet.Google.com/ABC"),
         {"https://meet.google.com/ABC"}},
        {"one per line",
         QStringLiteral("https://a.example/1\nhttps://b.example/2"),
         {"https://a.example/1", "https://b.example/2"}},
        {"a link right after a colon",
         QStringLiteral("Teams:https://x.example/1"),
         {"https://x.example/1"}},
        {"no link", QStringLiteral("Lunch at noon. No links here: just text."), {}},
        {"an address is not a host", QStringLiteral("ana@zoom.us/j/1"), {}},
        {"a host without a path", QStringLiteral("zoom.us is down"), {}},
        {"nothing left after the punctuation", QStringLiteral("www.,  mailto:.  https://."), {}},
        {"empty", QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foundIn(c.text), c.expected) << c.what;
}

TEST(LinkDetector, RangesIndexTheTextAsGiven) {
    // The emoji takes two UTF-16 units, so the link starts at 9 and not at 8. A range counted in
    // code points or UTF-8 bytes would cut out the wrong stretch.
    const QString text = QStringLiteral("Ação 🎉 (https://x.example/a).");
    const std::vector<DetectedLink> links = LinkDetector::links(text);
    // ASSERT stops the test here, because links[0] must not be read from an empty vector.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(text.mid(links[0].range.location, links[0].range.length),
              QStringLiteral("https://x.example/a"));
}

TEST(LinkDetector, ScansOnlyTheStartOfAHugeText) {
    const QString link = QStringLiteral("https://zoom.us/j/1");
    const QString filler(LinkDetector::maxScannedLength, u'x');
    EXPECT_EQ(foundIn(link + u' ' + filler).size(), 1);
    EXPECT_TRUE(foundIn(filler + u' ' + link).isEmpty());
    // A link cut by the end of the scanned part is not taken in its shortened form.
    const QString cut = QString(LinkDetector::maxScannedLength - 10, u' ') + link + link;
    EXPECT_TRUE(foundIn(cut).isEmpty());
}

TEST(LinkDetector, LongRunsWithoutLinksStayCheap) {
    // Each of these would make a careless pattern retry from every character.
    // A search that ran out of time would find nothing at all, the link at the end included.
    const qsizetype room = LinkDetector::maxScannedLength - 100;
    // The 100 characters held back leave space for the appended link, which takes 20 with its
    // blank. Each repeat count is divided by the length of its unit, so no text outgrows room.
    const QStringList texts = {
        QString(room, u'a'),
        QStringLiteral("a.").repeated(room / 2),
        QStringLiteral("a-").repeated(room / 2),
        QStringLiteral("ab:").repeated(room / 3),
        QStringLiteral("a.b/").repeated(room / 4),
        QStringLiteral("www.").repeated(room / 4),
    };
    // Looks for the last link among the results instead of comparing the whole list, since filler
    // such as "a.b/" has the form of a host with a path and may be found too.
    for (const QString& text : texts)
        EXPECT_TRUE(foundIn(text + QStringLiteral(" https://zoom.us/j/1"))
                        .contains(QStringLiteral("https://zoom.us/j/1")));
}

} // namespace
