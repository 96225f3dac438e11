/*
 * Compares the bytes JsonWriter produces with those of Qt's compact JSON output, so the expected
 * text mostly comes from QJsonDocument rather than from literals. Text and number tests put one
 * value in an array on both sides and match the results byte for byte. A writer is driven by
 * begin, key, value and end calls in document order, and take() then hands over the finished
 * bytes. The last test spells out its expected bytes and shows that one writer can build a second
 * document after take().
 */
#include "platform/foundation/JsonWriter.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <limits>

using orvo::platform::JsonWriter;

namespace {

// What Qt writes for the same value, inside a one-item array.
QByteArray qtWritten(const QJsonValue& value) {
    // The root of a QJsonDocument is an array or an object, so a single value needs the array
    // around it. Compact leaves out white space, which makes a byte comparison possible.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

// Gives the JsonWriter counterpart of qtWritten: the same one-item array, so brackets match on
// both sides and a difference can only come from the text itself.
QByteArray written(const QString& text) {
    JsonWriter writer;
    writer.beginArray();
    writer.value(text);
    writer.endArray();
    return writer.take();
}

// Builds text from raw UTF-16 units, including lone surrogates that no valid literal can hold. A
// zero unit is kept as a character, since nothing here looks for a terminator.
QString units(std::initializer_list<char16_t> list) {
    QString text;
    for (const char16_t unit : list)
        text.append(QChar(unit));
    return text;
}

TEST(JsonWriter, WritesTrickyTextsExactlyAsQtDoes) {
    struct Case {
        const char* shows;
        QString text;
    };
    // Surrogate cases differ in where pairing breaks. In "two highs then a low", the first 0xd83d
    // stands alone, while the second joins 0xde00 to form U+1F600.
    const Case cases[] = {
        {"empty", QString()},
        {"plain ASCII", QStringLiteral("Room 4.12")},
        {"quote and backslash", QStringLiteral("say \"hi\" \\ there")},
        {"slash stays", QStringLiteral("https://example.com/a/b")},
        {"named control escapes", QStringLiteral("a\bb\fc\nd\re\tf")},
        {"other controls", units({0x00, 0x01, 0x0b, 0x1f, u'x'})},
        {"DEL stays raw", units({0x7f})},
        {"two- and three-byte UTF-8", QStringLiteral("Reunião às 9h – café €")},
        {"line and paragraph separators", units({0x2028, 0x2029})},
        {"non-characters", units({0xfdd0, 0xfffe, 0xffff})},
        {"pair", QString::fromUcs4(U"\U0001F600 \U0010FFFF")},
        {"lone high", units({0xd800, u'a'})},
        {"lone low", units({u'a', 0xdc00})},
        {"reversed pair", units({0xdc00, 0xd800})},
        {"high at the end", units({u'a', 0xdbff})},
        {"two highs then a low", units({0xd83d, 0xd83d, 0xde00})},
        {"long text", QString(5'000, u'é') + QString(3, u'"')},
    };
    for (const Case& item : cases)
        EXPECT_EQ(written(item.text), qtWritten(item.text)) << item.shows;
}

TEST(JsonWriter, WritesEveryUtf16UnitAloneAndBetweenLettersAsQtDoes) {
    // The counter is wider than a UTF-16 unit on purpose: a char16_t would wrap from 0xffff to 0
    // and the loop would never end.
    for (char32_t code = 0; code <= 0xffff; ++code) {
        const QChar unit(static_cast<char16_t>(code));
        const QString alone(unit);
        // A surrogate at the end of the text and one followed by an ordinary letter are different
        // situations for an encoder, so both are tried.
        const QString between = QStringLiteral("a") + unit + QStringLiteral("b");
        ASSERT_EQ(written(alone), qtWritten(alone)) << "unit " << static_cast<unsigned>(code);
        ASSERT_EQ(written(between), qtWritten(between)) << "unit " << static_cast<unsigned>(code);
    }
}

TEST(JsonWriter, WritesRandomTextsAsQtDoes) {
    // The fixed seed gives the same texts on each run, so the round number in a failure is enough
    // to replay it.
    QRandomGenerator random(38);
    for (int round = 0; round < 2'000; ++round) {
        QString text;
        // The bound is exclusive: lengths run from 0 to 39, and empty texts occur too.
        const int length = static_cast<int>(random.bounded(40));
        for (int index = 0; index < length; ++index) {
            // Mostly the interesting ranges: controls, ASCII, surrogates, the top of the BMP.
            static constexpr char16_t starts[] = {0x0000, 0x0020, 0x00a0, 0xd7f0, 0xdbf0, 0xfff0};
            const char16_t start = starts[random.bounded(6)];
            // Offsets 0 to 31 let a start cross a border: 0xdbf0 reaches 0xdc0f, from high into
            // low surrogates. From 0xfff0, offset 16 gives 0x10000, which the cast wraps to
            // 0x0000.
            text.append(QChar(static_cast<char16_t>(start + random.bounded(0x20))));
        }
        ASSERT_EQ(written(text), qtWritten(text)) << "round " << round;
    }
}

TEST(JsonWriter, WritesNumbersAsQtDoes) {
    // Values sit at the edges of exact integers. 9'007'199'254'740'993 is 2^53 + 1 and becomes
    // 2^53 as a double; 9.2233720368547758e18 is 2^63, one past the largest qint64.
    const double doubles[] = {0.0,
                              -0.0,
                              0.5,
                              0.1,
                              1e-7,
                              1'715'774'400.0,
                              1'715'774'400.25,
                              -1'715'774'400.125,
                              123'456'789'012.125,
                              9'007'199'254'740'993.0,
                              1e20,
                              9.2233720368547758e18,
                              -9.2233720368547758e18,
                              1e300,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::denorm_min()};
    for (const double number : doubles) {
        JsonWriter writer;
        writer.beginArray();
        writer.value(number);
        writer.endArray();
        EXPECT_EQ(writer.take(), qtWritten(number)) << number;
    }
    // These take the integer overload. A detour through double would turn 2^53 + 1 into
    // 9007199254740992 and lose its last digit.
    const qint64 integers[] = {0,
                               15,
                               -15,
                               (qint64(1) << 53) + 1,
                               std::numeric_limits<qint64>::max(),
                               std::numeric_limits<qint64>::min()};
    for (const qint64 number : integers) {
        JsonWriter writer;
        writer.beginArray();
        writer.value(number);
        writer.endArray();
        EXPECT_EQ(writer.take(), qtWritten(number)) << number;
    }
}

TEST(JsonWriter, NestsObjectsAndArraysWithQtsSeparators) {
    JsonWriter writer;
    writer.beginObject();
    // Only keys, values and brackets are given; the commas and colons in the result are the
    // writer's own work.
    writer.key(u"a");
    writer.beginArray();
    writer.value(true);
    writer.beginObject();
    writer.endObject();
    writer.beginArray();
    writer.endArray();
    writer.value(u"x");
    writer.endArray();
    writer.key(u"b");
    writer.beginObject();
    writer.key(u"c");
    writer.value(false);
    writer.key(u"d\"");
    writer.value(qint64(2));
    writer.endObject();
    writer.key(u"e");
    // A null view must come out as an empty string, not as null, just as QString() does in the Qt
    // object below.
    writer.value(QStringView());
    writer.endObject();

    // QJsonObject keeps its keys sorted, so the two outputs can agree only because the calls above
    // write their keys in alphabetical order.
    const QJsonObject same{
        {QStringLiteral("a"), QJsonArray{true, QJsonObject(), QJsonArray(), QStringLiteral("x")}},
        {QStringLiteral("b"),
         QJsonObject{{QStringLiteral("c"), false}, {QStringLiteral("d\""), 2}}},
        {QStringLiteral("e"), QString()}};
    EXPECT_EQ(writer.take(), QJsonDocument(same).toJson(QJsonDocument::Compact));
}

TEST(JsonWriter, StartsAfreshAfterTake) {
    JsonWriter writer;
    writer.beginArray();
    writer.endArray();
    EXPECT_EQ(writer.take(), QByteArray("[]"));
    // Neither the old brackets nor a comma after them may carry over into this second document.
    writer.beginObject();
    writer.endObject();
    EXPECT_EQ(writer.take(), QByteArray("{}"));
}

} // namespace
