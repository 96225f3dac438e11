/*
 * Feeds card text held in memory to the reader and compares the contacts that come out. A table
 * covers files with at most one expected card, with pictures decoded; the separate tests cover a
 * file with several cards, reading without picture bytes and the size limit. Two kinds of fault
 * are told apart: a bad birthday or picture costs only that value, while a broken line or card
 * structure costs the whole card.
 */
#include "platform/contacts/VCardReader.h"

#include <gtest/gtest.h>

using namespace orvo::platform::contacts;

namespace orvo::test {
namespace {

// "GIF8" then padding: enough for a picture's bytes to be recognisable after decoding.
const QByteArray kPictureBytes = QByteArrayLiteral("GIF89a-a-tiny-picture");

// The body's lines must each bring their own line break, or END:VCARD would run into the last one
// and the card would not close.
QByteArray card(const QByteArray& body) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n";
}

// Rows fill the fields by position and may stop early: a missing birthday means none and a missing
// last field means no picture. A row that expects a picture therefore has to write std::nullopt
// for the birthday first.
struct Case {
    const char* what;
    QByteArray file;
    // What the first card read gives; nothing when no card should be read.
    std::optional<QString> displayName;
    QStringList emails;
    std::optional<ContactBirthday> birthday;
    bool hasPhoto = false;
};

class VCardReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(VCardReaderCases, ReadsWhatTheCardSays) {
    const Case& c = GetParam();
    // Decoding is asked for because the default leaves the picture's bytes out.
    const auto cards = VCardReader::read(c.file, VCardReader::Photos::decode);
    // An absent name stands for no card at all, so the row's other fields are not looked at.
    if (!c.displayName) {
        EXPECT_TRUE(cards.empty()) << c.what;
        return;
    }
    ASSERT_EQ(cards.size(), 1u) << c.what;
    const Contact& contact = cards.front();
    EXPECT_EQ(contact.displayName(), *c.displayName) << c.what;
    EXPECT_EQ(contact.emails, c.emails) << c.what;
    EXPECT_EQ(contact.birthday, c.birthday) << c.what;
    EXPECT_EQ(contact.hasPhoto, c.hasPhoto) << c.what;
    // When decoding, the flag and the bytes must agree, so a picture with broken base64 counts as
    // no picture.
    EXPECT_EQ(contact.photo.has_value(), c.hasPhoto) << c.what;
    if (c.hasPhoto && contact.photo) {
        EXPECT_EQ(*contact.photo, kPictureBytes) << c.what;
    }
}

// Needs kPictureBytes ready first: globals in one file are initialised from top to bottom.
const QByteArray kBase64 = kPictureBytes.toBase64();

// Folding drops the line break and one blank: "Ana", then a line with two blanks and "Souza",
// gives "Ana Souza", while the tab inside the address vanishes. N lists family, given, additional,
// prefix and suffix, so "Souza;Ana;Maria;Dr.;Jr." reads "Dr. Ana Maria Souza Jr." The birthday
// year 1604 is the one its parameter says to omit, so only month and day stay; "--0229" has no
// year, and 29 February is accepted without one.
INSTANTIATE_TEST_SUITE_P(
    Table, VCardReaderCases,
    ::testing::Values(
        Case{"plain card",
             card("FN:Ana Souza\r\nEMAIL;TYPE=work:ana@example.com\r\n"),
             QStringLiteral("Ana Souza"),
             {QStringLiteral("ana@example.com")}},
        Case{"folded lines are joined, CRLF and LF alike",
             "BEGIN:VCARD\nFN:Ana\r\n  Souza\nEMAIL:ana@exa\n\tmple.com\nEND:VCARD\n",
             QStringLiteral("Ana Souza"),
             {QStringLiteral("ana@example.com")}},
        Case{"escapes are undone",
             card("FN:Souza\\, Ana\\; \\\\x\r\n"),
             QStringLiteral("Souza, Ana; \\x"),
             {}},
        Case{"grouped properties and lower-case names",
             card("item1.email;type=INTERNET:b@example.com\r\nfn:B\r\n"),
             QStringLiteral("B"),
             {QStringLiteral("b@example.com")}},
        Case{"quoted parameter holding a colon and a semicolon",
             card("EMAIL;X-LABEL=\"a:b;c\":q@example.com\r\nFN:Q\r\n"),
             QStringLiteral("Q"),
             {QStringLiteral("q@example.com")}},
        Case{"several addresses keep their order, blanks and mailto: go",
             card("FN:C\r\nEMAIL: c1@example.com \r\nEMAIL:\r\nEMAIL:mailto:c2@example.com\r\n"),
             QStringLiteral("C"),
             {QStringLiteral("c1@example.com"), QStringLiteral("c2@example.com")}},
        Case{"without FN the name parts are read in order",
             card("N:Souza;Ana;Maria;Dr.;Jr.\r\n"),
             QStringLiteral("Dr. Ana Maria Souza Jr."),
             {}},
        Case{"a blank FN falls back to N",
             card("FN: \r\nN:Lima;João;;;\r\n"),
             QStringLiteral("João Lima"),
             {}},
        Case{"full birthday",
             card("FN:D\r\nBDAY:1990-04-15\r\n"),
             QStringLiteral("D"),
             {},
             ContactBirthday{1990, 4, 15}},
        Case{"basic-format birthday with a time",
             card("FN:D\r\nBDAY:19900415T000000Z\r\n"),
             QStringLiteral("D"),
             {},
             ContactBirthday{1990, 4, 15}},
        Case{"birthday without a year",
             card("FN:D\r\nBDAY:--0229\r\n"),
             QStringLiteral("D"),
             {},
             ContactBirthday{std::nullopt, 2, 29}},
        Case{"placeholder year is dropped",
             card("FN:D\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-12-03\r\n"),
             QStringLiteral("D"),
             {},
             ContactBirthday{std::nullopt, 12, 3}},
        Case{"impossible birthday is ignored, the card stays",
             card("FN:D\r\nBDAY:1990-02-30\r\n"),
             QStringLiteral("D"),
             {},
             std::nullopt},
        Case{"text birthday is ignored",
             card("FN:D\r\nBDAY;VALUE=text:circa 1800\r\n"),
             QStringLiteral("D"),
             {},
             std::nullopt},
        Case{"inline base64 picture, version 3",
             card("FN:E\r\nPHOTO;ENCODING=b;TYPE=GIF:" + kBase64 + "\r\n"),
             QStringLiteral("E"),
             {},
             std::nullopt,
             true},
        Case{"inline base64 picture folded over lines, version 2.1",
             "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:E\r\nPHOTO;GIF;BASE64:\r\n " + kBase64.left(8) +
                 "\r\n " + kBase64.mid(8) + "\r\n\r\nEND:VCARD\r\n",
             QStringLiteral("E"),
             {},
             std::nullopt,
             true},
        Case{"data URI picture, version 4",
             card("FN:E\r\nPHOTO:data:image/gif;base64," + kBase64 + "\r\n"),
             QStringLiteral("E"),
             {},
             std::nullopt,
             true},
        Case{"a picture by address is never a picture",
             card("FN:E\r\nPHOTO;VALUE=uri:https://example.com/e.jpg\r\n"),
             QStringLiteral("E"),
             {},
             std::nullopt,
             false},
        Case{"broken base64 gives no picture, the card stays",
             card("FN:E\r\nPHOTO;ENCODING=b:@@@@\r\n"),
             QStringLiteral("E"),
             {},
             std::nullopt,
             false},
        Case{"unclosed card is skipped", "BEGIN:VCARD\r\nFN:F\r\n", std::nullopt},
        Case{"line without a colon spoils the card", card("FN:F\r\nnonsense\r\n"), std::nullopt},
        Case{"a property name with a space spoils the card", card("F N:F\r\n"), std::nullopt},
        Case{"unterminated quote spoils the card", card("EMAIL;X=\"a:b\r\nFN:F\r\n"), std::nullopt},
        Case{"nested card spoils both", card("FN:F\r\nBEGIN:VCARD\r\nFN:G\r\nEND:VCARD\r\n"),
             std::nullopt},
        Case{"empty file", QByteArray(), std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& param) {
        // Test names may hold only letters, digits and underscores, so the index is used; the
        // readable description goes into the failure messages.
        return "case" + std::to_string(param.index);
    });

TEST(VCardReader, OneBrokenCardLeavesTheOthersOfTheFile) {
    // The middle card breaks on a line without a colon. Reading has to pick up again after its END
    // line and ignore the loose text, so the last card arrives as the second result.
    const QByteArray file = card("FN:One\r\n") + "BEGIN:VCARD\r\nbroken\r\nEND:VCARD\r\n" +
                            "text between cards\r\n" + card("FN:Three\r\n");
    const auto cards = VCardReader::read(file);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].formattedName, QStringLiteral("One"));
    EXPECT_EQ(cards[1].formattedName, QStringLiteral("Three"));
}

TEST(VCardReader, SkippingPicturesStillTellsThatThereIsOne) {
    const auto cards = VCardReader::read(card("FN:E\r\nPHOTO;ENCODING=b:" + kBase64 + "\r\n"));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards.front().hasPhoto);
    EXPECT_FALSE(cards.front().photo.has_value());
}

TEST(VCardReader, AFileOverTheLimitIsNotRead) {
    // The note alone fills the limit and the lines around it push the file over. The card is well
    // formed, so its size is the only reason to get nothing.
    QByteArray file = card("FN:Big\r\nNOTE:" + QByteArray(kMaxVCardFileBytes, 'x') + "\r\n");
    EXPECT_TRUE(VCardReader::read(file).empty());
    file = card("FN:Fits\r\n");
    EXPECT_EQ(VCardReader::read(file).size(), 1u);
}

} // namespace
} // namespace orvo::test
