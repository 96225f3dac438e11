/*
 * Checks the JSON helpers that parse bytes and read typed members. The reading tests share one
 * sample object: a required member must exist with a fitting type, an optional one may be missing
 * or null, and a mismatch throws a JsonError that carries the key. The parsing tests cover
 * malformed text, the size cap and the nesting depth.
 */
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::platform;

namespace {

// Parsed while the program starts, before the tests run, so a JsonError here would end the whole
// test program. Several members exist for one edge case: "big" is 2^53 + 1, the first whole number
// a double cannot hold, and "huge" lies beyond 64 bits.
const QJsonObject sample = json::parseObject(R"({
    "id": "AAMk=",
    "isAllDay": false,
    "count": 3,
    "wholeDouble": 4.0,
    "fraction": 2.5,
    "negative": -7,
    "huge": 1e300,
    "big": 9007199254740993,
    "empty": null,
    "start": {"dateTime": "2026-03-29T09:00:00"},
    "attendees": ["a@example.com", "b@example.com"],
    "mixed": ["a", 1],
    "matrix": [[1, 2], [3]]
})");

// The key an error names, or "" when nothing was thrown.
QString errorKey(const std::function<void()>& read) {
    // Only JsonError is caught; another exception type passes through and fails the test. The
    // message must contain the key as well, so that a log line alone shows which member was wrong.
    try {
        read();
    } catch (const JsonError& error) {
        EXPECT_TRUE(error.message().contains(error.key())) << error.message().toStdString();
        return error.key();
    }
    // The table has no empty key, so a read that does not throw fails its row.
    return {};
}

// Conversions are allowed where nothing is lost: 4.0 reads as the integer 4, and the integer 3
// reads as a double.
TEST(Json, RequiredMembersOfTheRightType) {
    EXPECT_EQ(json::requiredMember<QString>(sample, u"id"), QStringLiteral("AAMk="));
    EXPECT_FALSE(json::requiredMember<bool>(sample, u"isAllDay"));
    EXPECT_EQ(json::requiredMember<int>(sample, u"count"), 3);
    EXPECT_EQ(json::requiredMember<int>(sample, u"wholeDouble"), 4);
    // Going through a double would give 9007199254740992, so this passes only if the number is
    // read as an integer.
    EXPECT_EQ(json::requiredMember<qint64>(sample, u"big"), 9007199254740993);
    EXPECT_EQ(json::requiredMember<double>(sample, u"count"), 3.0);
    EXPECT_EQ(json::requiredMember<double>(sample, u"fraction"), 2.5);
    EXPECT_EQ(json::requiredMember<QJsonObject>(sample, u"start").value(u"dateTime").toString(),
              QStringLiteral("2026-03-29T09:00:00"));
    EXPECT_EQ(json::requiredMember<QJsonArray>(sample, u"attendees").size(), 2);
    EXPECT_EQ(
        json::requiredMember<std::vector<QString>>(sample, u"attendees"),
        (std::vector<QString>{QStringLiteral("a@example.com"), QStringLiteral("b@example.com")}));
    // Vectors are read item by item and may be nested, with inner lists of different lengths.
    EXPECT_EQ(json::requiredMember<std::vector<std::vector<int>>>(sample, u"matrix"),
              (std::vector<std::vector<int>>{{1, 2}, {3}}));
}

// No value is coerced, cut or wrapped to fit: 2.5 is not an int, -7 is not unsigned, and a bool is
// not a number. Inside arrays the key grows into a path, so the number 1 in "mixed" read as text
// is reported as mixed[1], and the first inner item of "matrix" as matrix[0][0].
TEST(Json, WrongTypesAndMissingMembersNameTheKey) {
    struct Case {
        const char* what;
        std::function<void()> read;
        QString key;
    } cases[] = {
        {"missing", [] { json::requiredMember<QString>(sample, u"subject"); },
         QStringLiteral("subject")},
        {"null where required", [] { json::requiredMember<QString>(sample, u"empty"); },
         QStringLiteral("empty")},
        {"number as string", [] { json::requiredMember<QString>(sample, u"count"); },
         QStringLiteral("count")},
        {"string as bool", [] { json::requiredMember<bool>(sample, u"id"); }, QStringLiteral("id")},
        {"bool as integer", [] { json::requiredMember<int>(sample, u"isAllDay"); },
         QStringLiteral("isAllDay")},
        {"fraction as integer", [] { json::requiredMember<int>(sample, u"fraction"); },
         QStringLiteral("fraction")},
        {"too large for any integer", [] { json::requiredMember<qint64>(sample, u"huge"); },
         QStringLiteral("huge")},
        {"too large for int", [] { json::requiredMember<int>(sample, u"big"); },
         QStringLiteral("big")},
        {"negative as unsigned", [] { json::requiredMember<unsigned>(sample, u"negative"); },
         QStringLiteral("negative")},
        {"string as double", [] { json::requiredMember<double>(sample, u"id"); },
         QStringLiteral("id")},
        {"array as object", [] { json::requiredMember<QJsonObject>(sample, u"attendees"); },
         QStringLiteral("attendees")},
        {"object as array", [] { json::requiredMember<QJsonArray>(sample, u"start"); },
         QStringLiteral("start")},
        {"a wrong item", [] { json::requiredMember<std::vector<QString>>(sample, u"mixed"); },
         QStringLiteral("mixed[1]")},
        {"a wrong nested item",
         [] { json::requiredMember<std::vector<std::vector<QString>>>(sample, u"matrix"); },
         QStringLiteral("matrix[0][0]")},
        {"optional of the wrong type", [] { json::optionalMember<QString>(sample, u"count"); },
         QStringLiteral("count")},
        {"optional array with a wrong item",
         [] { json::optionalMember<std::vector<int>>(sample, u"mixed"); },
         QStringLiteral("mixed[0]")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorKey(c.read), c.key) << c.what;
}

// Missing and null both read as nullopt, but a value of the wrong type still throws, as the
// optional rows of the table above show. A present false is a value and must not be taken for
// absence.
TEST(Json, OptionalMembersMissingOrNullAreNone) {
    EXPECT_EQ(json::optionalMember<QString>(sample, u"subject"), std::nullopt);
    EXPECT_EQ(json::optionalMember<QString>(sample, u"empty"), std::nullopt);
    EXPECT_EQ(json::optionalMember<QJsonObject>(sample, u"empty"), std::nullopt);
    EXPECT_EQ(json::optionalMember<QString>(sample, u"id"), QStringLiteral("AAMk="));
    EXPECT_EQ(json::optionalMember<bool>(sample, u"isAllDay"), false);
    EXPECT_EQ(json::optionalMember<int>(sample, u"negative"), -7);
}

TEST(Json, ParseRefusesMalformedAndOversizedInput) {
    struct Case {
        const char* what;
        QByteArray bytes;
        // The cap counts bytes. The deeply nested row is 10000 bytes long under a cap of 20000, so
        // its depth and not its size gets it refused.
        qsizetype maxSize;
    } cases[] = {
        {"empty", QByteArray(), 100},
        {"truncated", QByteArrayLiteral("{\"a\": [1, 2"), 100},
        {"trailing garbage", QByteArrayLiteral("{} x"), 100},
        {"single quotes", QByteArrayLiteral("{'a': 1}"), 100},
        {"over the size cap", QByteArrayLiteral("{\"a\": 1}"), 7},
        {"nested too deep", QByteArray(5000, '[') + QByteArray(5000, ']'), 20000},
    };
    for (const auto& c : cases)
        EXPECT_THROW(json::parse(c.bytes, c.maxSize), JsonError) << c.what;
    // The text is exactly 8 bytes long, so the cap is inclusive: 8 passes here, while 7 is refused
    // in the table.
    EXPECT_NO_THROW(json::parse(QByteArrayLiteral("{\"a\": 1}"), 8));
}

// An array is valid JSON, so parse accepts it, but parseObject throws instead of returning an
// empty object.
TEST(Json, ParseObjectWantsAnObject) {
    EXPECT_THROW(json::parseObject(QByteArrayLiteral("[1]")), JsonError);
    EXPECT_EQ(json::parseObject(QByteArrayLiteral("{\"a\": \"b\"}")).value(u"a").toString(),
              QStringLiteral("b"));
    EXPECT_TRUE(json::parse(QByteArrayLiteral("[1]")).isArray());
}

} // namespace
