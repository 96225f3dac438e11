/*
 * Pins down how the preference store reads, writes and announces values. A typed property and a
 * keyed call reach the same storage, so the tests write on one side and look on the other: raw
 * storage against property, property against raw storage. Two kinds of observer are told apart,
 * those of a property and those of the changed keys, and they do not hear of the same writes. Most
 * tests use a new in-memory storage, while the last one covers the store shared by the process.
 */
#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using orvo::app::LocalStorageProvider;
using orvo::platform::InMemoryUserDefaults;

namespace {

struct LocalStorageProviderTest : ::testing::Test {
    std::shared_ptr<InMemoryUserDefaults> storage = std::make_shared<InMemoryUserDefaults>();
    LocalStorageProvider store{storage};
};

TEST_F(LocalStorageProviderTest, NumbersOutsideTheirRangeReadAsTheNearerEnd) {
    // `stored` goes into the raw storage and `read` is what the property must then give.
    struct Case {
        const char* what;
        const orvo::app::Preference<int>& preference;
        int stored;
        int read;
    };
    const Case cases[] = {
        {"no weekday before Sunday", store.firstWeekday, 0, 1},
        {"no weekday after Saturday", store.firstWeekday, 9, 7},
        {"Monday stays Monday", store.firstWeekday, 2, 2},
        {"full-screen transparency below 0", store.fullScreenEventTransparencyLevel, -3, 0},
        {"full-screen transparency above 4", store.fullScreenEventTransparencyLevel, 12, 4},
        {"popover transparency above 5", store.transparencyLevel, 9, 5},
        {"popover transparency of 5", store.transparencyLevel, 5, 5},
        {"week count has no range", store.weekCount, 40, 40},
    };
    for (const Case& c : cases) {
        // Writes past the property, so the limits are shown to apply on reading: a 9 already
        // stored for the first weekday comes back as 7.
        storage->set(c.stored, c.preference.key());
        EXPECT_EQ(c.preference.value(), c.read) << c.what;
    }
    // The property is unsigned, so a plain conversion of -1 would give a huge number. It has to
    // read as 0.
    storage->set(-1, store.statusItemDateStyle.key());
    EXPECT_EQ(store.statusItemDateStyle.value(), 0u)
        << "a negative date style means the custom pattern";
}

TEST_F(LocalStorageProviderTest, ReadsApplyTheUserDefaultsCoercions) {
    // Each value is stored in a type other than the property's: 1 reads as true, the text "5" as
    // 5, and the integer 2 as 2.0.
    storage->set(1, store.showWeekNumbers.key());
    storage->set(QStringLiteral("5"), store.weekCount.key());
    storage->set(2, store.textScaling.key());
    // One element that is not a whole number empties the entire list; the valid 0 is not kept.
    storage->set(QVariantList{0, 6.5}, store.highlightedWeekdays.key());
    EXPECT_TRUE(store.showWeekNumbers.value());
    EXPECT_EQ(store.weekCount.value(), 5);
    EXPECT_EQ(store.textScaling.value(), 2.0);
    EXPECT_EQ(store.highlightedWeekdays.value(), QList<int>()) << "6.5 is no weekday";
}

TEST_F(LocalStorageProviderTest, WritingNothingToAnOptionalRemovesTheKey) {
    store.showMapBlacklistRegex.set(QStringLiteral("^Room"));
    store.attachmentsBookmark.set(QByteArray("bookmark"));
    EXPECT_EQ(store.showMapBlacklistRegex.value(), QStringLiteral("^Room"));
    store.showMapBlacklistRegex.set(std::nullopt);
    store.attachmentsBookmark.set(std::nullopt);
    EXPECT_EQ(store.showMapBlacklistRegex.value(), std::nullopt);
    // Empty storage proves that both keys are gone, not kept with a null value.
    EXPECT_TRUE(storage->storedValues().isEmpty());
}

TEST_F(LocalStorageProviderTest, ValuesOfEveryKindAreWrittenAsTheirOwnType) {
    store.highlightedWeekdays.set({1, 5});
    store.defaultBrowserPerCalendar.set(
        {{QStringLiteral("cal-1"), QStringLiteral("/usr/bin/firefox")}});
    store.statusItemDateStyle.set(3);
    store.disabledCalendars.set({QStringLiteral("a"), QStringLiteral("b")});
    // Integers are widened on writing, so the raw list holds 64-bit values even though the
    // property deals in int.
    EXPECT_EQ(storage->object(store.highlightedWeekdays.key()),
              (QVariantList{qint64(1), qint64(5)}));
    EXPECT_EQ(store.defaultBrowserPerCalendar.value().value(QStringLiteral("cal-1")),
              QStringLiteral("/usr/bin/firefox"));
    EXPECT_EQ(storage->integer(store.statusItemDateStyle.key()), 3);
    EXPECT_EQ(storage->stringArray(store.disabledCalendars.key()),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(LocalStorageProviderTest, APropertyWriteReachesPropertyAndKeyObserversOnceWithTheNewValue) {
    std::vector<int> propertyValues;
    std::vector<std::pair<QString, qint64>> keyNotices;
    auto property =
        store.weekCount.observable().subscribe([&](int value) { propertyValues.push_back(value); });
    // Reads the store inside the callback, which proves that the new value is already in place
    // when the notice goes out.
    auto keys = store.changedKeys().subscribe(
        [&](const QString& key) { keyNotices.emplace_back(key, store.integer(key)); });

    store.weekCount.set(5);

    EXPECT_EQ(propertyValues, (std::vector{0, 5})) << "the current value at once, then the new one";
    EXPECT_EQ(keyNotices,
              (std::vector<std::pair<QString, qint64>>{{QStringLiteral("week_count"), 5}}));
}

TEST_F(LocalStorageProviderTest, AKeyedWriteChangesThePropertyButTellsOnlyKeyObservers) {
    std::vector<int> propertyValues;
    QStringList keys;
    auto property =
        store.weekCount.observable().subscribe([&](int value) { propertyValues.push_back(value); });
    auto keyNotices = store.changedKeys().subscribe([&](const QString& key) { keys.append(key); });

    // Goes by key and not through the property. The property reads 4 afterwards because it takes
    // its value from the storage, but its observers still have only the 0 they got on subscribing.
    store.set(4, QStringLiteral("week_count"));
    // The key was never set, and its observers are told all the same.
    store.removeObject(QStringLiteral("show_map"));

    EXPECT_EQ(store.weekCount.value(), 4);
    EXPECT_EQ(propertyValues, std::vector{0});
    EXPECT_EQ(keys, (QStringList{QStringLiteral("week_count"), QStringLiteral("show_map")}));
}

TEST_F(LocalStorageProviderTest, RegisteringDefaultsChangesUnsetReadsAndTellsNobody) {
    int notices = 0;
    auto property = store.weekCount.observable().subscribe([&](int) { ++notices; });
    auto keys = store.changedKeys().subscribe([&](const QString&) { ++notices; });
    // Subscribing to the property delivers its current value at once, which already counted as a
    // notice. Starting again from 0 leaves only what registering causes.
    notices = 0;

    store.registerDefaults({{QStringLiteral("week_count"), 6}});

    EXPECT_EQ(store.weekCount.value(), 6);
    EXPECT_EQ(store.object(QStringLiteral("week_count")), QVariant(qint64(6)));
    EXPECT_EQ(notices, 0);
    // Registered defaults answer reads but do not appear among the stored values.
    EXPECT_TRUE(storage->storedValues().isEmpty());
}

TEST_F(LocalStorageProviderTest, AnInputWritesEachElementToItsProperty) {
    std::vector<bool> seen;
    auto property = store.showMap.observable().subscribe([&](bool on) { seen.push_back(on); });
    auto input = store.showMap.asObserver();
    input.onNext(true);
    input.onNext(false);
    // The leading false is the value at the time of subscribing, followed by the two elements sent
    // in.
    EXPECT_EQ(seen, (std::vector{false, true, false}));
    EXPECT_EQ(storage->object(QStringLiteral("show_map")), QVariant(false));
}

TEST_F(LocalStorageProviderTest, AStreamOfAPropertyOutlivesTheStore) {
    auto owned = std::make_unique<LocalStorageProvider>(storage);
    const auto stream = owned->weekCount.observable();
    // The store is destroyed before anyone subscribes, so the stream must hold by itself whatever
    // it needs to deliver the current value.
    owned.reset();
    std::vector<int> seen;
    auto subscription = stream.subscribe([&](int value) { seen.push_back(value); });
    EXPECT_EQ(seen, std::vector{0});
}

TEST(SharedLocalStorageProvider, IsOneStoreThatATestRunKeepsOutOfTheUsersFile) {
    QTemporaryDir config;
    // Set before either call to shared(), so that a file written under the configuration directory
    // would land in the temporary one, where the check below would find it.
    const orvo::test::ScopedEnvironment environment{
        {"XDG_CONFIG_HOME", config.path().toUtf8().constData()}};
    LocalStorageProvider* fromAnotherThread = nullptr;
    // Two threads ask for the store at about the same time and must get the same object. The join
    // has to come before the pointer is read, or the comparison would race with the assignment.
    std::thread other([&] { fromAnotherThread = &LocalStorageProvider::shared(); });
    LocalStorageProvider& shared = LocalStorageProvider::shared();
    other.join();
    EXPECT_EQ(&shared, fromAnotherThread);

    shared.weekCount.set(5);
    EXPECT_EQ(shared.weekCount.value(), 5);
    EXPECT_TRUE(QDir(config.path()).isEmpty());
    // The shared store lives on after this test, so the value is taken out again for whatever runs
    // later in the process.
    shared.removeObject(shared.weekCount.key());
}

} // namespace
