/*
 * Checks what is read out of a meeting title typed in Portuguese or English: a place, a request
 * for Teams, mail addresses and names. It also checks the title that remains once the place, Teams
 * and address phrases are cut out; names stay in it. Each kind is tested on its own, mostly
 * through the parse helper, and then all in one title. Expected ranges are derived from the phrase
 * with rangeOf, so the rows state words instead of offsets.
 */
#include "RoridoDizi/Meetings/MeetingInstructionParser.h"

#include "tests/RoridoDizi/QuickEntry/QuickEntryTestSupport.h"

#include <gtest/gtest.h>

using namespace orvo::core;
using orvo::platform::TextRange;
using orvo::test::rangeOf;

namespace {

// The first argument is the title as typed, which the ranges refer to; the second is the title in
// which phrases are looked for and from which they are cut. Passing the same text twice suits
// every case where nothing was removed beforehand.
MeetingInstructions parse(const QString& title) {
    return MeetingInstructionParser::parse(title, title);
}

TEST(MeetingInstructionParser, EmptyTitleGivesNone) {
    EXPECT_EQ(parse(QString()), MeetingInstructions::none());
}

TEST(MeetingInstructionParser, Places) {
    struct Case {
        const char* title;
        // A single word after "no", "em" or "at" is not enough for a place: "em Lisboa" gives
        // none, while "em São Paulo" does. The "@" sign is explicit and accepts one word. A phrase
        // that opens the title is not taken, and a lower-case "no bar" is passed over in favour of
        // the later "no Café Central".
        std::optional<QString> location;
        const char* phrase; // the stretch of the place phrase, when there is one
        // The connector goes together with the place, and so does the comma, dash or semicolon
        // that ends it. A comma before a house number belongs to the place, as in "Rua Augusta,
        // 100".
        const char* cleaned;
    } cases[] = {
        {"Café no Shopping Central com Rita", QStringLiteral("Shopping Central"),
         "no Shopping Central", "Café com Rita"},
        {"Almoço no Outback", std::nullopt, nullptr, "Almoço no Outback"},
        {"Almoço no Outback Grill", QStringLiteral("Outback Grill"), "no Outback Grill", "Almoço"},
        {"Reunião @ Sala Azul", QStringLiteral("Sala Azul"), "@ Sala Azul", "Reunião"},
        {"Reunião @ Lisboa", QStringLiteral("Lisboa"), "@ Lisboa", "Reunião"},
        {"Reunião em Lisboa", std::nullopt, nullptr, "Reunião em Lisboa"},
        {"Reunião em São Paulo", QStringLiteral("São Paulo"), "em São Paulo", "Reunião"},
        {"Call at HQ", std::nullopt, nullptr, "Call at HQ"},
        {"Call at Main Office HQ", std::nullopt, nullptr, "Call at Main Office HQ"},
        {"Jantar na rua Augusta 100", QStringLiteral("rua Augusta 100"), "na rua Augusta 100",
         "Jantar"},
        {"Jantar na Rua Augusta, 100 com Rita", QStringLiteral("Rua Augusta, 100"),
         "na Rua Augusta, 100", "Jantar com Rita"},
        {"Lunch at The Old Mill - bring cake", QStringLiteral("The Old Mill"), "at The Old Mill",
         "Lunch bring cake"},
        {"Lunch at Casa da Maria; then back", QStringLiteral("Casa da Maria"), "at Casa da Maria",
         "Lunch then back"},
        {"Reunião no escritório Central", std::nullopt, nullptr, "Reunião no escritório Central"},
        {"No Shopping Central", std::nullopt, nullptr, "No Shopping Central"},
        {"Almoço no bar e no Café Central, depois", QStringLiteral("Café Central"),
         "no Café Central", "Almoço no bar e depois"},
        {"Almoço com Ana no Bar do Zé para conversar", QStringLiteral("Bar do Zé"), "no Bar do Zé",
         "Almoço com Ana para conversar"},
    };
    for (const auto& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        const MeetingInstructions found = parse(title);
        EXPECT_EQ(found.location, c.location) << c.title;
        // Stays empty when the row has no phrase, so those rows also prove that no range is
        // reported without a place.
        std::vector<TextRange> ranges;
        if (c.phrase)
            ranges.push_back(rangeOf(title, QString::fromUtf8(c.phrase)));
        EXPECT_EQ(found.locationRanges, ranges) << c.title;
        EXPECT_EQ(found.cleanedTitle, QString::fromUtf8(c.cleaned)) << c.title;
    }
}

TEST(MeetingInstructionParser, ThePlaceRangeIsItsLastOccurrenceInTheTypedTitle) {
    const QString title = QStringLiteral("Jantar no Bar Azul, depois NO BAR AZUL");
    const MeetingInstructions found = parse(title);
    EXPECT_EQ(found.location, QStringLiteral("Bar Azul"));
    // The search for the range ignores case and takes the last match, so it starts at 27 and not
    // at 7, where the place was recognised.
    EXPECT_EQ(found.locationRanges,
              (std::vector<TextRange>{rangeOf(title, QStringLiteral("NO BAR AZUL"))}));
    // The cut is made at the first phrase, so the cleaned title keeps the upper-case repetition
    // that the range points to.
    EXPECT_EQ(found.cleanedTitle, QStringLiteral("Jantar depois NO BAR AZUL"));

    // The cleaned title lost a date between the words, so the phrase is not in the title.
    const MeetingInstructions apart = MeetingInstructionParser::parse(
        QStringLiteral("Jantar no Bar amanhã Azul"), QStringLiteral("Jantar no Bar Azul"));
    // The place is still reported, because it is found in the second argument. Just the range is
    // missing, as "no Bar Azul" is not one unbroken stretch of the typed title.
    EXPECT_EQ(apart.location, QStringLiteral("Bar Azul"));
    EXPECT_TRUE(apart.locationRanges.empty());
}

TEST(MeetingInstructionParser, TeamsRequests) {
    struct Case {
        const char* title;
        // Phrases are listed in text order, and each includes its connector or sign. The word must
        // end after "teams", which rules out "Teamsters" and "teamsite", but "#teams" needs no
        // blank before it.
        std::vector<const char*> phrases;
        const char* cleaned;
    } cases[] = {
        {"Reunião no Teams", {"no Teams"}, "Reunião"},
        {"Sync #teams", {"#teams"}, "Sync"},
        {"Sync +TEAMS now", {"+TEAMS"}, "Sync now"},
        {"Call pelo Microsoft Teams", {"pelo Microsoft Teams"}, "Call"},
        {"Call on Teams, then via teams", {"on Teams", "via teams"}, "Call, then"},
        {"Teamsters on teamsite", {}, "Teamsters on teamsite"},
        {"Sync#teams", {"#teams"}, "Sync"},
    };
    for (const auto& c : cases) {
        const QString title = QString::fromUtf8(c.title);
        const MeetingInstructions found = parse(title);
        std::vector<TextRange> ranges;
        for (const char* phrase : c.phrases)
            ranges.push_back(rangeOf(title, QString::fromUtf8(phrase)));
        EXPECT_EQ(found.teamsRanges, ranges) << c.title;
        // The flag must agree with the ranges: it is set exactly when at least one request was
        // found.
        EXPECT_EQ(found.isTeams, !ranges.empty()) << c.title;
        EXPECT_EQ(found.cleanedTitle, QString::fromUtf8(c.cleaned)) << c.title;
    }
}

TEST(MeetingInstructionParser, AddressesWithTheirConnectors) {
    const QString title =
        QStringLiteral("Call with Ana@Example.com, bob.smith+x@mail.co.uk and ana@example.COM");
    const MeetingInstructions found = parse(title);
    // The third address repeats the first in another case, so it is listed once and in the first
    // spelling. It still gets a range below, because otherwise it would be left behind in the
    // cleaned title.
    EXPECT_EQ(found.emails, (QStringList{QStringLiteral("Ana@Example.com"),
                                         QStringLiteral("bob.smith+x@mail.co.uk")}));
    // The comma follows a letter, so it is not the second address's connector.
    EXPECT_EQ(found.emailRanges,
              (std::vector<TextRange>{rangeOf(title, QStringLiteral("with Ana@Example.com")),
                                      rangeOf(title, QStringLiteral("bob.smith+x@mail.co.uk")),
                                      rangeOf(title, QStringLiteral("and ana@example.COM"))}));
    EXPECT_EQ(found.cleanedTitle, QStringLiteral("Call"));

    // Here a blank stands before the comma, so it does count as a connector and belongs to the
    // second range.
    const QString glued = QStringLiteral("Sync x@y.io , z@w.io");
    EXPECT_EQ(parse(glued).emailRanges,
              (std::vector<TextRange>{rangeOf(glued, QStringLiteral("x@y.io")),
                                      rangeOf(glued, QStringLiteral(", z@w.io"))}));
    EXPECT_TRUE(parse(QStringLiteral("Mail me@host or a@b.c")).emails.isEmpty());
}

TEST(MeetingInstructionParser, StripTidiesTheTitle) {
    // A connector left dangling at the end is dropped, so "Sync with Ana and" loses just its
    // "and". Runs of blanks shrink to one, blanks before punctuation go, and dashes at either end
    // are removed while a final full stop stays.
    struct Case {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"Reunião com", "Reunião"},       {"Sync with   ", "Sync"},
        {"Sync with a@b.com", "Sync"},    {"Plan , review ; go .", "Plan, review; go."},
        {"  - Plan   it –  ", "Plan it"}, {"Sync with Ana and", "Sync with Ana"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeetingInstructionParser::strip(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.stripped))
            << c.text;
    }
}

TEST(MeetingInstructionParser, CapitalisedNamesAfterComOrWith) {
    struct Case {
        const char* title;
        // A list goes on over commas, "e" and "and", and a lower-case "da" may stand inside a
        // name. Repeats are dropped without regard to case, so "ANN" adds nothing after "Ann".
        // "COM" in capitals does not introduce names, and neither does a lower-case word such as
        // "a equipe".
        QStringList names;
    } cases[] = {
        {"Reunião com Rita, Paulo e Marta da Costa",
         {QStringLiteral("Rita"), QStringLiteral("Paulo"), QStringLiteral("Marta da Costa")}},
        {"Lunch with Ann O'Neil and Jean-Luc",
         {QStringLiteral("Ann O'Neil"), QStringLiteral("Jean-Luc")}},
        {"Lunch with Ann, ANN and Bo and ann", {QStringLiteral("Ann"), QStringLiteral("Bo")}},
        {"reunião COM Rita", {}},
        {"Reunião com a equipe", {}},
        {"Almoço com Élio", {QStringLiteral("Élio")}},
    };
    for (const auto& c : cases) {
        // Names are asked for directly and through the full parse, since both ways must give the
        // same list.
        EXPECT_EQ(MeetingInstructionParser::names(QString::fromUtf8(c.title)), c.names) << c.title;
        EXPECT_EQ(parse(QString::fromUtf8(c.title)).names, c.names) << c.title;
    }
}

TEST(MeetingInstructionParser, EverythingTogether) {
    // The two uses of "with" are treated differently: the first introduces a name and stays in the
    // title, the second belongs to the address and is cut. The place ends before "on Teams", so it
    // does not swallow the request.
    const QString title = QStringLiteral("Lunch with Rita at The Old Mill on Teams with x@y.com");
    const MeetingInstructions found = parse(title);
    EXPECT_TRUE(found.isTeams);
    EXPECT_EQ(found.emails, QStringList{QStringLiteral("x@y.com")});
    EXPECT_EQ(found.location, QStringLiteral("The Old Mill"));
    EXPECT_EQ(found.cleanedTitle, QStringLiteral("Lunch with Rita"));
    EXPECT_EQ(found.names, QStringList{QStringLiteral("Rita")});
}

TEST(MeetingInstructionParser, ATitlePastTheCapYieldsNothing) {
    // The first 24 characters hold a name and a Teams request that would be found in a short
    // title. The 5000 that follow push it past the cap, so nothing is searched and the title comes
    // back unchanged.
    const QString title = QStringLiteral("Call with Rita no Teams ") + QString(5000, u'x');
    const MeetingInstructions found = parse(title);
    EXPECT_FALSE(found.isTeams);
    EXPECT_TRUE(found.names.isEmpty());
    EXPECT_EQ(found.cleanedTitle, title);
}

} // namespace
