/*
 * Pins down how an app id splits into a source kind and a raw value, the same way for calendars
 * and events. The cases go from the text to its parts and back, then to the one kind of value that
 * does not survive this trip, to equality with hashing, and to the JSON form. Reading the text
 * gives an identifier for each string tried, with the local source as the fallback, while reading
 * JSON can refuse its input.
 */
#include "RoridoDizi/Sources/CalendarID.h"
#include "RoridoDizi/Sources/EventID.h"

#include "tests/RoridoDizi/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using orvo::core::CalendarID;
using orvo::core::CalendarSourceKind;
using orvo::core::EventID;

namespace {

TEST(SourceIdentifier, AppIdPrefixDecidesTheSource) {
    struct Case {
        const char* what;
        QString appId;
        CalendarSourceKind source;
        QString rawValue;
    } cases[] = {
        {"Microsoft id", QStringLiteral("ms:AAMkAD"), CalendarSourceKind::microsoft,
         QStringLiteral("AAMkAD")},
        {"prefix alone", QStringLiteral("ms:"), CalendarSourceKind::microsoft, QString()},
        {"prefix twice", QStringLiteral("ms:ms:x"), CalendarSourceKind::microsoft,
         QStringLiteral("ms:x")},
        {"empty", QString(), CalendarSourceKind::eventKit, QString()},
        {"capital prefix", QStringLiteral("MS:AAMkAD"), CalendarSourceKind::eventKit,
         QStringLiteral("MS:AAMkAD")},
        {"blank before prefix", QStringLiteral(" ms:AAMkAD"), CalendarSourceKind::eventKit,
         QStringLiteral(" ms:AAMkAD")},
        {"local id", QStringLiteral("5F1C-22"), CalendarSourceKind::eventKit,
         QStringLiteral("5F1C-22")},
    };
    // The struct is matched on a lower-case prefix at the very start. One prefix comes off, not
    // every one: "ms:ms:x" gives the raw value "ms:x", and writing it back yields "ms:ms:x" again.
    for (const auto& c : cases) {
        const CalendarID calendar = CalendarID::fromAppId(c.appId);
        EXPECT_EQ(calendar.source, c.source) << c.what;
        EXPECT_EQ(calendar.rawValue, c.rawValue) << c.what;
        EXPECT_EQ(calendar.appId(), c.appId) << c.what;
        EXPECT_EQ(calendar.description(), c.appId) << c.what;
        const EventID event = EventID::fromAppId(c.appId);
        EXPECT_EQ(event.source, c.source) << c.what;
        EXPECT_EQ(event.rawValue, c.rawValue) << c.what;
        EXPECT_EQ(event.appId(), c.appId) << c.what;
    }
}

// A local identifier takes its raw value as given, so "ms:abc" has the same text as the Microsoft
// raw value "abc", and reading that text picks Microsoft. Code that keeps just the text loses the
// source here.
TEST(SourceIdentifier, LocalRawValueStartingWithThePrefixDoesNotRoundTrip) {
    const CalendarID local = CalendarID::eventKit(QStringLiteral("ms:abc"));
    EXPECT_EQ(local.appId(), QStringLiteral("ms:abc"));
    EXPECT_EQ(CalendarID::fromAppId(local.appId()).source, CalendarSourceKind::microsoft);
}

TEST(SourceIdentifier, EqualIdentifiersHashAlike) {
    const CalendarID built = CalendarID::microsoft(QStringLiteral("AAMk"));
    const CalendarID parsed = CalendarID::fromAppId(QStringLiteral("ms:AAMk"));
    EXPECT_EQ(built, parsed);
    // Standard containers use std::hash and Qt containers use qHash. Equal identifiers with
    // different hashes would be missed on lookup.
    EXPECT_EQ(std::hash<CalendarID>{}(built), std::hash<CalendarID>{}(parsed));
    EXPECT_EQ(qHash(built), qHash(parsed));
    // The raw text is equal on both sides, so the source alone has to tell them apart.
    EXPECT_NE(CalendarID::eventKit(QStringLiteral("AAMk")), built);
    EXPECT_EQ(EventID::fromAppId(QStringLiteral("ms:e1")),
              (EventID{CalendarSourceKind::microsoft, QStringLiteral("e1")}));
}

TEST(SourceIdentifier, CalendarIdCodedFormHasSourceAndRawValue) {
    const QJsonObject coded = CalendarID::microsoft(QStringLiteral("AAMk")).toJson();
    EXPECT_EQ(coded.size(), 2);
    EXPECT_EQ(coded.value(QStringLiteral("source")).toString(), QStringLiteral("microsoft"));
    EXPECT_EQ(coded.value(QStringLiteral("rawValue")).toString(), QStringLiteral("AAMk"));
    EXPECT_EQ(CalendarID::fromJson(coded), CalendarID::microsoft(QStringLiteral("AAMk")));
}

// Extra keys and an empty raw value are accepted. A number is not turned into text, and source
// names are case-sensitive.
TEST(SourceIdentifier, CalendarIdDecodingNeedsBothKeysAndAKnownSource) {
    struct Case {
        const char* json;
        std::optional<CalendarID> expected;
    } cases[] = {
        {R"({"source":"eventKit","rawValue":"A1","extra":1})",
         CalendarID::eventKit(QStringLiteral("A1"))},
        {R"({"source":"microsoft","rawValue":""})", CalendarID::microsoft(QString())},
        {R"({"source":"eventKit"})", std::nullopt},
        {R"({"rawValue":"A1"})", std::nullopt},
        {R"({"source":"google","rawValue":"A1"})", std::nullopt},
        {R"({"source":"Microsoft","rawValue":"A1"})", std::nullopt},
        {R"({"source":"eventKit","rawValue":7})", std::nullopt},
    };
    for (const auto& c : cases) {
        // Text that does not parse becomes an empty object, which would also decode to nullopt, so
        // the refused rows must stay valid JSON to prove anything.
        const QJsonObject object = QJsonDocument::fromJson(QByteArray(c.json)).object();
        EXPECT_EQ(CalendarID::fromJson(object), c.expected) << c.json;
    }
}

} // namespace
