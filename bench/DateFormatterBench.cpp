#include "platform/foundation/DateFormatter.h"

#include <benchmark/benchmark.h>

using namespace orvo::platform;

namespace {

const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                      *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));

constexpr int kDates = 1000;

Date nthDate(int index) {
    return Date::fromSecondsSince1970(1'790'000'000.0 + index * 3'607.0);
}

// A list of a thousand rows formats with one formatter: the ICU formatter is built once.
void thousandDatesWithOneFormatter(benchmark::State& state) {
    const auto formatter = DateFormatter::fromTemplate(QStringLiteral("EEEE d MMM"), prague);
    for (auto _ : state) {
        for (int index = 0; index < kDates; ++index)
            benchmark::DoNotOptimize(formatter.string(nthDate(index)));
    }
    state.SetItemsProcessed(state.iterations() * kDates);
}
BENCHMARK(thousandDatesWithOneFormatter);

// What the cache saves: a formatter made for every date builds its ICU formatter each time.
void thousandDatesWithAFormatterEach(benchmark::State& state) {
    for (auto _ : state) {
        for (int index = 0; index < kDates; ++index) {
            const auto formatter =
                DateFormatter::fromTemplate(QStringLiteral("EEEE d MMM"), prague);
            benchmark::DoNotOptimize(formatter.string(nthDate(index)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kDates);
}
BENCHMARK(thousandDatesWithAFormatterEach)->Unit(benchmark::kMillisecond);

void parseOneDate(benchmark::State& state) {
    const DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm"), prague);
    const QString text = QStringLiteral("2026-12-16 14:05");
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.date(text));
}
BENCHMARK(parseOneDate);

} // namespace
