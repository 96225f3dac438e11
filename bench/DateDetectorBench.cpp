#include "platform/datadetector/DateDetector.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace orvo::platform;
using namespace orvo::platform::datadetector;

namespace {

const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                      *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));

// A thousand titles as people type them: a subject, often a date or time, sometimes none.
QStringList typicalTitles() {
    const char* subjects[] = {
        "Lunch with Ana", "Reunião de equipe", "Porada týmu",   "Cena con Marta",
        "Dentist",        "Aula de inglês 🇬🇧", "Sprint review", "Schůzka s klientem",
        "Yoga",           "Call Bob"};
    const char* phrases[] = {"tomorrow at 3pm",
                             "amanhã às 15h",
                             "zítra v 15:00",
                             "mañana a las 9",
                             "next Friday",
                             "das 10 às 11",
                             "od 10 do 11",
                             "3-5pm",
                             "for 2 hours",
                             "16/12",
                             "20. prosince",
                             "all day",
                             "",
                             "",
                             "at the office, room 4"};
    QStringList titles;
    for (std::size_t index = 0; index < 1000; ++index) {
        const QString subject = QString::fromUtf8(subjects[index % std::size(subjects)]);
        const QString phrase = QString::fromUtf8(phrases[(index * 7) % std::size(phrases)]);
        titles.append(phrase.isEmpty() ? subject : subject + u' ' + phrase);
    }
    return titles;
}

// What the quick-entry field asks on every keystroke, a thousand times over.
void detectInThousandTitles(benchmark::State& state) {
    const DateDetector detector(
        {QStringLiteral("en"), QStringLiteral("pt"), QStringLiteral("cs"), QStringLiteral("es")});
    const QStringList titles = typicalTitles();
    const Date reference = Date::fromSecondsSince1970(1'797'411'600); // 2026-12-16 09:00 UTC
    for (auto _ : state) {
        std::size_t found = 0;
        for (const QString& title : titles)
            found += detector.matches(title, reference, prague).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * titles.size());
}
BENCHMARK(detectInThousandTitles)->Unit(benchmark::kMillisecond);

// The longest text read: the cap, full of words that start phrases but seldom finish one.
void detectInLongestText(benchmark::State& state) {
    const DateDetector detector;
    QString text;
    while (text.size() < DateDetector::maximumTextLength)
        text += QStringLiteral("from 10 de 3 at Dec 16 na 2 ");
    const Date reference = Date::fromSecondsSince1970(1'797'411'600);
    for (auto _ : state)
        benchmark::DoNotOptimize(detector.matches(text, reference, prague));
}
BENCHMARK(detectInLongestText)->Unit(benchmark::kMillisecond);

// The first detector of a process builds each language's words from ICU's data.
void buildDetector(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DateDetector({QStringLiteral("en"), QStringLiteral("pt")}));
}
BENCHMARK(buildDetector);

} // namespace
