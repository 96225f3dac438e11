/*
 * Checks when share() subscribes to its source, what it replays to later subscribers and when it
 * lets the source go. Most tests put a CountedSource under the share and drive its subject by
 * hand, so the counters show each connect and disconnect. The tests about sources that end or emit
 * at once build them with create(), where the events arrive while the share is still subscribing.
 * Subscriptions live as long as their Disposable handles, so the tests keep the handles in locals
 * and end them by dispose() or by leaving a scope.
 */
#include "platform/rx/Just.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Share.h"
#include "platform/rx/Take.h"
#include "tests/platform/rx/RxTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvo::platform::rx {
namespace {

using ::testing::ElementsAre;

// A source that counts its subscriptions and notes when each one ends.
struct CountedSource {
    PublishSubject<int> subject;
    int subscriptions = 0;
    int disposals = 0;

    Observable<int> observable() {
        // The lambda keeps a pointer to this struct, so a CountedSource must stay in place and
        // outlive the streams made from it. The tests declare it first, which destroys it last.
        return Observable<int>::create([this](Observer<int> o) {
            ++subscriptions;
            // Owned by the dispose action below. A plain local handle would end the inner
            // subscription as soon as this lambda returned.
            auto inner = std::make_shared<Disposable>(subject.asObservable().subscribe(o));
            return Disposables::create([this, inner] {
                ++disposals;
                inner->dispose();
            });
        });
    }
};

// The handler writes through a reference, so the vector must outlive the returned handle; declare
// it before the handle.
Disposable recordInto(const Observable<int>& stream, std::vector<int>& values) {
    return stream.subscribe([&values](int v) { values.push_back(v); });
}

TEST(Share, OneSourceSubscriptionServesEverySubscriber) {
    CountedSource source;
    auto shared = source.observable() | share();
    std::vector<int> a;
    std::vector<int> b;
    auto first = recordInto(shared, a);
    source.subject.onNext(1);
    // Joins after 1 has passed. Plain share() replays nothing, so b starts with 2.
    auto second = recordInto(shared, b);
    source.subject.onNext(2);
    EXPECT_EQ(source.subscriptions, 1);
    EXPECT_THAT(a, ElementsAre(1, 2));
    EXPECT_THAT(b, ElementsAre(2));
}

TEST(Share, ConnectsWithTheFirstSubscriberAndDisconnectsWithTheLast) {
    CountedSource source;
    auto shared = source.observable() | share(ShareReplay::latest);
    std::vector<int> values;
    auto first = recordInto(shared, values);
    auto second = recordInto(shared, values);
    EXPECT_EQ(source.subscriptions, 1);
    first.dispose();
    // One subscriber is left, so the connection has to stay open.
    EXPECT_EQ(source.disposals, 0);
    second.dispose();
    EXPECT_EQ(source.disposals, 1);
    // The subscriber count went back to zero above, so this one connects anew instead of reusing
    // the ended connection.
    auto third = recordInto(shared, values);
    EXPECT_EQ(source.subscriptions, 2);
}

TEST(Share, ReplayScopeDecidesWhatASubscriberAfterADisconnectGets) {
    struct Case {
        const char* name;
        ShareScope scope;
        std::vector<int> lateSees;
    };
    const Case cases[] = {
        {"while connected: the replayed value went with the connection",
         ShareScope::whileConnected, {}},
        {"permanent: the replayed value stays", ShareScope::permanent, {7}},
    };
    for (const auto& c : cases) {
        CountedSource source;
        auto shared = source.observable() | share(ShareReplay::latest, c.scope);
        std::vector<int> early;
        {
            // The handle ends with this block. It was the sole subscriber, so the share
            // disconnects after having seen 7.
            auto subscription = recordInto(shared, early);
            source.subject.onNext(7);
        }
        // The subject stays silent from here on, so whatever lands in late can come from the
        // replay alone: nothing for whileConnected, 7 for permanent.
        std::vector<int> late;
        auto subscription = recordInto(shared, late);
        EXPECT_EQ(late, c.lateSees) << c.name;
        EXPECT_EQ(source.subscriptions, 2) << c.name << ": the source is subscribed again";
    }
}

TEST(Share, ReplaysTheLatestToASubscriberWhileConnected) {
    CountedSource source;
    auto shared = source.observable() | share(ShareReplay::latest);
    std::vector<int> early;
    std::vector<int> late;
    auto first = recordInto(shared, early);
    source.subject.onNext(1);
    source.subject.onNext(2);
    // The buffer holds one value: 2 has replaced 1 by now, so late gets 2 alone.
    auto second = recordInto(shared, late);
    EXPECT_THAT(late, ElementsAre(2));
}

TEST(Share, AWhileConnectedShareStartsAfreshAfterTheSourceEnded) {
    int subscriptions = 0;
    // The value sent is the running subscription count, so a 2 proves a second subscription and a
    // 1 proves a replay.
    auto source = Observable<int>::create([&](Observer<int> o) {
        o.onNext(++subscriptions);
        o.onCompleted();
        return Disposable();
    });
    auto shared = source | share(ShareReplay::latest);
    EXPECT_EQ(elements(collect(shared)), std::vector<int>{1});
    // The completion closed the first connection and dropped its replayed 1, so this call
    // subscribes again and gets 2.
    EXPECT_EQ(elements(collect(shared)), std::vector<int>{2});
}

TEST(Share, AForeverShareReplaysTheEndWithoutSubscribingAgain) {
    int subscriptions = 0;
    auto source = Observable<int>::create([&](Observer<int> o) {
        o.onNext(++subscriptions);
        o.onCompleted();
        return Disposable();
    });
    auto shared = source | share(ShareReplay::latest, ShareScope::permanent);
    EXPECT_EQ(elements(collect(shared)), std::vector<int>{1});
    // Both the value and the completion come from the share's memory here, which is why the
    // source's counter stays at 1.
    const auto again = collect(shared);
    EXPECT_EQ(elements(again), std::vector<int>{1});
    EXPECT_TRUE(again.back().isCompleted());
    EXPECT_EQ(subscriptions, 1);
}

TEST(Share, ASubscriberThatLeavesDuringTheConnectionEndsItCleanly) {
    // take(1) on a source that emits at once leaves while the share is still connecting.
    int disposals = 0;
    // onNext runs before the Disposable below has been returned, so take(1) is already done when
    // the share receives it. The share still has to dispose it, exactly once.
    auto source = Observable<int>::create([&](Observer<int> o) {
        o.onNext(1);
        return Disposables::create([&] { ++disposals; });
    });
    auto shared = source | share();
    EXPECT_EQ(elements(collect(shared | take(1))), std::vector<int>{1});
    EXPECT_EQ(disposals, 1);
}

} // namespace
} // namespace orvo::platform::rx
