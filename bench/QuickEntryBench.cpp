// The quick-entry field resolves its line on every keystroke, so one resolution must stay
// well inside a frame. Each typed title below is one benchmark; their times give the median
// and the worst case. The last few are hostile lines at the length cap, made to make the
// backtracking patterns (addresses, name lists, places) work as hard as they can.
#include "RoridoDizi/QuickEntry/EventTitleParser.h"
#include "RoridoDizi/QuickEntry/QuickEntryResolver.h"
#include "RoridoDizi/QuickEntry/TitlePatterns.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace orvo::core;
using namespace orvo::platform;

namespace {

// English locale with the Prague time zone, shared by the resolver and the universal reader. The
// dereference needs the system's time zone data to know the identifier.
const Calendar prague(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")),
                      *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
// The instant is 13:20 UTC, 14:20 in Prague. Keeping it fixed makes phrases such as "tomorrow" or
// "next Friday" resolve to the same dates on each run, so times stay comparable.
const Date now = Date::fromSecondsSince1970(1'797'340'800); // 2026-12-15, a Tuesday

// One benchmark case. The name is a plain pointer and must refer to a string literal or something
// else that lives as long; English is the default, so only titles in another language need to
// state one.
struct Title {
    const char* name;
    QString text;
    EventTitleParserLanguage language = EventTitleParserLanguage::english;
};

// Joins whole copies of the piece and stops before the length would be passed, so the result can
// fall short of it: a 9-character piece and a length of 20 give 18 characters. A piece longer than
// the length gives an empty string. The piece must not be empty, or the loop would never end.
QString repeated(const QString& piece, qsizetype length) {
    QString text;
    while (text.size() + piece.size() <= length)
        text += piece;
    return text;
}

// The part of each name before the slash sorts the cases by kind. Some hostile lines owe their
// cost to how they end or join: the address run closes with an @ that has no domain after it, the
// "with a@b" copies follow each other without a space, and the run of blanks ends in x, so
// trimming the ends would not shorten it.
std::vector<Title> titles() {
    // Cases with a fixed start or end take room off the cap for it, so that the whole line still
    // fits: "Lunch with " has 11 characters and leaves 20, "Lunch " has 6 and leaves 10, and the
    // closing @ leaves exactly 1.
    const qsizetype cap = TitleTextLimits::maxLength;
    return {
        {"short/plain", QStringLiteral("Just a title")},
        {"short/tomorrow-at", QStringLiteral("Lunch tomorrow at 1pm")},
        {"short/relative", QStringLiteral("Call in 30 min")},
        {"short/named-date", QStringLiteral("Dentist on March 5th, 2027 at 8:30")},
        {"short/repeat", QStringLiteral("Standup every weekday at 9am for 15 min /Work")},
        {"short/everything",
         QStringLiteral("Lunch with Rita tomorrow at 1pm for 90 minutes every Friday")},
        {"short/teams-email",
         QStringLiteral("Review next Friday from 2 to 4pm with ana@example.com on Teams")},
        {"short/portuguese", QStringLiteral("Almoço no Shopping Central com Rita toda segunda"),
         EventTitleParserLanguage::portuguese},
        {"short/portuguese-times", QStringLiteral("Almoço amanhã às 13h por 1 hora /Casa"),
         EventTitleParserLanguage::portuguese},
        {"long/planning",
         QStringLiteral("Quarterly planning review with Rita Souza, Paulo Lima and Marta da Costa "
                        "at The Old Mill Conference Centre next Friday from 9am to 5pm, bring the "
                        "budget sheets and the Q3 numbers, coffee provided /Work")},
        {"long/addresses",
         QStringLiteral("Sync with ana@example.com, bob.smith@mail.example.co.uk and "
                        "carol@example.org about the migration plan tomorrow at 10:30 for 45 "
                        "minutes on Teams; agenda: status, risks, next steps, owners /Projects")},
        {"long/dates",
         QStringLiteral("Trip 12/5 to 14/5, flights on May 12 2027 at 7 in the morning, return "
                        "5 June, hotel from 3pm until noon, in 3 days call in 2 hrs, all day "
                        "every other week for 10 times until 1/15/27")},
        {"long/portuguese",
         QStringLiteral("Reunião de planejamento com Rita, Paulo e Marta da Costa na Rua Augusta, "
                        "100 todo dia 5 até 30/6, levar os números do trimestre e a planilha do "
                        "orçamento pelo Teams"),
         EventTitleParserLanguage::universal},
        {"cap/realistic",
         repeated(QStringLiteral("Planning with Rita Souza and ana@example.com at The Old Mill "
                                 "next Friday from 9am to 5pm for 2 hours, bring the Q3 numbers; "),
                  cap)},
        {"hostile/letters", repeated(QStringLiteral("a"), cap)},
        {"hostile/address-dots", repeated(QStringLiteral("a.b-"), cap - 1) + u'@'},
        {"hostile/address-at", repeated(QStringLiteral("with a@b"), cap)},
        {"hostile/names",
         QStringLiteral("Lunch with ") + repeated(QStringLiteral("Ab da "), cap - 20)},
        {"hostile/places", QStringLiteral("Lunch ") + repeated(QStringLiteral("no Aa "), cap - 10)},
        {"hostile/numbers", repeated(QStringLiteral("1/2 at 3 "), cap)},
        {"hostile/blanks",
         QStringLiteral("Lunch") + repeated(QStringLiteral(" "), cap - 10) + u'x'},
    };
}

// Times the whole resolution on the calling thread, with the title's own language and the fixed
// date and calendar, so that the text is what differs between cases.
void resolving(benchmark::State& state, const Title& title) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(QuickEntryResolver::parseSynchronously(
            title.text, now, prague, title.language, QuickEntryResolver::defaultDuration));
    }
    // Counted in UTF-16 units, as QString does. Reported beside the time, it shows whether a slow
    // case is slow for its length or for its content.
    state.counters["length"] = static_cast<double>(title.text.size());
}

// The value itself carries nothing: initialising the constant runs the lambda during static
// initialisation, which registers one benchmark per title without a macro for each.
const bool registered = [] {
    for (const Title& title : titles()) {
        // The title is copied into the registered benchmark, so it remains valid after the list
        // from titles() is gone. The first case is named QuickEntryResolver/short/plain.
        benchmark::RegisterBenchmark(("QuickEntryResolver/" + std::string(title.name)).c_str(),
                                     resolving, title)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

using NamedTitles = std::vector<std::pair<const char*, QString>>;

// Shared by the three language readers below. Each reading function fixes its own calendar and
// language, so a case needs only a name and a text. The prefix has to bring its own closing slash,
// and the constant result lets a call initialise a namespace-scope constant.
bool registerReadings(const std::string& prefix, void (*reading)(benchmark::State&, const QString&),
                      const NamedTitles& titles) {
    for (const auto& [name, title] : titles) {
        // Copies the text into the benchmark, which lets callers pass a list that ends with their
        // lambda.
        benchmark::RegisterBenchmark((prefix + name).c_str(), reading, title)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}

// The Czech reader through the parser front, in the Czech calendar: a typed title, its
// spelling without diacritics, a long one, and the length cap with the phrases that make its
// patterns work hardest.
void readingCzech(benchmark::State& state, const QString& title) {
    // Built on the first call and kept for later ones, and in any case before the loop starts the
    // clock, so making the calendar is not part of the measured time.
    static const Calendar czech(Calendar::Identifier::gregorian, Locale(QStringLiteral("cs_CZ")),
                                *TimeZone::fromIdentifier(QStringLiteral("Europe/Prague")));
    for (auto _ : state) {
        benchmark::DoNotOptimize(EventTitleParser::parseSynchronously(
            title, czech, now, EventTitleParserLanguage::czech));
    }
    state.counters["length"] = static_cast<double>(title.size());
}

// Registers at static initialisation, as above. In the prepositions case each preposition is
// followed by another instead of a date or time, so phrases are begun over and over without being
// completed.
const bool czechRegistered = [] {
    const qsizetype cap = TitleTextLimits::maxLength;
    const NamedTitles titles = {
        {"short/plain", QStringLiteral("Oběd s Janou")},
        {"short/everything", QStringLiteral("Porada zítra v 10 na 2 hodiny /Práce")},
        {"short/unaccented", QStringLiteral("Schuzka pristi stredu od 9 do 11.30 celodenni")},
        {"long/planning",
         QStringLiteral("Čtvrtletní plánování s Janou, Petrem a Martou v zasedačce ve středu "
                        "5. května 2027 od 9 do 17, za 30 min připomenout, na 2 hodiny, "
                        "zítra večer večeře o půlnoci konec")},
        {"cap/realistic", repeated(QStringLiteral("Porada zítra v 10 na 2 hodiny, "), cap)},
        {"hostile/letters", repeated(QStringLiteral("a"), cap)},
        {"hostile/prepositions", repeated(QStringLiteral("ve v za na od "), cap)},
        {"hostile/numbers", repeated(QStringLiteral("1. 2. v 3.45 do "), cap)},
    };
    return registerReadings("CzechEventTitleParser/", readingCzech, titles);
}();

// The Portuguese reader through the parser front, in a Brazilian calendar: typed titles, a
// long one, and the length cap with the phrases that make its patterns work hardest; the
// street names make the street guard search the text before every date.
void readingPortuguese(benchmark::State& state, const QString& title) {
    // Kept between calls for the same reason as the Czech calendar, with a Brazilian locale and
    // time zone.
    static const Calendar brazil(Calendar::Identifier::gregorian, Locale(QStringLiteral("pt_BR")),
                                 *TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo")));
    for (auto _ : state) {
        benchmark::DoNotOptimize(EventTitleParser::parseSynchronously(
            title, brazil, now, EventTitleParserLanguage::portuguese));
    }
    state.counters["length"] = static_cast<double>(title.size());
}

// The hostile phrases break off or run on late: "dia 1 de x" reads like a date until the word
// where the month belongs, and "das 1h às 2h-3h" puts a second end behind a complete range.
const bool portugueseRegistered = [] {
    const qsizetype cap = TitleTextLimits::maxLength;
    const NamedTitles titles = {
        {"short/plain", QStringLiteral("Almoço com a Rita")},
        {"short/everything", QStringLiteral("Almoço amanhã às 13h por 1 hora /Casa")},
        {"short/street", QStringLiteral("Entrega na Rua 25 de Março na próxima sexta das 9h às 10h30")},
        {"long/planning",
         QStringLiteral("Reunião de planejamento com Rita, Paulo e Marta na Av. 7 de Setembro, "
                        "no dia 15 de março de 2027 das 9h às 17h, ligar daqui a 20 minutos, "
                        "durante 2 horas, depois de amanhã à noite, o dia todo na quinta-feira")},
        {"cap/realistic",
         repeated(QStringLiteral("Almoço amanhã às 13h por 1 hora na sexta, "), cap)},
        {"hostile/letters", repeated(QStringLiteral("a"), cap)},
        {"hostile/streets", repeated(QStringLiteral("Rua 1 de janeiro "), cap)},
        {"hostile/dates", repeated(QStringLiteral("dia 1 de x "), cap)},
        {"hostile/times", repeated(QStringLiteral("das 1h às 2h-3h "), cap)},
        {"hostile/amount-words", repeated(QStringLiteral("por em daqui a 2h "), cap)},
    };
    return registerReadings("PortugueseEventTitleParser/", readingPortuguese, titles);
}();

// The universal reader through the parser front, over the process's date detector (the
// user's languages, then English, Portuguese, Czech and Spanish).
void readingUniversal(benchmark::State& state, const QString& title) {
    // Uses the English-locale Prague calendar for all titles, whatever language they are written
    // in, so the detector has to recognise the language from the text.
    for (auto _ : state) {
        benchmark::DoNotOptimize(EventTitleParser::parseSynchronously(
            title, prague, now, EventTitleParserLanguage::universal));
    }
    state.counters["length"] = static_cast<double>(title.size());
}

// The plain title, the run of letters and the "1/2 at 3" line are the same texts that titles()
// sends through the resolver in English, so the two sets of times can be compared directly.
const bool universalRegistered = [] {
    const qsizetype cap = TitleTextLimits::maxLength;
    const NamedTitles titles = {
        {"short/plain", QStringLiteral("Just a title")},
        {"short/english", QStringLiteral("Lunch tomorrow at 1pm for 2 hours /Work")},
        {"short/czech", QStringLiteral("Oběd zítra v 13:00")},
        {"short/spanish", QStringLiteral("Cena el viernes a las 9pm")},
        {"long/mixed",
         QStringLiteral("Trip 16/12 to 18/12, flights on Dec 16 at 7am, return next Friday "
                        "from 3pm to 5pm, hotel all day, amanhã às 13h, zítra celý den, call "
                        "tomorrow at 9 for 30 min")},
        {"cap/realistic",
         repeated(QStringLiteral("Planning next Friday from 9am to 5pm for 2 hours; "), cap)},
        {"hostile/letters", repeated(QStringLiteral("a"), cap)},
        {"hostile/numbers", repeated(QStringLiteral("1/2 at 3 "), cap)},
    };
    return registerReadings("UniversalEventTitleParser/", readingUniversal, titles);
}();

} // namespace
