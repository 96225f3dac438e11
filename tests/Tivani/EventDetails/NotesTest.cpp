/*
 * Checks the way from an event's raw notes to the document shown in its details. NotesMeetingInfo
 * splits off a block of meeting details, NotesHtmlCleanup prepares text for HTML, and
 * NotesDocument builds a text document with its own font, colour and links. The document tests
 * read the result back through Qt's blocks and fragments, since links and formats do not show in
 * the plain text. They also pin the limits: refused resources, refused link schemes, a cap on
 * links and a cap on HTML length.
 */
#include "Tivani/EventDetails/NotesDocument.h"
#include "Tivani/EventDetails/NotesHtmlCleanup.h"
#include "Tivani/EventDetails/NotesMeetingInfo.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

using orvo::app::NotesDocument;
using orvo::app::NotesHtmlCleanup;
using orvo::app::NotesMeetingInfo;

namespace {

const QString& sep() {
    return NotesMeetingInfo::separator();
}

// Finding the block depends on matching this line exactly, so a change in its length shows up here
// first.
TEST(NotesMeetingInfo, SeparatorIsTheFixedLine) {
    EXPECT_EQ(sep().size(), 87);
}

// expected holds the notes that remain, then the text of the block.
struct SplitCase {
    const char* name;
    std::optional<QString> notes;
    NotesMeetingInfo expected;
};

class NotesSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(NotesSplitTest, SplitsAtTheFirstPairOfSeparators) {
    EXPECT_EQ(NotesMeetingInfo::parse(GetParam().notes), GetParam().expected);
}

// In BlockBetweenLines both separators and the text between them go, the newlines on either side
// stay, giving "Hello\n\nBye", and the block is trimmed to "Dial 123". A single separator opens no
// block, so the notes keep even their outer blanks. Only the first pair counts: with three
// separators the last stays behind "y" as ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotesSplitTest,
    ::testing::Values(
        SplitCase{"Absent", std::nullopt, {}},
        SplitCase{"BlockBetweenLines",
                  QStringLiteral("Hello\n") + sep() + QStringLiteral("\n Dial 123 \n") + sep() +
                      QStringLiteral("\nBye"),
                  {QStringLiteral("Hello\n\nBye"), QStringLiteral("Dial 123")}},
        SplitCase{"SingleSeparatorUntouched",
                  QStringLiteral("  a ") + sep() + QStringLiteral(" b"),
                  {QStringLiteral("  a ") + sep() + QStringLiteral(" b"), std::nullopt}},
        SplitCase{"OnlyABlockLeavesEmptyNotes",
                  sep() + QStringLiteral("x") + sep(),
                  {QString(), QStringLiteral("x")}},
        SplitCase{"ThirdSeparatorStays",
                  sep() + QStringLiteral("x") + sep() + QStringLiteral("y") + sep(),
                  {QStringLiteral("y") + sep(), QStringLiteral("x")}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct CleanupCase {
    const char* name;
    QString text;
    QString expected;
};

class NotesCleanupTest : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(NotesCleanupTest, PreparesTextForHtml) {
    // Compared as std::string, which GoogleTest prints as readable text on a failure.
    EXPECT_EQ(NotesHtmlCleanup::cleaned(GetParam().text).toStdString(),
              GetParam().expected.toStdString());
}

// In the first row the address goes with its brackets, the outer blanks and the last newline are
// trimmed, and the newline left inside becomes a break: "Join <br>now". Blanks between breaks
// vanish and longer runs shrink to two. "<http:/y>" has one slash, so it is no bracketed address
// and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotesCleanupTest,
    ::testing::Values(CleanupCase{"BracketedAddressRemoved",
                                  QStringLiteral(" Join <https://zoom.us/j/1?a=b>\nnow \n"),
                                  QStringLiteral("Join <br>now")},
                      CleanupCase{"BreaksWithBlanksBetween", QStringLiteral("a<br> \t <br>b"),
                                  QStringLiteral("a<br><br>b")},
                      CleanupCase{"FiveBreaksBecomeTwo", QStringLiteral("a\n\n\n\n\nb"),
                                  QStringLiteral("a<br><br>b")},
                      CleanupCase{"OtherTagsKept", QStringLiteral("<b>x</b> <http:/y>"),
                                  QStringLiteral("<b>x</b> <http:/y>")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(NotesHtmlCleanup, TellsHtmlFromPlainText) {
    EXPECT_TRUE(NotesHtmlCleanup::looksLikeHtml(QStringLiteral("<p>x</p>")));
    // A lone less-than sign opens no tag, so ordinary text with a comparison is not taken for
    // HTML.
    EXPECT_FALSE(NotesHtmlCleanup::looksLikeHtml(QStringLiteral("a < b")));
    EXPECT_FALSE(NotesHtmlCleanup::looksLikeHtml(QString()));
}

QFont notesFont() {
    QFont font;
    font.setPointSizeF(13);
    return font;
}

// The notes' own red and 40 px must give way to the given colour and 13 points.
TEST(NotesDocument, RendersHtmlInTheGivenFontAndColour) {
    const QColor colour(10, 20, 30);
    auto document = NotesDocument::make(
        QStringLiteral("<p style='color:red;font-size:40px'><b>Agenda</b></p>Line two"),
        notesFont(), colour);
    EXPECT_EQ(document->toPlainText(), QStringLiteral("Agenda\nLine two"));
    // Walks every fragment of every block, because one fragment that kept its own style would be
    // enough to break the look.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            EXPECT_EQ(it.fragment().charFormat().foreground().color(), colour);
            EXPECT_DOUBLE_EQ(it.fragment().charFormat().font().pointSizeF(), 13.0);
        }
    }
}

// The address is removed but the blank before it stays, and the newline must survive as a line
// break instead of collapsing to a space as it would in HTML.
TEST(NotesDocument, PlainTextWithABracketedAddressShowsTwoLinesWithoutIt) {
    auto document = NotesDocument::make(
        QStringLiteral("First line <https://example.com/x>\nSecond line"), notesFont(), Qt::black);
    EXPECT_EQ(document->toPlainText(), QStringLiteral("First line \nSecond line"));
}

TEST(NotesDocument, NeverLoadsWhatTheNotesReferTo) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("secret.png"));
    // The file really exists and is readable, so an empty resource below comes from the refusal
    // and not from a missing picture.
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    // arg() replaces every %1, so the same path is tried as a file address, as a bare path and as
    // a table background.
    const QString html = QStringLiteral("<p>Hi</p><img src='file://%1'><img src='%1'>"
                                        "<table background='%1'><tr><td>x</td></tr></table>")
                             .arg(picture);
    auto document = NotesDocument::make(html, notesFont(), Qt::black);
    document->setTextWidth(300);
    document->documentLayout()->documentSize(); // lays out, which asks for the images
    for (const QString& name : QStringList{QStringLiteral("file://") + picture, picture}) {
        // resource() asks the document to load a name it does not hold yet, so this is a direct
        // attempt as well as a look at what layout left behind.
        EXPECT_TRUE(document->resource(QTextDocument::ImageResource, QUrl(name)).isNull());
    }
    // Just a lower bound, as the number of requests depends on how often Qt asks.
    EXPECT_GT(document->refusedResourceRequests(), 0);
}

// The link is added without changing a character, and "1 < 2" must not be read as the start of a
// tag.
TEST(NotesDocument, PlainNotesGetLinksAndStayPlain) {
    auto document = NotesDocument::make(QStringLiteral("See https://example.com/a if 1 < 2"),
                                        notesFont(), Qt::black);
    EXPECT_EQ(document->toPlainText(), QStringLiteral("See https://example.com/a if 1 < 2"));
    EXPECT_TRUE(document->toHtml().contains(QStringLiteral("href=\"https://example.com/a\"")));
}

TEST(NotesDocument, OverlongHtmlIsShownAsPlainText) {
    // The tag's eight characters come on top of the maximum, so the text is past the limit and its
    // tags appear literally.
    const QString html =
        QStringLiteral("<b>x</b>") + QString(NotesHtmlCleanup::maximumHtmlLength, QChar(u'y'));
    auto document = NotesDocument::make(html, notesFont(), Qt::black);
    EXPECT_TRUE(document->toPlainText().startsWith(QStringLiteral("<b>x</b>")));
}

// Every piece of a document in order: its text and the link it makes, if any.
struct Piece {
    QString text;
    std::optional<QString> href;
    bool underlined;
};

// Flattens a document into pieces that can be compared one by one. Unlinked fragments with the
// same underline are joined, even across blocks, so the result does not depend on where Qt splits
// plain text.
std::vector<Piece> pieces(const QTextDocument& document) {
    std::vector<Piece> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // An anchor without an address gives an empty string here, not none, so it still
            // differs from plain text.
            const std::optional<QString> href =
                format.isAnchor() ? std::optional(format.anchorHref()) : std::nullopt;
            const bool underlined = format.fontUnderline();
            // Links are never joined, not even two with the same address, so a link broken into
            // several fragments shows up as extra pieces.
            if (!found.empty() && found.back().href == href && !href &&
                found.back().underlined == underlined) {
                found.back().text += it.fragment().text();
                continue;
            }
            found.push_back({it.fragment().text(), href, underlined});
        }
    }
    return found;
}

QString address(int index) {
    return QStringLiteral("https://example.com/p/%1").arg(index);
}

// A link of a scheme the details refuse reads as text, so it never looks like a link that
// does nothing, nor runs into a link beside it as one.
TEST(NotesDocument, LinksThatCannotBeOpenedReadAsText) {
    struct Case {
        const char* name;
        QString notes;
        std::vector<Piece> expected;
    };
    const QString zoom = QStringLiteral("https://zoom.us/j/1");
    // The two refused links in the first case leave "local" and "shell" as plain neighbours, which
    // pieces() joins to "localshell". The second case has the same kind of scheme found in plain
    // text instead of in a tag.
    const Case cases[] = {
        {"html",
         QStringLiteral("<p><a href='%1'>Zoom</a><a href='file:///etc/passwd'>local</a>"
                        "<a href='ssh://host'>shell</a></p>")
             .arg(zoom),
         {{QStringLiteral("Zoom"), zoom, true}, {QStringLiteral("localshell"), std::nullopt, false}}},
        {"plain",
         QStringLiteral("Join %1 or ssh://host/x").arg(zoom),
         {{QStringLiteral("Join "), std::nullopt, false},
          {zoom, zoom, true},
          {QStringLiteral(" or ssh://host/x"), std::nullopt, false}}},
    };
    for (const Case& each : cases) {
        const auto document = NotesDocument::make(each.notes, notesFont(), Qt::black);
        const std::vector<Piece> found = pieces(*document);
        // Must stop the test on a mismatch, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(found.size(), each.expected.size()) << each.name;
        for (std::size_t at = 0; at < found.size(); ++at) {
            EXPECT_EQ(found[at].text, each.expected[at].text) << each.name;
            EXPECT_EQ(found[at].href, each.expected[at].href) << each.name;
            EXPECT_EQ(found[at].underlined, each.expected[at].underlined) << each.name;
        }
    }
}

// Runs the same notes through both ways of making links: anchors already in HTML, and addresses
// found in plain text.
struct ManyLinksCase {
    const char* name;
    bool html;
};

class NotesWithManyLinks : public ::testing::TestWithParam<ManyLinksCase> {};

// Notes pasted with far more links than anyone follows: every link up to the cap is one
// underlined link to its own address, the text between them stays as written, and past the
// cap the notes read on as plain text.
TEST_P(NotesWithManyLinks, MakeTheFirstLinksClickableAndKeepEveryWord) {
    // 900 items beyond the cap give the unlinked rest something to hold. The HTML form must stay
    // within NotesHtmlCleanup::maximumHtmlLength, since longer notes are shown as plain text and
    // would have no anchors.
    constexpr int count = NotesDocument::maximumLinks + 900;
    QString notes = GetParam().html ? QStringLiteral("<html><body>") : QString();
    for (int index = 0; index < count; ++index) {
        notes += GetParam().html ? QStringLiteral("<p>Item %1 <a href='%2'>%2</a> ok</p>")
                                       .arg(index)
                                       .arg(address(index))
                                 : QStringLiteral("Item %1 %2 ok\n").arg(index).arg(address(index));
    }
    auto document = NotesDocument::make(notes, notesFont(), Qt::black);

    const std::vector<Piece> found = pieces(*document);
    // Each link up to the cap gives two pieces, the text before it and the link itself, and
    // everything after the last link joins into one more.
    ASSERT_EQ(found.size(), 2u * NotesDocument::maximumLinks + 1);
    for (int index = 0; index < NotesDocument::maximumLinks; ++index) {
        // For index 1 these are found[2], " okItem 1 ", and found[3], the link; the leading " ok"
        // is the end of item 0, joined across the block border.
        const Piece& before = found[2 * static_cast<std::size_t>(index)];
        const Piece& link = found[2 * static_cast<std::size_t>(index) + 1];
        // A line's end starts a block of its own, which no fragment holds.
        const QString lead = index == 0 ? QString() : QStringLiteral(" ok");
        EXPECT_EQ(before.text, lead + QStringLiteral("Item %1 ").arg(index)) << index;
        EXPECT_FALSE(before.underlined) << index;
        EXPECT_EQ(link.text, address(index)) << index;
        EXPECT_EQ(link.href, address(index)) << index;
        EXPECT_TRUE(link.underlined) << index;
    }
    // Starts with the " ok" of the last linked item and runs to the end of the notes.
    const Piece& rest = found.back();
    EXPECT_FALSE(rest.href);
    EXPECT_FALSE(rest.underlined);
    EXPECT_TRUE(rest.text.contains(address(count - 1)));
    // Exactly the 900 items past the cap, so none was dropped or counted among the links; the
    // check above makes sure the very last address is still there.
    EXPECT_EQ(rest.text.count(QStringLiteral("Item ")), count - NotesDocument::maximumLinks);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotesWithManyLinks,
                         ::testing::Values(ManyLinksCase{"Plain", false},
                                           ManyLinksCase{"Html", true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
