/*
 * Holds the date words that are written by hand to complete ICU's names: prepositions, range and
 * duration words, day periods, inflected forms and everyday short forms. The words sit in constant
 * tables, one shared by all languages and one for each language covered, and addOwnWords copies
 * the shared table and the matching language table into the caller's phrase table. A phrase may
 * appear several times under different roles, since its role depends on what stands around it. A
 * separate check tells the vocabulary which ICU month abbreviations to leave out because they are
 * ordinary words.
 */
#include "platform/datadetector/LanguageWords.h"

#include <iterator>
#include <span>

namespace orvo::platform::datadetector {
namespace {

using R = WordRole;

// One table row. What `value` means depends on the role: seconds for duration units and phrases,
// days from today for relativeDay, 1 (Sunday) to 7 (Saturday) for weekday, 0 or 1 for AM or PM,
// the hour 12 or 0 for noonOrMidnight, and an enum value for modifiers and day periods. A row with
// the wrong kind of value still compiles, so check the role when adding one.
struct OwnWord {
    WordRole role;
    int value;
    const char* text; // UTF-8
    // Last and defaulted, so that rows name it only where the unaccented spelling is a different
    // word.
    bool accentsMatter = false;
};

// Durations are in seconds: 30 * kMinute is 1800 and 90 * kMinute is 5400. A day is a flat 24
// hours here, not a calendar day that daylight saving can shorten or lengthen.
constexpr int kMinute = 60;
constexpr int kHour = 3600;
constexpr int kDay = 86400;
// Cast to int because a row has one integer for all roles. These are the same enum values that the
// vocabulary packs together with a weekday for ICU's "next Monday" phrases.
constexpr int kNext = static_cast<int>(WeekdayModifier::next);
constexpr int kThis = static_cast<int>(WeekdayModifier::this_);
constexpr int kLast = static_cast<int>(WeekdayModifier::last);
// Which period a phrase belongs to is decided per language, not by literal translation: Portuguese
// "da noite" is evening, while "da madrugada" is night.
constexpr int kMorning = static_cast<int>(DayPeriod::morning);
constexpr int kAfternoon = static_cast<int>(DayPeriod::afternoon);
constexpr int kEvening = static_cast<int>(DayPeriod::evening);
constexpr int kNight = static_cast<int>(DayPeriod::night);

// Added for every language, including those without a table of their own. "h" is listed twice
// because it can follow a clock hour ("15h") or an amount ("2h"), and "@" because it can lead a
// full time or a bare hour. The dashes look alike but are different characters, so each needs its
// own row to be found.
const OwnWord kUniversal[] = {
    {R::meridiem, 0, "am"},
    {R::meridiem, 0, "a.m."},
    {R::meridiem, 1, "pm"},
    {R::meridiem, 1, "p.m."},
    {R::hourSuffix, 0, "h"},
    {R::durationUnit, kHour, "h"},
    {R::durationUnit, kMinute, "min"},
    {R::rangeJoin, 0, "-"},
    {R::rangeJoin, 0, "–"},
    {R::rangeJoin, 0, "—"},
    {R::rangeJoin, 0, "‒"},
    {R::rangeJoin, 0, "−"},
    {R::rangeJoin, 0, "~"},
    {R::timeLead, 0, "@"},
    {R::bareHourLead, 0, "@"},
    // Words that make the amount after them a start ("in 2 hours"), in every language the
    // detector reads, since a text in one language is read with the words of all of them.
    {R::relativeStartMarker, 0, "in"},
    {R::relativeStartMarker, 0, "within"},
    {R::relativeStartMarker, 0, "em"},
    {R::relativeStartMarker, 0, "daqui"},
    {R::relativeStartMarker, 0, "daqui a"},
    {R::relativeStartMarker, 0, "dentro de"},
    {R::relativeStartMarker, 0, "za"},
    {R::relativeStartMarker, 0, "en"},
};

// Range words come in two sets told apart by their value: 0 for "from" with "to", "until" and the
// like, 1 for "between" with "and". The other language tables keep the same split. Suffixes such
// as "st" and "th" can be matched because the tokenizer cuts "21st" into "21" and "st". Spelling
// variants get rows of their own: "all-day" beside "all day", and "o'clock" with either
// apostrophe, since nothing here derives one from the other.
const OwnWord kEnglish[] = {
    {R::relativeDay, 2, "day after tomorrow"},
    {R::relativeDay, 2, "the day after tomorrow"},
    {R::relativeDay, -2, "day before yesterday"},
    {R::relativeDay, -2, "the day before yesterday"},
    {R::relativeDay, 0, "tonight"},
    {R::modifierBefore, kNext, "next"},
    {R::modifierBefore, kNext, "coming"},
    {R::modifierBefore, kNext, "this coming"},
    {R::modifierBefore, kThis, "this"},
    {R::modifierBefore, kLast, "last"},
    {R::dateLead, 0, "on"},
    {R::dateLead, 0, "the"},
    {R::dateLead, 0, "on the"},
    {R::timeLead, 0, "at"},
    {R::bareHourLead, 0, "at"},
    {R::rangeLead, 0, "from"},
    {R::rangeLead, 1, "between"},
    {R::rangeJoin, 0, "to"},
    {R::rangeJoin, 0, "till"},
    {R::rangeJoin, 0, "til"},
    {R::rangeJoin, 0, "until"},
    {R::rangeJoin, 0, "through"},
    {R::rangeJoin, 0, "thru"},
    {R::rangeJoin, 1, "and"},
    {R::durationLead, 0, "for"},
    {R::durationUnit, kMinute, "minute"},
    {R::durationUnit, kMinute, "minutes"},
    {R::durationUnit, kMinute, "mins"},
    {R::durationUnit, kHour, "hour"},
    {R::durationUnit, kHour, "hours"},
    {R::durationUnit, kHour, "hr"},
    {R::durationUnit, kHour, "hrs"},
    {R::durationUnit, kDay, "day"},
    {R::durationUnit, kDay, "days"},
    {R::durationPhrase, 30 * kMinute, "half an hour"},
    {R::durationPhrase, 30 * kMinute, "half hour"},
    {R::durationPhrase, 90 * kMinute, "an hour and a half"},
    {R::durationPhrase, 90 * kMinute, "one and a half hours"},
    {R::amountOne, 0, "a"},
    {R::amountOne, 0, "an"},
    {R::amountOne, 0, "one"},
    {R::hourSuffix, 0, "o'clock"},
    {R::hourSuffix, 0, "o’clock"},
    {R::hourSuffix, 0, "oclock"},
    {R::noonOrMidnight, 12, "noon"},
    {R::noonOrMidnight, 12, "midday"},
    {R::noonOrMidnight, 0, "midnight"},
    {R::dayPeriod, kMorning, "in the morning"},
    {R::dayPeriod, kAfternoon, "in the afternoon"},
    {R::dayPeriod, kEvening, "in the evening"},
    {R::dayPeriod, kNight, "at night"},
    {R::allDay, 0, "all day"},
    {R::allDay, 0, "all-day"},
    {R::allDay, 0, "all day long"},
    {R::allDay, 0, "whole day"},
    {R::allDay, 0, "the whole day"},
    {R::allDay, 0, "entire day"},
    {R::allDay, 0, "the entire day"},
    {R::ordinalSuffix, 0, "st"},
    {R::ordinalSuffix, 0, "nd"},
    {R::ordinalSuffix, 0, "rd"},
    {R::ordinalSuffix, 0, "th"},
    {R::dayMonthJoin, 0, "of"},
};

// ICU's full weekday names are "segunda-feira" and so on, so the everyday short forms from
// "segunda" (2, Monday) to "sexta" (6, Friday) are added; Saturday and Sunday have no such ending
// to drop. Some words serve several roles: "dia" leads a date or counts days, and "de" opens a
// range, joins day to month and joins month to year, as in "5 de maio de 2026". The modifierAfter
// rows are for words that follow the day, as in "segunda que vem".
const OwnWord kPortuguese[] = {
    {R::relativeDay, -2, "antes de ontem"},
    {R::weekday, 2, "segunda"},
    {R::weekday, 3, "terça"},
    {R::weekday, 4, "quarta"},
    {R::weekday, 5, "quinta"},
    {R::weekday, 6, "sexta"},
    {R::modifierBefore, kNext, "próximo"},
    {R::modifierBefore, kNext, "próxima"},
    {R::modifierBefore, kThis, "este"},
    {R::modifierBefore, kThis, "esta"},
    {R::modifierBefore, kThis, "neste"},
    {R::modifierBefore, kThis, "nesta"},
    {R::modifierBefore, kLast, "último"},
    {R::modifierBefore, kLast, "última"},
    {R::modifierAfter, kNext, "que vem"},
    {R::modifierAfter, kLast, "passado"},
    {R::modifierAfter, kLast, "passada"},
    {R::dateLead, 0, "no"},
    {R::dateLead, 0, "na"},
    {R::dateLead, 0, "em"},
    {R::dateLead, 0, "dia"},
    {R::timeLead, 0, "às"},
    {R::timeLead, 0, "à", true},
    {R::timeLead, 0, "ao"},
    // Unaccented "as" is also the article; only the accented word makes "às 3" a time.
    {R::bareHourLead, 0, "às", true},
    {R::bareHourLead, 0, "à", true},
    {R::rangeLead, 0, "de"},
    {R::rangeLead, 0, "das"},
    {R::rangeLead, 0, "do"},
    {R::rangeLead, 0, "desde"},
    {R::rangeLead, 0, "desde as"},
    {R::rangeLead, 1, "entre"},
    {R::rangeLead, 1, "entre as"},
    {R::rangeJoin, 0, "a"},
    {R::rangeJoin, 0, "às"},
    {R::rangeJoin, 0, "até"},
    {R::rangeJoin, 0, "até as"},
    {R::rangeJoin, 1, "e"},
    {R::rangeJoin, 1, "e as"},
    {R::durationLead, 0, "por"},
    {R::durationLead, 0, "durante"},
    {R::durationUnit, kMinute, "minuto"},
    {R::durationUnit, kMinute, "minutos"},
    {R::durationUnit, kHour, "hora"},
    {R::durationUnit, kHour, "horas"},
    {R::durationUnit, kHour, "hs"},
    {R::durationUnit, kHour, "hrs"},
    {R::durationUnit, kDay, "dia"},
    {R::durationUnit, kDay, "dias"},
    {R::durationPhrase, 30 * kMinute, "meia hora"},
    {R::durationPhrase, 30 * kMinute, "meia-hora"},
    {R::durationPhrase, 90 * kMinute, "uma hora e meia"},
    {R::durationPhrase, 90 * kMinute, "hora e meia"},
    {R::amountOne, 0, "um"},
    {R::amountOne, 0, "uma"},
    {R::hourSuffix, 0, "hs"},
    {R::hourSuffix, 1, "horas"},
    {R::noonOrMidnight, 12, "meio-dia"},
    {R::noonOrMidnight, 12, "meio dia"},
    {R::noonOrMidnight, 0, "meia-noite"},
    {R::noonOrMidnight, 0, "meia noite"},
    {R::dayPeriod, kMorning, "da manhã"},
    {R::dayPeriod, kMorning, "de manhã"},
    {R::dayPeriod, kMorning, "pela manhã"},
    {R::dayPeriod, kAfternoon, "da tarde"},
    {R::dayPeriod, kAfternoon, "de tarde"},
    {R::dayPeriod, kAfternoon, "à tarde"},
    {R::dayPeriod, kEvening, "da noite"},
    {R::dayPeriod, kEvening, "de noite"},
    {R::dayPeriod, kEvening, "à noite"},
    {R::dayPeriod, kNight, "da madrugada"},
    {R::allDay, 0, "o dia todo"},
    {R::allDay, 0, "dia todo"},
    {R::allDay, 0, "o dia inteiro"},
    {R::allDay, 0, "dia inteiro"},
    {R::allDay, 0, "todo o dia"},
    {R::ordinalSuffix, 0, "º"},
    {R::ordinalSuffix, 0, "°"},
    {R::dayMonthJoin, 0, "de"},
    {R::yearJoin, 0, "de"},
};

// Czech inflects its words, so each form that is to be recognized needs a row; nothing here
// derives one from another. The units show this: "hodina", "hodiny" and "hodin" go with different
// amounts. "hodinu" is a phrase worth 3600 seconds because it means one hour without any number,
// as in "na hodinu". Short prepositions carry several roles: "v" can lead a date, a time or a bare
// hour, and "na" a date or a duration. "a" joins a range with value 1, matching "mezi".
const OwnWord kCzech[] = {
    {R::relativeDay, 0, "dneska"},
    {R::relativeDay, 1, "zejtra"},
    // The cases that follow "v", "ve", "od" and "do".
    {R::weekday, 4, "středu"},
    {R::weekday, 4, "středy"},
    {R::weekday, 5, "čtvrtka"},
    {R::weekday, 6, "pátku"},
    {R::weekday, 7, "sobotu"},
    {R::weekday, 7, "soboty"},
    {R::weekday, 1, "neděli"},
    {R::modifierBefore, kNext, "příští"},
    {R::modifierBefore, kThis, "tento"},
    {R::modifierBefore, kThis, "tuto"},
    {R::modifierBefore, kThis, "toto"},
    {R::modifierBefore, kThis, "tenhle"},
    {R::modifierBefore, kThis, "tuhle"},
    {R::modifierBefore, kThis, "tohle"},
    {R::modifierBefore, kLast, "minulý"},
    {R::modifierBefore, kLast, "minulou"},
    {R::modifierBefore, kLast, "minulé"},
    {R::modifierBefore, kLast, "minulá"},
    {R::dateLead, 0, "v"},
    {R::dateLead, 0, "ve"},
    {R::dateLead, 0, "dne"},
    {R::dateLead, 0, "na"},
    {R::timeLead, 0, "v"},
    {R::timeLead, 0, "ve"},
    {R::timeLead, 0, "o"},
    {R::bareHourLead, 0, "v"},
    {R::bareHourLead, 0, "ve"},
    {R::rangeLead, 0, "od"},
    {R::rangeLead, 1, "mezi"},
    {R::rangeJoin, 0, "do"},
    {R::rangeJoin, 0, "až"},
    {R::rangeJoin, 1, "a"},
    {R::durationLead, 0, "na"},
    {R::durationUnit, kMinute, "minuta"},
    {R::durationUnit, kMinute, "minuty"},
    {R::durationUnit, kMinute, "minut"},
    {R::durationUnit, kMinute, "minutu"},
    {R::durationUnit, kHour, "hodina"},
    {R::durationUnit, kHour, "hodiny"},
    {R::durationUnit, kHour, "hodin"},
    {R::durationUnit, kHour, "hod"},
    {R::durationUnit, kDay, "den"},
    {R::durationUnit, kDay, "dny"},
    {R::durationUnit, kDay, "dní"},
    {R::durationUnit, kDay, "dnů"},
    {R::durationPhrase, kHour, "hodinu"},
    {R::durationPhrase, kHour, "hodinku"},
    {R::durationPhrase, 30 * kMinute, "půl hodiny"},
    {R::durationPhrase, 30 * kMinute, "půlhodinu"},
    {R::durationPhrase, 90 * kMinute, "hodinu a půl"},
    {R::amountOne, 0, "jednu"},
    {R::amountOne, 0, "jedna"},
    {R::amountOne, 0, "jeden"},
    {R::hourSuffix, 1, "hod"},
    {R::hourSuffix, 1, "hodin"},
    {R::noonOrMidnight, 12, "poledne"},
    {R::noonOrMidnight, 0, "půlnoc"},
    {R::noonOrMidnight, 0, "půlnoci"},
    {R::dayPeriod, kMorning, "ráno"},
    {R::dayPeriod, kMorning, "dopoledne"},
    {R::dayPeriod, kAfternoon, "odpoledne"},
    {R::dayPeriod, kEvening, "večer"},
    {R::dayPeriod, kNight, "v noci"},
    {R::allDay, 0, "celý den"},
    {R::allDay, 0, "na celý den"},
    {R::allDay, 0, "celodenní"},
    {R::allDay, 0, "celodenně"},
};

// "de la mañana" is both a blocker and a morning day period: the first keeps its "mañana" from
// counting as tomorrow, the second lets it qualify an hour, as in "9 de la mañana". "esta mañana"
// is listed as today (0) for the same reason. Spanish puts an article before the hour, so leads
// and joins appear with and without it: "desde" and "desde las", "hasta" and "hasta las".
// "próximo" stands both before and after a day, so it has a row for each position.
const OwnWord kSpanish[] = {
    {R::relativeDay, 0, "esta mañana"},
    {R::relativeDay, 0, "esta noche"},
    // "mañana" is tomorrow, but "la mañana" is the morning.
    {R::blocker, 0, "la mañana"},
    {R::blocker, 0, "por la mañana"},
    {R::blocker, 0, "de la mañana"},
    {R::blocker, 0, "en la mañana"},
    {R::modifierBefore, kNext, "próximo"},
    {R::modifierBefore, kNext, "próxima"},
    {R::modifierBefore, kNext, "el próximo"},
    {R::modifierBefore, kThis, "este"},
    {R::modifierBefore, kThis, "esta"},
    {R::modifierAfter, kNext, "que viene"},
    {R::modifierAfter, kNext, "próximo"},
    {R::modifierAfter, kLast, "pasado"},
    {R::modifierAfter, kLast, "pasada"},
    {R::dateLead, 0, "el"},
    {R::timeLead, 0, "a las"},
    {R::timeLead, 0, "a la"},
    {R::timeLead, 0, "al"},
    {R::bareHourLead, 0, "a las"},
    {R::bareHourLead, 0, "a la"},
    {R::rangeLead, 0, "de"},
    {R::rangeLead, 0, "de las"},
    {R::rangeLead, 0, "del"},
    {R::rangeLead, 0, "desde"},
    {R::rangeLead, 0, "desde las"},
    {R::rangeLead, 1, "entre"},
    {R::rangeLead, 1, "entre las"},
    {R::rangeJoin, 0, "a"},
    {R::rangeJoin, 0, "a las"},
    {R::rangeJoin, 0, "al"},
    {R::rangeJoin, 0, "hasta"},
    {R::rangeJoin, 0, "hasta las"},
    {R::rangeJoin, 1, "y"},
    {R::rangeJoin, 1, "y las"},
    {R::durationLead, 0, "por"},
    {R::durationLead, 0, "durante"},
    {R::durationUnit, kMinute, "minuto"},
    {R::durationUnit, kMinute, "minutos"},
    {R::durationUnit, kHour, "hora"},
    {R::durationUnit, kHour, "horas"},
    {R::durationUnit, kHour, "hs"},
    {R::durationUnit, kHour, "hrs"},
    {R::durationUnit, kDay, "día"},
    {R::durationUnit, kDay, "días"},
    {R::durationPhrase, 30 * kMinute, "media hora"},
    {R::durationPhrase, 90 * kMinute, "una hora y media"},
    {R::durationPhrase, 90 * kMinute, "hora y media"},
    {R::amountOne, 0, "un"},
    {R::amountOne, 0, "una"},
    {R::hourSuffix, 0, "hs"},
    {R::hourSuffix, 1, "horas"},
    {R::noonOrMidnight, 12, "mediodía"},
    {R::noonOrMidnight, 0, "medianoche"},
    {R::dayPeriod, kMorning, "de la mañana"},
    {R::dayPeriod, kAfternoon, "de la tarde"},
    {R::dayPeriod, kAfternoon, "por la tarde"},
    {R::dayPeriod, kEvening, "de la noche"},
    {R::dayPeriod, kEvening, "por la noche"},
    {R::dayPeriod, kNight, "de la madrugada"},
    {R::allDay, 0, "todo el día"},
    {R::allDay, 0, "el día entero"},
    {R::allDay, 0, "día entero"},
    {R::allDay, 0, "el día completo"},
    {R::ordinalSuffix, 0, "º"},
    {R::ordinalSuffix, 0, "°"},
    {R::dayMonthJoin, 0, "de"},
    {R::yearJoin, 0, "de"},
    {R::yearJoin, 0, "del"},
};

// The tables hold UTF-8 bytes, so the text must be decoded as such; reading it as Latin-1 would
// break every accented word and most of the dashes.
void addAll(std::span<const OwnWord> words, PhraseTable& table) {
    for (const OwnWord& word : words)
        table.add(QString::fromUtf8(word.text), word.role, word.value, word.accentsMatter);
}

} // namespace

// Expects the bare language code, such as "pt". A full tag such as "pt-BR" matches no branch and,
// like a language without a table, gets just the shared words. A new language needs both a table
// and a branch here.
void addOwnWords(const QString& languageCode, PhraseTable& table) {
    addAll(kUniversal, table);
    if (languageCode == u"en")
        addAll(kEnglish, table);
    else if (languageCode == u"pt")
        addAll(kPortuguese, table);
    else if (languageCode == u"cs")
        addAll(kCzech, table);
    else if (languageCode == u"es")
        addAll(kSpanish, table);
}

// Expects the name folded and without its dot, as addMonthNames passes it; "Out." would not be
// recognized. True means the abbreviation is left out, while the full month name is added
// regardless.
bool monthAbbreviationIsOrdinaryWord(const QString& languageCode, const QString& foldedName) {
    // Czech writes months out or as numbers; its short forms ("pro", "led") are words.
    if (languageCode == u"cs")
        return true;
    // The short forms of October and September are also common English words, and a text may be
    // read with the words of several languages at once.
    if (languageCode == u"pt")
        return foldedName == u"out" || foldedName == u"set";
    return false;
}

} // namespace orvo::platform::datadetector
