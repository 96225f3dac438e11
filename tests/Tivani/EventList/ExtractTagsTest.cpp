/*
 * Runs extractTags over a table of texts and compares both the tags and the remaining text.
 */
#include "Tivani/EventList/ExtractTags.h"

#include <gtest/gtest.h>

using orvo::app::ExtractedTags;
using orvo::app::extractTags;

namespace {

TEST(ExtractTags, SplitsHashWordsFromTheRest) {
    struct Case {
        const char* text;
        ExtractedTags expected;
    };
    // A lone "#" gives an empty tag, while one at the end of a word is ordinary text. Runs of
    // spaces shrink only when a tag was taken out.
    const Case cases[] = {
        {"lunch  with  ana", {{}, "lunch  with  ana"}}, // no "#": untouched
        {"#work lunch", {{"work"}, "lunch"}},
        {"lunch #Work  with #team ana", {{"Work", "team"}, "lunch with ana"}},
        {"# lunch", {{""}, "lunch"}},
        {"c#", {{}, "c#"}},
        {"", {{}, ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extractTags(QString::fromUtf8(c.text)), c.expected) << c.text;
}

} // namespace
