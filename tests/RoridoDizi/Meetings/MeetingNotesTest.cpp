/*
 * Checks the two directions a meeting's notes travel: visible() strips the Teams block and the
 * join link from stored text for showing, and raw() joins an edited text to the part that was
 * hidden. Two tables drive each direction alone, and the last test chains them to prove that
 * showing and saving unchanged notes gives back the same text. All cases share one link and two
 * blocks built around it. The fixture sets the language variables, since the blocks exist in more
 * than one language.
 */
#include "RoridoDizi/Meetings/MeetingNotes.h"

#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace orvo::core;

namespace {

const QUrl
    kJoin(QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Ameeting%40thread.v2/0"));
// Taken from the encoded form so that %3A and %40 appear in the text just as in the link. The
// constants below build on this one, and globals in one source file are initialised from top to
// bottom, so their order must stay.
const QString kLink = QString::fromUtf8(kJoin.toEncoded());
const QString kEnglishBlock = QStringLiteral("Microsoft Teams meeting\nJoin: ") + kLink;
const QString kPortugueseBlock = QStringLiteral("Reunião do Microsoft Teams\nEntrar: ") + kLink;

class MeetingNotesTest : public ::testing::Test {
    // LANG decides the message language only when the other three do not, so they are given null.
    // As a member it lives for one test, because a new fixture object is made for each.
    orvo::test::ScopedEnvironment language_{{"LANGUAGE", nullptr},
                                            {"LC_ALL", nullptr},
                                            {"LC_MESSAGES", nullptr},
                                            {"LANG", "en_US.UTF-8"}};
};

// Outer blanks are trimmed but inner ones stay: taking the link out of "x link y" leaves two
// spaces. When nothing remains the result is nullopt, not an empty string. Without a link even a
// complete block stays.
TEST_F(MeetingNotesTest, VisibleNotesHideTheBlocksAndTheLink) {
    struct Case {
        const char* what;
        std::optional<QString> notes;
        std::optional<QUrl> link;
        std::optional<QString> expected;
    } cases[] = {
        {"no notes", std::nullopt, kJoin, std::nullopt},
        {"only the block", kEnglishBlock, kJoin, std::nullopt},
        {"notes then the block", QStringLiteral("Agenda\n\n") + kEnglishBlock, kJoin,
         QStringLiteral("Agenda")},
        {"the Portuguese block in an English session",
         QStringLiteral("Pauta\n\n") + kPortugueseBlock, kJoin, QStringLiteral("Pauta")},
        {"the link in angle brackets", QStringLiteral("Join <") + kLink + QStringLiteral("> now"),
         kJoin, QStringLiteral("Join  now")},
        {"the bare link", QStringLiteral("x ") + kLink + QStringLiteral(" y"), kJoin,
         QStringLiteral("x  y")},
        {"empty brackets left by the mail", QStringLiteral("  Hello < \t>  "), std::nullopt,
         QStringLiteral("Hello")},
        {"another link stays", QStringLiteral("See https://x.example/"), kJoin,
         QStringLiteral("See https://x.example/")},
        {"no link given", kEnglishBlock, std::nullopt, kEnglishBlock},
        {"blank notes", QStringLiteral(" \n "), kJoin, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeetingNotes::visible(c.notes, c.link), c.expected) << c.what;
}

// The edit is trimmed, then an empty line and the stored block follow; an empty edit gets no empty
// line. Old words around the block, such as "x", are dropped because the edit replaces them.
TEST_F(MeetingNotesTest, RawNotesPutBackWhatTheStoredNotesCarried) {
    struct Case {
        const char* what;
        QString edited;
        std::optional<QString> original;
        std::optional<QUrl> link;
        QString expected;
    } cases[] = {
        {"block added back after an empty line", QStringLiteral("  Agenda \n"), kEnglishBlock,
         kJoin, QStringLiteral("Agenda\n\n") + kEnglishBlock},
        {"empty edit keeps the block alone", QString(), kEnglishBlock, kJoin, kEnglishBlock},
        {"the stored block's language wins", QStringLiteral("Pauta"),
         QStringLiteral("x\n\n") + kPortugueseBlock, kJoin,
         QStringLiteral("Pauta\n\n") + kPortugueseBlock},
        {"only the bare link was stored", QStringLiteral("Notes"),
         QStringLiteral("Join at ") + kLink, kJoin, QStringLiteral("Notes\n\n") + kLink},
        {"stored notes without the link", QStringLiteral(" Notes "), QStringLiteral("Old"), kJoin,
         QStringLiteral("Notes")},
        {"no stored notes", QStringLiteral("Notes"), std::nullopt, kJoin, QStringLiteral("Notes")},
        {"no link", QStringLiteral("Notes"), kEnglishBlock, std::nullopt, QStringLiteral("Notes")},
        {"an empty link is no link", QStringLiteral("Notes"), kEnglishBlock, QUrl(),
         QStringLiteral("Notes")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeetingNotes::raw(c.edited, c.original, c.link), c.expected) << c.what;
}

TEST_F(MeetingNotesTest, EditingRoundTripKeepsTheBlock) {
    const QString stored = QStringLiteral("Agenda: budget\n\n") + kEnglishBlock;
    const std::optional<QString> shown = MeetingNotes::visible(stored, kJoin);
    // Must be an ASSERT: the next line dereferences the optional.
    ASSERT_EQ(shown, QStringLiteral("Agenda: budget"));
    EXPECT_EQ(MeetingNotes::raw(*shown, stored, kJoin), stored);
}

} // namespace
