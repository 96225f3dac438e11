/*
 * Checks how text is split into the characters a reader sees, as boundary positions, as separate
 * strings and as the length of the first one.
 */
#include "platform/foundation/GraphemeClusters.h"

#include <gtest/gtest.h>

using namespace orvo::platform;

namespace {

// Positions count UTF-16 units and include both 0 and the end, so n characters give n + 1 entries
// and an empty text gives {0}. The family emoji is 2 + 1 + 2 + 1 + 2 = 8 units long but has no
// boundary inside.
TEST(GraphemeClusters, BoundariesFallBetweenUserPerceivedCharacters) {
    struct Case {
        const char* what;
        QString text;
        std::vector<qsizetype> boundaries;
    } cases[] = {
        {"empty", QString(), {0}},
        {"plain letters", QStringLiteral("ab"), {0, 1, 2}},
        {"a combining accent joins its letter", QString::fromUtf16(u"e\u0301x"), {0, 2, 3}},
        {"a surrogate pair is one character", QString::fromUtf16(u"😀a"), {0, 2, 3}},
        {"a flag is two regional indicators", QString::fromUtf16(u"🇨🇿!"), {0, 4, 5}},
        {"a family joined by ZWJ", QString::fromUtf16(u"👩\u200D👩\u200D👧x"), {0, 8, 9}},
        {"CR LF is one character", QStringLiteral("\r\nz"), {0, 2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graphemeClusterBoundaries(c.text), c.boundaries) << c.what;
}

TEST(GraphemeClusters, ClustersAndFirstLength) {
    const QString text = QString::fromUtf16(u"e\u0301😀z");
    EXPECT_EQ(graphemeClusters(text), (QStringList{QString::fromUtf16(u"e\u0301"),
                                                   QString::fromUtf16(u"😀"), QStringLiteral("z")}));
    // The length is in UTF-16 units: the letter and its accent make 2.
    EXPECT_EQ(firstGraphemeClusterLength(text), 2);
    EXPECT_EQ(firstGraphemeClusterLength(QString()), 0);
    EXPECT_TRUE(graphemeClusters(QString()).isEmpty());
}

} // namespace
