/*
 * Measures the text primitives one at a time: matching, compiling and replacing with Regex, then
 * folding and locale-aware comparison. The matching cases build their pattern before the loop, so
 * only the search is timed, while compilation has a case of its own. Most of the regex cases work
 * on one shared Portuguese sentence, whose accents keep the Unicode classes busy.
 */
#include "platform/foundation/Collation.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/TextFolding.h"

#include <benchmark/benchmark.h>

using namespace orvo::platform;

namespace {

const QString title = QStringLiteral("Reunião com a equipe amanhã das 9h30 às 10h45 em São Paulo");

// The title parsers ask each of their patterns for the first match on every typed title.
void firstMatchOnATitle(benchmark::State& state) {
    // Finds "9h30" with the groups 9 and 30. The lookarounds refuse a letter or digit on either
    // side.
    const Regex time(QStringLiteral("(?<![\\p{L}\\p{N}])(\\d{1,2})h(\\d{2})?(?![\\p{L}\\p{N}])"),
                     {.caseInsensitive = true});
    for (auto _ : state)
        benchmark::DoNotOptimize(time.firstMatch(title));
}
BENCHMARK(firstMatchOnATitle);

void allMatchesOnATitle(benchmark::State& state) {
    // Yields 12 matches, among them the lone h of "9h30" and of "10h45".
    const Regex word(QStringLiteral("\\p{L}+"));
    for (auto _ : state)
        benchmark::DoNotOptimize(word.matches(title));
}
BENCHMARK(allMatchesOnATitle);

// Compiling is what the patterns' one-time creation saves; this shows how much.
void compilingAPattern(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Regex(QStringLiteral("\\bza\\s+(\\d+)\\s+(?:den|dny|dnů|dní)\\b"),
                                       {.caseInsensitive = true}));
}
BENCHMARK(compilingAPattern);

void replacingWhiteSpaceRuns(benchmark::State& state) {
    const Regex blanks(QStringLiteral("\\s+"));
    // The six mixed blanks in the middle form a single match, beside the single spaces between
    // words.
    const QString text = title + QStringLiteral("   \n\t ") + title;
    for (auto _ : state)
        benchmark::DoNotOptimize(blanks.replacingMatches(text, QStringLiteral(" ")));
}
BENCHMARK(replacingWhiteSpaceRuns);

// The longest text the default cap lets through, searched for a word it does not hold.
void searchingTheLargestText(benchmark::State& state) {
    const Regex word(QStringLiteral("\\bnowhere\\b"));
    QString text;
    // Stops before a copy would reach the cap, so the search is not refused for length.
    while (text.size() + title.size() < RegexLimits::defaultMaxInputLength)
        text += title;
    for (auto _ : state)
        benchmark::DoNotOptimize(word.firstMatch(text));
}
BENCHMARK(searchingTheLargestText);

void foldingAWord(benchmark::State& state) {
    const QString word = QStringLiteral("Půlnoci");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            folding(word, {.caseInsensitive = true, .diacriticInsensitive = true}));
}
BENCHMARK(foldingAWord);

void localizedCaseInsensitiveCompare(benchmark::State& state) {
    // The two texts differ only in case, so no earlier difference can end the comparison.
    const Locale czech(QStringLiteral("cs_CZ"));
    const QString a = QStringLiteral("Čtvrtletní plán");
    const QString b = QStringLiteral("čtvrtletní Plán");
    for (auto _ : state)
        benchmark::DoNotOptimize(localizedCompare(a, b, czech, {.caseInsensitive = true}));
}
BENCHMARK(localizedCaseInsensitiveCompare);

} // namespace
