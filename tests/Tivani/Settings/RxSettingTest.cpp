/*
 * Checks RxSetting, which holds a source's latest value for the screens and sends the user's
 * changes to an input, and SettingsSliderRange, which maps slider positions to values. The
 * RxSetting tests drive a subject and count change signals, first on one thread and then with
 * values emitted from another, which wait for the event loop. The slider tests compare positions
 * with tables of expected values.
 */
#include "Tivani/Settings/RxSetting.h"
#include "Tivani/Settings/SettingsSliderRange.h"

#include "platform/rx/BehaviorSubject.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace orvo::app;
namespace rx = orvo::platform::rx;

namespace {

// A source and an input wired the way the settings model wires them: what the input takes is
// stored and comes back through the source at once.
struct Echoing {
    rx::BehaviorSubject<int> stored{5};
    std::vector<int> sent;
    // The returned function keeps a pointer to this object, so the object must outlive the setting
    // that uses it.
    RxSetting<int>::Input input() {
        return [this](const int& value) {
            // Recorded before the value is passed on, because the echo reaches the setting while
            // this call is still running.
            sent.push_back(value);
            stored.onNext(value);
        };
    }
};

TEST(RxSetting, TheSourcesValueReplacesThePlaceholderAtOnce) {
    rx::BehaviorSubject<int> source(5);
    // The subject replays 5 on subscription, so the placeholder 0 is already gone when the
    // constructor returns. An empty input makes the setting read-only.
    RxSetting<int> setting(source.asObservable(), {}, 0);
    EXPECT_EQ(setting.value(), 5);
}

TEST(RxSetting, AnEqualValueFromTheSourceIsNeitherStoredNorAnnounced) {
    rx::BehaviorSubject<int> source(5);
    RxSetting<int> setting(source.asObservable(), {}, 0);
    // Attached after construction, so the step from 0 to 5 is not counted.
    QSignalSpy changed(&setting, &RxSettingSignals::changed);
    source.onNext(5);
    EXPECT_EQ(changed.count(), 0);
    source.onNext(6);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(setting.value(), 6);
}

TEST(RxSetting, TheUsersChangeIsSentOnceThoughItsEchoComesBack) {
    Echoing model;
    RxSetting<int> setting(model.stored.asObservable(), model.input(), 0);
    QSignalSpy changed(&setting, &RxSettingSignals::changed);
    // The 7 goes to the input and returns through the source. It must then count as equal to the
    // held value, or the change would be announced twice.
    setting.set(7);
    EXPECT_EQ(setting.value(), 7);
    EXPECT_EQ(model.sent, (std::vector<int>{7}));
    EXPECT_EQ(changed.count(), 1);
    // Setting the value it holds sends nothing.
    setting.set(7);
    EXPECT_EQ(model.sent, (std::vector<int>{7}));
}

TEST(RxSetting, AReadOnlySettingIgnoresTheUser) {
    rx::BehaviorSubject<int> source(5);
    RxSetting<int> setting(source.asObservable(), {}, 0);
    EXPECT_TRUE(setting.isReadOnly());
    setting.set(9);
    EXPECT_EQ(setting.value(), 5);
}

TEST(RxSetting, ValuesFromAnotherThreadArriveLaterOnTheMainThreadInOrder) {
    rx::BehaviorSubject<int> source(0);
    RxSetting<int> setting(source.asObservable(), {}, 0);
    std::vector<int> seen;
    QObject::connect(&setting, &RxSettingSignals::changed,
                     [&] { seen.push_back(setting.value()); });
    // Joining at once guarantees that 1, 2 and 3 are queued before the main thread emits 4.
    // Nothing is delivered meanwhile, as no events are processed.
    std::thread([&] {
        source.onNext(1);
        source.onNext(2);
        source.onNext(3);
    }).join();
    source.onNext(4); // queued behind the three, not ahead of them
    EXPECT_TRUE(seen.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(RxSetting, ValuesQueuedForASettingThatIsGoneAreDropped) {
    rx::BehaviorSubject<int> source(0);
    auto setting =
        std::make_unique<RxSetting<int>>(source.asObservable(), RxSetting<int>::Input{}, 0);
    std::thread([&] { source.onNext(1); }).join();
    // The value 1 is still queued when its setting is destroyed. The test passes if handling the
    // queue afterwards does not touch the dead object.
    setting.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST(SettingsSliderRange, EveryPositionStoresItsValueWorkedOutInWholeNumbers) {
    struct Case {
        const char* slider;
        SettingsSliderRange range;
        std::vector<int> values;
    };
    // Each range is lowest value, highest value and number of positions. Width has 12 steps over
    // 40, so tick 2 is 10 + 80 / 12 = 16.67 and is stored as 16: fractions are cut off, not
    // rounded.
    const Case cases[] = {
        {"transparency", {0, 5, 6}, {0, 1, 2, 3, 4, 5}},
        {"width", {10, 50, 13}, {10, 13, 16, 20, 23, 26, 30, 33, 36, 40, 43, 46, 50}},
        {"width with a notch", {0, 24, 13}, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}},
    };
    for (const Case& c : cases) {
        std::vector<int> values;
        for (int tick = 0; tick <= c.range.lastTick(); ++tick)
            values.push_back(c.range.intValue(tick));
        EXPECT_EQ(values, c.values) << c.slider;
    }
}

TEST(SettingsSliderRange, FractionalSlidersStopAtRoundSteps) {
    const SettingsSliderRange text{1.0, 1.6, 13};
    EXPECT_EQ(text.value(0), 1.0);
    // Compared exactly: 3 steps of 0.05 must give the double 1.15, without the tiny error that
    // repeated addition could leave.
    EXPECT_EQ(text.value(3), 1.15);
    EXPECT_EQ(text.value(12), 1.6);
    // Ticks beyond the last one, here 12, stop at the upper end.
    EXPECT_EQ(text.value(99), 1.6);
    // A stored value between two positions stands at its own place.
    const SettingsSliderRange width{10, 50, 13};
    // 18 lies 8 above the lower end, and 8 / 40 of 12 steps is 2.4, so the nearest tick is 2.
    EXPECT_DOUBLE_EQ(width.position(18), 2.4);
    EXPECT_EQ(width.nearestTick(18), 2);
    EXPECT_EQ(width.position(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
