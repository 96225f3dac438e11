#pragma once

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Recorded.h"
#include "platform/rx/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvo::platform::rx {

// An observer that records every event with the virtual time it arrived at.
template <typename T>
class TestableObserver {
public:
    const std::vector<Recorded<Event<T>>>& events() const { return state_->events; }
    Observer<T> asObserver() const { return Observer<T>(state_); }

private:
    friend class TestScheduler;
    struct State final : ObserverImpl<T> {
        explicit State(std::function<Duration()> reader) : clock(std::move(reader)) {}
        void onNext(const T& value) override { events.push_back({clock(), Event<T>::next(value)}); }
        void onError(std::exception_ptr error) override {
            events.push_back({clock(), Event<T>::error(std::move(error))});
        }
        void onCompleted() override { events.push_back({clock(), Event<T>::completed()}); }

        std::function<Duration()> clock;
        std::vector<Recorded<Event<T>>> events;
    };
    explicit TestableObserver(std::function<Duration()> clock)
        : state_(std::make_shared<State>(std::move(clock))) {}

    std::shared_ptr<State> state_;
};

// A scripted stream of the TestScheduler that records when it was subscribed and for how
// long. Usable wherever an Observable is.
template <typename T>
class TestableObservable : public Observable<T> {
public:
    struct Records {
        std::mutex mutex;
        std::vector<SubscriptionRecord> subscriptions;
    };

    TestableObservable(Observable<T> observable, std::shared_ptr<Records> records)
        : Observable<T>(std::move(observable)), records_(std::move(records)) {}

    std::vector<SubscriptionRecord> subscriptions() const {
        std::lock_guard lock(records_->mutex);
        return records_->subscriptions;
    }

private:
    std::shared_ptr<Records> records_;
};

// When TestScheduler::start creates, subscribes and disposes. Declared outside the scheduler
// because a nested type's member initializers cannot serve a default argument of its own
// enclosing class.
struct TestSchedulerTimes {
    Duration created = std::chrono::milliseconds(100);
    Duration subscribed = std::chrono::milliseconds(200);
    Duration disposed = std::chrono::milliseconds(1000);
};

// A scheduler of virtual time for tests: nothing runs until the test advances the clock, and
// then everything due runs at once, in due-time order (scheduling order for equal times),
// with now() reading the due time. Single-threaded: drive it from the test's thread. Create
// it with std::make_shared: the recording helpers keep weak references to it.
class TestScheduler final : public Scheduler, public std::enable_shared_from_this<TestScheduler> {
public:
    // `origin` is what now() reads at virtual time zero.
    explicit TestScheduler(Date origin = Date());
    ~TestScheduler() override;

    Date now() const override;
    // Virtual time since the start.
    Duration clock() const;

    Disposable schedule(Action action) override;
    Disposable scheduleRelative(Duration dueTime, Action action) override;
    Disposable scheduleAt(Duration time, Action action);

    // Runs everything due up to and including `time`, then sets the clock to it. The clock
    // never goes back.
    void advanceTo(Duration time);
    void advanceBy(Duration duration);
    // Runs until nothing is scheduled; never returns while a periodic action is scheduled.
    void start();
    std::size_t pendingCount() const;

    template <typename T>
    TestableObserver<T> createObserver() {
        std::weak_ptr<TestScheduler> weak = weak_from_this();
        return TestableObserver<T>([weak] {
            auto scheduler = weak.lock();
            return scheduler ? scheduler->clock() : Duration::zero();
        });
    }

    // Emits the scripted events at their virtual times to whoever is subscribed then.
    template <typename T>
    TestableObservable<T> createHotObservable(std::vector<Recorded<Event<T>>> events);

    // Emits the scripted events to each subscriber, the times counted from its subscription.
    template <typename T>
    TestableObservable<T> createColdObservable(std::vector<Recorded<Event<T>>> events);

    using Times = TestSchedulerTimes;

    // Creates the stream at `created`, subscribes a recording observer at `subscribed`,
    // disposes the subscription at `disposed`, and runs the clock to `disposed`.
    template <typename Factory>
    auto start(Factory factory, Times times = Times());

private:
    struct Item {
        Action action;
    };
    using Key = std::pair<Duration, std::uint64_t>;

    void scheduleDetached(Duration time, Action action);
    Key insert(Duration time, Action action);
    void cancel(const Key& key);
    std::function<Duration()> clockReader() const;
    bool runNextDueBy(Duration limit);

    mutable std::mutex mutex_;
    Date origin_;
    Duration clock_{0};
    std::uint64_t sequence_ = 0;
    std::map<Key, Item> queue_;
};

template <typename T>
TestableObservable<T> TestScheduler::createHotObservable(std::vector<Recorded<Event<T>>> events) {
    using Records = typename TestableObservable<T>::Records;
    struct Hot {
        std::mutex mutex;
        std::map<std::uint64_t, Observer<T>> observers;
        std::uint64_t nextKey = 0;
    };
    auto hot = std::make_shared<Hot>();
    auto records = std::make_shared<Records>();
    for (auto& recordedEvent : events) {
        scheduleDetached(recordedEvent.time, [hot, event = std::move(recordedEvent.value)] {
            std::vector<Observer<T>> targets;
            {
                std::lock_guard lock(hot->mutex);
                for (const auto& [key, observer] : hot->observers)
                    targets.push_back(observer);
            }
            for (const auto& target : targets)
                target.on(event);
        });
    }
    auto clock = clockReader();
    auto observable = Observable<T>::create([hot, records, clock](Observer<T> o) {
        std::size_t index = 0;
        {
            std::lock_guard lock(records->mutex);
            index = records->subscriptions.size();
            records->subscriptions.push_back({clock(), std::nullopt});
        }
        std::uint64_t key = 0;
        {
            std::lock_guard lock(hot->mutex);
            key = hot->nextKey++;
            hot->observers.emplace(key, std::move(o));
        }
        return Disposables::create([hot, records, clock, index, key] {
            {
                std::lock_guard lock(records->mutex);
                records->subscriptions[index].unsubscribed = clock();
            }
            Observer<T> removed;
            std::lock_guard lock(hot->mutex);
            if (auto found = hot->observers.find(key); found != hot->observers.end()) {
                removed = std::move(found->second);
                hot->observers.erase(found);
            }
        });
    });
    return TestableObservable<T>(std::move(observable), std::move(records));
}

template <typename T>
TestableObservable<T> TestScheduler::createColdObservable(std::vector<Recorded<Event<T>>> events) {
    using Records = typename TestableObservable<T>::Records;
    auto records = std::make_shared<Records>();
    auto clock = clockReader();
    std::weak_ptr<TestScheduler> weak = weak_from_this();
    auto observable = Observable<T>::create([weak, events, records, clock](Observer<T> o) {
        auto scheduler = weak.lock();
        if (!scheduler)
            return Disposable();
        std::size_t index = 0;
        const Duration subscribedAt = clock();
        {
            std::lock_guard lock(records->mutex);
            index = records->subscriptions.size();
            records->subscriptions.push_back({subscribedAt, std::nullopt});
        }
        auto scheduled = std::make_shared<CompositeDisposable>();
        for (const auto& recordedEvent : events) {
            scheduled->add(
                scheduler->scheduleAt(subscribedAt + recordedEvent.time,
                                      [o, event = recordedEvent.value] { o.on(event); }));
        }
        return Disposables::create([records, clock, index, scheduled] {
            {
                std::lock_guard lock(records->mutex);
                records->subscriptions[index].unsubscribed = clock();
            }
            scheduled->dispose();
        });
    });
    return TestableObservable<T>(std::move(observable), std::move(records));
}

template <typename Factory>
auto TestScheduler::start(Factory factory, Times times) {
    using Made = detail::ObservableOf<std::invoke_result_t<Factory&>>;
    using T = typename Made::Element;
    auto observer = createObserver<T>();
    auto source = std::make_shared<Made>();
    auto subscription = std::make_shared<Disposable>();
    Disposable creating = scheduleAt(times.created, [source, &factory] {
        *source = factory().asObservable();
    });
    Disposable subscribing = scheduleAt(times.subscribed, [source, subscription, observer] {
        *subscription = source->subscribe(observer.asObserver());
    });
    Disposable disposing = scheduleAt(times.disposed, [subscription] { subscription->dispose(); });
    advanceTo(times.disposed);
    return observer;
}

} // namespace orvo::platform::rx
