/*
 * Exercises PlainJsonReader, a pull reader that takes a strict subset of JSON and gives up on the
 * rest. The caller steps through items or members, consumes each value by reading or skipping it,
 * and calls finish() at the end. Stepping returns false both at the end of a container and after a
 * failure, so finish() or failed() has to settle which it was. Accepted texts are compared with
 * what Qt's parser reads from the same bytes.
 */
#include "platform/foundation/PlainJsonReader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

using orvo::platform::PlainJsonReader;

namespace {

// The one string of `["…"]`, or none when the reader gave up.
std::optional<QString> plainText(const QByteArray& document) {
    PlainJsonReader reader(document);
    QString text;
    // The order follows the document: open the array, reach the item, read it, find no second
    // item, reach the end. The second nextItem is also false when the reader gives up, as after
    // the comma in ["a",], so finish() is needed to reject that.
    if (!reader.beginArray() || !reader.nextItem() || !reader.readString(text) ||
        reader.nextItem() || !reader.finish())
        return std::nullopt;
    return text;
}

// Supplies the reference reading from Qt. A document Qt could not parse would give an empty text
// here.
QString qtText(const QByteArray& document) {
    return QJsonDocument::fromJson(document).array().at(0).toString();
}

TEST(PlainJsonReader, ReadsTextsAsTheGeneralParserDoes) {
    // Raw literals keep their backslashes, so the escapes reach the reader undecoded; the ordinary
    // literals spell out UTF-8 bytes instead.
    const QByteArray documents[] = {
        R"([""])",
        R"(["plain"])",
        R"(["\" \\ \/ \b \f \n \r \t"])",
        R"(["\u0041\u00e9\u20AC\uFFFE"])",
        R"(["\ud83d\ude00 pair, \ud800 lone high, \udc00 lone low, \u0000 nul"])",
        "[\"Reuni\xc3\xa3o \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbf\"]",
        "[\"DEL \x7f stays\"]",
        "  [ \"spaced\" ]\r\n\t ",
    };
    for (const QByteArray& document : documents) {
        const auto text = plainText(document);
        // Has to stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(text) << document.constData();
        EXPECT_EQ(*text, qtText(document)) << document.constData();
    }
}

TEST(PlainJsonReader, GivesUpOnWhatItDoesNotReadPlainly) {
    struct Case {
        const char* shows;
        QByteArray document;
    };
    // The malformed UTF-8 cases each break another rule: C0 AF is "/" spread over two bytes, ED A0
    // 80 would be U+D800, and F4 90 80 80 would be U+110000, just past the last code point.
    const Case cases[] = {
        {"raw control character, which Qt accepts", QByteArray("[\"a\tb\"]")},
        {"byte order mark, which Qt skips", QByteArray("\xef\xbb\xbf[\"a\"]")},
        {"overlong UTF-8", QByteArray("[\"\xc0\xaf\"]")},
        {"UTF-8 surrogate", QByteArray("[\"\xed\xa0\x80\"]")},
        {"past U+10FFFF", QByteArray("[\"\xf4\x90\x80\x80\"]")},
        {"cut UTF-8", QByteArray("[\"\xe2\x82\"]")},
        {"unknown escape", QByteArray(R"(["\x41"])")},
        {"short unicode escape", QByteArray(R"(["\u41"])")},
        {"unterminated", QByteArray(R"(["abc)")},
        {"trailing comma", QByteArray(R"(["a",])")},
        {"garbage after", QByteArray(R"(["a"] x)")},
        {"vertical tab", QByteArray("\v[\"a\"]")},
        {"not a string", QByteArray("[1]")},
        {"empty", QByteArray()},
    };
    for (const Case& item : cases)
        EXPECT_FALSE(plainText(item.document)) << item.shows;
}

TEST(PlainJsonReader, ReadsOnlyPlainIntegers) {
    struct Case {
        const char* text;
        std::optional<qint64> expected;
    };
    // Eighteen digits are the most that is read. 1000000000000000000 has nineteen and is refused
    // although a qint64 could hold it. "-0" is refused too; an integer could not keep its sign.
    const Case cases[] = {
        {"0", 0},
        {"15", 15},
        {"-15", -15},
        {"999999999999999999", 999'999'999'999'999'999},
        {"1000000000000000000", std::nullopt},
        {"-0", std::nullopt},
        {"01", std::nullopt},
        {"1.0", std::nullopt},
        {"1e2", std::nullopt},
        {"-", std::nullopt},
        {"true", std::nullopt},
    };
    for (const Case& item : cases) {
        const QByteArray document = QByteArray("[") + item.text + "]";
        PlainJsonReader reader(document);
        qint64 number = 0;
        // The number counts only if the whole chain holds, so a reader that took just the "1" of
        // "1.0" would still fail on what follows.
        const bool read = reader.beginArray() && reader.nextItem() && reader.readInteger(number) &&
                          !reader.nextItem() && reader.finish();
        EXPECT_EQ(read ? std::optional(number) : std::nullopt, item.expected) << item.text;
    }
}

TEST(PlainJsonReader, WalksObjectsAndSkipsWhatTheCallerDoesNotWant) {
    const QByteArray document = R"({"skip": {"a": [1, -2.5, true, false, null, {}, [], "x\n"]},
                                    "name" : "kept", "flag": false, "none": null})";
    PlainJsonReader reader(document);
    ASSERT_TRUE(reader.beginObject());
    QByteArrayView key;
    QStringList keys;
    QString name;
    // Both flags start at the opposite of the expected value, so a read that never happened cannot
    // pass.
    bool flag = true;
    bool sawNull = false;
    // Each pass must consume the member's value before asking for the next key, which is why
    // unwanted members go through skipValue. The nested object under "skip" is passed over in a
    // single call, and its inner key "a" never shows up in the list.
    while (reader.nextMember(key)) {
        keys.append(QString::fromUtf8(key));
        if (key == QByteArrayView("name"))
            reader.readString(name);
        else if (key == QByteArrayView("flag"))
            reader.readBool(flag);
        else if (key == QByteArrayView("none"))
            sawNull = reader.readNull();
        else
            reader.skipValue();
    }
    EXPECT_TRUE(reader.finish());
    EXPECT_EQ(keys, (QStringList{QStringLiteral("skip"), QStringLiteral("name"),
                                 QStringLiteral("flag"), QStringLiteral("none")}));
    EXPECT_EQ(name, QStringLiteral("kept"));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(sawNull);
}

// Skipping still checks the value. "1e5" is valid JSON yet refused, and so is a nineteen-digit
// integer, while the test above skips -2.5 without trouble.
TEST(PlainJsonReader, GivesUpOnSkippedValuesItDoesNotReadPlainly) {
    const QByteArray skipped[] = {
        "1e5",
        "1.",
        ".5",
        "+1",
        "01",
        "1234567890123456789",
        "tru",
        "nul",
        "[1,]",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "[\"\x01\"]",
        // Deeper than a Graph answer ever nests.
        QByteArray(100, '[') + QByteArray(100, ']'),
    };
    for (const QByteArray& value : skipped) {
        const QByteArray document = QByteArray("{\"k\":") + value + "}";
        PlainJsonReader reader(document);
        QByteArrayView key;
        ASSERT_TRUE(reader.beginObject());
        ASSERT_TRUE(reader.nextMember(key));
        // The outcome is not looked at here: a failure sticks to the reader and shows in the calls
        // that follow.
        reader.skipValue();
        EXPECT_FALSE(reader.nextMember(key) && reader.finish()) << value.constData();
        // nextMember is also false at an ordinary closing brace, so failed() is what tells giving
        // up from a normal end.
        EXPECT_TRUE(reader.failed()) << value.constData();
    }
}

TEST(PlainJsonReader, AKeyWithAnEscapeGivesUp) {
    // The general parser reads "i\u0064" as "id"; comparing raw bytes would not.
    PlainJsonReader reader(R"({"i\u0064": "x"})");
    QByteArrayView key;
    ASSERT_TRUE(reader.beginObject());
    // The refusal comes while the key is being read, before a caller could compare it with a name.
    EXPECT_FALSE(reader.nextMember(key));
    EXPECT_TRUE(reader.failed());
}

} // namespace
