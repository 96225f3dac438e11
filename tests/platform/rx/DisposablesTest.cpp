/*
 * Checks when disposables run their actions and in what order. The tests fill holders with
 * disposables that write their name to a log, then dispose, replace, move or destroy the holders
 * and compare the log. The log is declared first in every test, so it outlives the actions that
 * refer to it.
 */
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/SerialDisposable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvo::platform::rx {
namespace {

using ::testing::ElementsAre;

// A disposable that notes its name when it is disposed.
Disposable noting(std::vector<std::string>& log, std::string name) {
    return Disposables::create([&log, name] { log.push_back(name); });
}

TEST(Disposable, RunsItsActionOnceWhenDisposedOrDestroyed) {
    std::vector<std::string> log;
    {
        Disposable a = noting(log, "a");
        a.dispose();
        a.dispose();
        // Disposed by its destructor alone, at the end of this block; a, already disposed, adds
        // nothing there.
        Disposable b = noting(log, "b");
    }
    EXPECT_THAT(log, ElementsAre("a", "b"));
}

TEST(Disposable, ReassigningDisposesWhatItHeld) {
    std::vector<std::string> log;
    Disposable held = noting(log, "first");
    held = noting(log, "second");
    EXPECT_THAT(log, ElementsAre("first"));
    // Moving hands the action over without running it and leaves the source empty.
    Disposable moved = std::move(held);
    EXPECT_TRUE(held.isEmpty());
    EXPECT_THAT(log, ElementsAre("first"));
}

TEST(DisposeBag, DisposesEverythingInInsertionOrderWhenDestroyedOrReplaced) {
    std::vector<std::string> log;
    {
        DisposeBag bag;
        bag.insert(noting(log, "a"));
        bag.insert(noting(log, "b"));
        bag = DisposeBag();
        EXPECT_THAT(log, ElementsAre("a", "b"));
        bag.insert(noting(log, "c"));
    }
    EXPECT_THAT(log, ElementsAre("a", "b", "c"));
}

TEST(SerialDisposable, SettingDisposesThePreviousAndAfterDisposalEverythingNew) {
    std::vector<std::string> log;
    SerialDisposable serial;
    serial.set(noting(log, "a"));
    serial.set(noting(log, "b"));
    EXPECT_THAT(log, ElementsAre("a"));
    serial.dispose();
    EXPECT_TRUE(serial.isDisposed());
    // serial is already disposed, so c is disposed as it is set.
    serial.set(noting(log, "c"));
    EXPECT_THAT(log, ElementsAre("a", "b", "c"));
}

TEST(CompositeDisposable, RemovesOneByKeyDisposesAllAndThenAnythingAdded) {
    std::vector<std::string> log;
    CompositeDisposable group;
    group.add(noting(log, "a"));
    const auto key = group.add(noting(log, "b"));
    group.add(noting(log, "c"));
    group.remove(key);
    EXPECT_THAT(log, ElementsAre("b"));
    EXPECT_EQ(group.count(), 2U);
    group.dispose();
    EXPECT_THAT(log, ElementsAre("b", "a", "c"));
    // The group is disposed, so d is disposed on arrival and not kept, which leaves the count at
    // 0.
    group.add(noting(log, "d"));
    EXPECT_THAT(log, ElementsAre("b", "a", "c", "d"));
    EXPECT_EQ(group.count(), 0U);
}

TEST(CompositeDisposable, AMemberMayRemoveAnotherWhileTheGroupIsDisposed) {
    std::vector<std::string> log;
    CompositeDisposable group;
    // Captured by reference in the first action, because the key exists only after that action has
    // been added. The removal then happens in the middle of the disposal, and "second" must still
    // be logged exactly once.
    CompositeDisposable::Key second = 0;
    group.add(Disposables::create([&] {
        log.push_back("first");
        group.remove(second);
    }));
    second = group.add(noting(log, "second"));
    group.dispose();
    EXPECT_THAT(log, ElementsAre("first", "second"));
}

TEST(Disposable, ACompositeOrSerialCanBeOwnedAsOneDisposable) {
    std::vector<std::string> log;
    auto group = std::make_shared<CompositeDisposable>();
    group->add(noting(log, "member"));
    {
        // The test keeps its own pointer to the group, so the disposal comes from owner being
        // destroyed, not from the group's lifetime ending.
        Disposable owner(group);
    }
    EXPECT_TRUE(group->isDisposed());
    EXPECT_THAT(log, ElementsAre("member"));
}

} // namespace
} // namespace orvo::platform::rx
