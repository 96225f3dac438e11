/*
 * Checks the two kinds of input that write into a property of a shared object: observer() assigns
 * each element, while toggleObserver() reads a list, takes the element out or appends it, and
 * writes the result back. The property is given either as a member pointer or as a getter and
 * setter pair. The tests read the object right after onNext(), because the write is finished when
 * that call returns.
 */
#include "platform/rx/ObserverFor.h"
#include "platform/rx/ToggleObserverFor.h"

#include <QList>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace orvo::platform::rx {
namespace {

struct Settings {
    int interval = 0;
    std::vector<int> highlightedWeekdays;
    QList<int> storedWeekdays;
};

TEST(KeyPathInputs, AnObserverWritesEachElementIntoTheProperty) {
    auto settings = std::make_shared<Settings>();
    auto input = observer(settings, &Settings::interval);
    input.onNext(5);
    EXPECT_EQ(settings->interval, 5);
    // An error or a completion neither changes the property nor closes the input, so the 7 sent
    // after both still arrives.
    input.onError(std::make_exception_ptr(std::runtime_error("ignored")));
    input.onCompleted();
    input.onNext(7);
    EXPECT_EQ(settings->interval, 7);
}

TEST(KeyPathInputs, AnObserverKeepsItsObjectAlive) {
    auto settings = std::make_shared<Settings>();
    std::weak_ptr<Settings> watched = settings;
    // The move leaves the input with the only strong reference, so the weak pointer tells whether
    // the input keeps the object alive.
    auto input = observer(std::move(settings), &Settings::interval);
    EXPECT_FALSE(watched.expired());
    // Assigning an empty observer destroys the old one and, with it, the last reference.
    input = Observer<int>();
    EXPECT_TRUE(watched.expired());
}

TEST(KeyPathInputs, AnObserverOverAGetterAndSetter) {
    auto settings = std::make_shared<Settings>();
    int writes = 0;
    auto input = observer(
        settings, WritableKeyPath<Settings, int>([](const Settings& s) { return s.interval; },
                                                 [&](Settings& s, const int& value) {
                                                     ++writes;
                                                     // The factor of ten proves that the value went
                                                     // through this setter: 3 is stored as 30, where a
                                                     // plain member write would leave 3.
                                                     s.interval = value * 10;
                                                 }));
    input.onNext(3);
    EXPECT_EQ(settings->interval, 30);
    EXPECT_EQ(writes, 1);
}

TEST(KeyPathInputs, ToggleRemovesEveryOccurrenceOrAppends) {
    struct Case {
        const char* what;
        std::vector<int> before;
        int element;
        std::vector<int> after;
    } cases[] = {
        {"present twice", {1, 3, 1}, 1, {3}},
        {"absent", {3}, 5, {3, 5}},
        {"the only one", {4}, 4, {}},
        {"into an empty list", {}, 2, {2}},
        {"others keep their order", {2, 1, 3, 1, 4}, 1, {2, 3, 4}},
    };
    for (const auto& c : cases) {
        auto settings = std::make_shared<Settings>();
        settings->highlightedWeekdays = c.before;
        // The toggled list is compared as a whole, so order counts: {2, 1, 3, 1, 4} toggled with 1
        // loses both ones and gives {2, 3, 4}.
        toggleObserver(settings, &Settings::highlightedWeekdays).onNext(c.element);
        EXPECT_EQ(settings->highlightedWeekdays, c.after) << c.what;
    }
}

TEST(KeyPathInputs, ToggleWritesTheWholeListOnce) {
    auto settings = std::make_shared<Settings>();
    settings->storedWeekdays = {1, 3, 1};
    std::vector<QList<int>> written;
    auto input = toggleObserver(settings, WritableKeyPath<Settings, QList<int>>(
                                              [](const Settings& s) { return s.storedWeekdays; },
                                              [&](Settings& s, const QList<int>& list) {
                                                  written.push_back(list);
                                                  s.storedWeekdays = list;
                                              }));
    // Two occurrences of 1 go in a single write. Removing them one by one would also record {3, 1}
    // or {1, 3} before {3}.
    input.onNext(1);
    input.onNext(5);
    EXPECT_EQ(written, (std::vector<QList<int>>{{3}, {3, 5}}));
}

} // namespace
} // namespace orvo::platform::rx
