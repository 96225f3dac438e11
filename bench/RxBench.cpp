#include "platform/rx/CombineLatest.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/Filter.h"
#include "platform/rx/Map.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Share.h"

#include <benchmark/benchmark.h>

#include <tuple>

using namespace orvo::platform;

namespace {

// A view model's typical chain: every element goes through a few operators to a binding.
void emitThroughAChain(benchmark::State& state) {
    rx::PublishSubject<int> subject;
    long sum = 0;
    auto subscription = (subject | rx::map([](int v) { return v * 2; }) |
                         rx::filter([](int v) { return v % 3 != 0; }) |
                         rx::distinctUntilChanged())
                            .subscribe([&sum](int v) { sum += v; });
    int value = 0;
    for (auto _ : state)
        subject.onNext(value++);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(emitThroughAChain);

// Settings fan out to many subscribers through a shared, replaying stream.
void fanOutToSubscribers(benchmark::State& state) {
    rx::PublishSubject<int> subject;
    auto shared = subject | rx::share(rx::ShareReplay::latest);
    std::vector<rx::Disposable> subscriptions;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(shared.subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state)
        subject.onNext(value++);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(fanOutToSubscribers)->Arg(1)->Arg(16)->Arg(128);

// Bindings are made and ended whenever a row or a popover comes and goes.
void subscribeAndDispose(benchmark::State& state) {
    rx::PublishSubject<int> a;
    rx::PublishSubject<int> b;
    auto combined = rx::combineLatest(a, b) |
                    rx::map([](const std::tuple<int, int>& t) { return std::get<0>(t); });
    for (auto _ : state) {
        auto subscription = combined.subscribe([](int) {});
        benchmark::DoNotOptimize(subscription);
    }
}
BENCHMARK(subscribeAndDispose);

} // namespace
