/*
 * Pins down the rules of the preferences interface on a store held in memory. A value given to
 * set() is brought to one form for its kind or refused, then stored and announced by its key. A
 * typed read converts what it finds and falls back to the registered default when nothing is
 * stored. Since conversion happens on reading, one stored value can answer several typed reads
 * differently.
 */
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QDate>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using orvo::platform::InMemoryUserDefaults;

namespace {

const QString key = QStringLiteral("key");

// Elements of different types can stand side by side, as each becomes a QVariant on its own.
QVariantList list(std::initializer_list<QVariant> elements) {
    return QVariantList(elements);
}

TEST(UserDefaults, TypedReadsCoerceAsTheStoreDoes) {
    // One stored value and what the four typed reads make of it. A number or boolean gives no
    // string, while text can give a number.
    struct Case {
        const char* what;
        QVariant stored;
        bool boolean;
        qint64 integer;
        double number;
        std::optional<QString> string;
    };
    // Fractions lose their decimals, so -2.9 reads as -2, and 1e30 stops at the largest qint64
    // instead of overflowing. Text is trimmed and parsed, so " 12 " gives 12, but "YES" is true
    // with the integer 0. "nan" gives 0.0, although a plain parser could accept it as a number.
    // Lists and bytes read as false and zero.
    const Case cases[] = {
        {"nothing stored", QVariant(), false, 0, 0.0, std::nullopt},
        {"true", true, true, 1, 1.0, std::nullopt},
        {"false", false, false, 0, 0.0, std::nullopt},
        {"an integer", 7, true, 7, 7.0, std::nullopt},
        {"zero", 0, false, 0, 0.0, std::nullopt},
        {"a fraction is cut towards zero", -2.9, true, -2, -2.9, std::nullopt},
        {"a huge double stays within 64 bits", 1e30, true, std::numeric_limits<qint64>::max(), 1e30,
         std::nullopt},
        {"YES in capitals", QStringLiteral("YES"), true, 0, 0.0, QStringLiteral("YES")},
        {"true as text", QStringLiteral("True"), true, 0, 0.0, QStringLiteral("True")},
        {"no", QStringLiteral("no"), false, 0, 0.0, QStringLiteral("no")},
        {"a number as text", QStringLiteral(" 12 "), true, 12, 12.0, QStringLiteral(" 12 ")},
        {"a fraction as text", QStringLiteral("2.5"), true, 2, 2.5, QStringLiteral("2.5")},
        {"zero as text", QStringLiteral("0"), false, 0, 0.0, QStringLiteral("0")},
        {"other text", QStringLiteral("maybe"), false, 0, 0.0, QStringLiteral("maybe")},
        {"not a number as text", QStringLiteral("nan"), false, 0, 0.0, QStringLiteral("nan")},
        {"a list", list({1, 2}), false, 0, 0.0, std::nullopt},
        {"bytes", QByteArray("1"), false, 0, 0.0, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new store for each row, so that the row with an invalid QVariant really finds nothing
        // under the key.
        InMemoryUserDefaults defaults;
        defaults.set(c.stored, key);
        EXPECT_EQ(defaults.boolean(key), c.boolean) << c.what;
        EXPECT_EQ(defaults.integer(key), c.integer) << c.what;
        EXPECT_DOUBLE_EQ(defaults.doubleValue(key), c.number) << c.what;
        EXPECT_EQ(defaults.string(key), c.string) << c.what;
    }
}

TEST(UserDefaults, ContainerReadsGiveNothingForOtherTypes) {
    InMemoryUserDefaults defaults;
    defaults.set(QStringList{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("strings"));
    defaults.set(list({QStringLiteral("a"), 1}), QStringLiteral("mixed"));
    defaults.set(QVariantMap{{QStringLiteral("x"), 1}}, QStringLiteral("map"));
    defaults.set(QByteArray("\x00\x01", 2), QStringLiteral("bytes"));

    EXPECT_EQ(defaults.stringArray(QStringLiteral("strings")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // One element that is no string spoils the whole read: it is neither converted nor left out,
    // while array() returns both elements.
    EXPECT_EQ(defaults.stringArray(QStringLiteral("mixed")), std::nullopt);
    EXPECT_EQ(defaults.array(QStringLiteral("mixed"))->size(), 2);
    EXPECT_EQ(defaults.array(QStringLiteral("map")), std::nullopt);
    EXPECT_EQ(defaults.dictionary(QStringLiteral("map"))->value(QStringLiteral("x")), 1);
    EXPECT_EQ(defaults.dictionary(QStringLiteral("strings")), std::nullopt);
    EXPECT_EQ(defaults.data(QStringLiteral("bytes")), QByteArray("\x00\x01", 2));
    EXPECT_EQ(defaults.data(QStringLiteral("strings")), std::nullopt);
    EXPECT_EQ(defaults.string(QStringLiteral("bytes")), std::nullopt);
}

TEST(UserDefaults, AStoredValueWinsOverTheRegisteredDefaultUntilRemoved) {
    InMemoryUserDefaults defaults;
    defaults.registerDefaults({{key, 6}});
    EXPECT_EQ(defaults.integer(key), 6);
    defaults.set(4, key);
    EXPECT_EQ(defaults.integer(key), 4);
    // The new default of 8 stays hidden behind the stored 4 until that is removed.
    defaults.registerDefaults({{key, 8}});
    EXPECT_EQ(defaults.integer(key), 4);
    // Setting an invalid QVariant works as a removal.
    defaults.set(QVariant(), key);
    EXPECT_EQ(defaults.integer(key), 8);
    // The registered 8 is readable but does not count as stored.
    EXPECT_TRUE(defaults.storedValues().isEmpty());
}

// Signed and unsigned integers become qint64, float becomes double, a string list becomes a
// QVariantList and a hash becomes a QVariantMap. The types are compared directly, since comparing
// QVariant values could hide a difference between number types.
TEST(UserDefaults, ValuesAreKeptInOneFormPerKind) {
    InMemoryUserDefaults defaults;
    defaults.set(3, QStringLiteral("int"));
    defaults.set(3u, QStringLiteral("unsigned"));
    defaults.set(2.5f, QStringLiteral("float"));
    defaults.set(QStringList{QStringLiteral("a")}, QStringLiteral("strings"));
    defaults.set(QVariantHash{{QStringLiteral("k"), QStringLiteral("v")}}, QStringLiteral("hash"));

    EXPECT_EQ(defaults.object(QStringLiteral("int")).metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(defaults.object(QStringLiteral("unsigned")).metaType(),
              QMetaType::fromType<qint64>());
    EXPECT_EQ(defaults.object(QStringLiteral("float")).metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(defaults.object(QStringLiteral("strings")).metaType(),
              QMetaType::fromType<QVariantList>());
    EXPECT_EQ(defaults.object(QStringLiteral("hash")).metaType(),
              QMetaType::fromType<QVariantMap>());
}

TEST(UserDefaults, ValuesNoFileCouldHoldAreRefusedAndAnnouncedToNobody) {
    InMemoryUserDefaults defaults;
    defaults.set(1, key);
    int notices = 0;
    // Subscribed after the first write, so the counter sees the refused ones alone.
    auto subscription = defaults.changedKeys().subscribe([&](const QString&) { ++notices; });
    defaults.set(QDate(2026, 1, 1), key);
    defaults.set(std::numeric_limits<double>::quiet_NaN(), key);
    // One element that cannot be held makes the whole list refused; it is not stored without that
    // element.
    defaults.set(list({1, QDate(2026, 1, 1)}), key);
    EXPECT_EQ(defaults.integer(key), 1);
    EXPECT_EQ(notices, 0);
}

TEST(UserDefaults, EveryWriteAndRemovalAnnouncesItsKeyOnceTheValueIsReadable) {
    InMemoryUserDefaults defaults;
    std::vector<std::pair<QString, qint64>> seen;
    // Reads the value while the notice is being given, so a notice sent before the change took
    // hold would record the old value.
    auto subscription = defaults.changedKeys().subscribe(
        [&](const QString& changed) { seen.emplace_back(changed, defaults.integer(changed)); });

    defaults.registerDefaults({{key, 6}});
    defaults.set(2, key);
    defaults.set(2, key); // the same value again is still a write
    defaults.set(5, QStringLiteral("other"));
    defaults.removeObject(key);

    // registerDefaults() leaves no entry, and the removal is announced with the default of 6, by
    // then readable again.
    const std::vector<std::pair<QString, qint64>> expected{
        {key, 2}, {key, 2}, {QStringLiteral("other"), 5}, {key, 6}};
    EXPECT_EQ(seen, expected);
}

} // namespace
