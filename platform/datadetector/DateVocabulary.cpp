/*
 * Gathers the date words, numeric date order and zone names of one language, mainly from ICU.
 * Callers get a vocabulary through forLanguage, which builds it on first request and then hands
 * out the same shared, constant object. The constructor does all the work: it runs the ICU readers
 * one after another and then adds the hand-written words, with names going into one phrase table
 * under a role and an integer whose meaning depends on that role. An ICU service that fails to
 * load leaves its part at the defaults or empty, and the rest is still built.
 */
#include "platform/datadetector/DateVocabulary.h"

#include "platform/datadetector/LanguageWords.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatSymbols.h"
#include "platform/foundation/IcuLocale.h"
#include "platform/foundation/IcuText.h"

#include <unicode/datefmt.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace orvo::platform::datadetector {
namespace {

// The Gregorian calendar is forced because some locales default to another one, such as the
// Buddhist calendar for Thai, and their months or patterns would not fit the numbering used here.
icu::Locale icuLocaleOf(const QString& tag) {
    return icuLocale(Locale(tag), Calendar::Identifier::gregorian);
}

Calendar symbolCalendar(const QString& tag) {
    return Calendar(Calendar::Identifier::gregorian, Locale(tag), TimeZone::utc());
}

// Some languages name months by number, such as "1月" in Japanese. Callers leave such names out so
// that digits do not enter the table as part of a month or relative day.
bool containsDigit(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

QString withoutTrailingDot(const QString& name) {
    return name.endsWith(u'.') ? name.chopped(1) : name;
}

// "segunda-feira" is also typed "segunda feira".
void addWithSpacedHyphens(PhraseTable& table, const QString& name, WordRole role, int value) {
    table.add(name, role, value);
    if (name.contains(u'-')) {
        QString spaced = name;
        spaced.replace(u'-', u' ');
        table.add(spaced, role, value);
    }
}

// A failure gives an empty string, which the caller treats like a missing name.
QString formatRelative(const icu::RelativeDateTimeFormatter& formatter, UDateDirection direction,
                       UDateAbsoluteUnit unit) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    formatter.format(direction, unit, text, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

// The first field alone decides the order. A pattern that starts with the day, or one where no
// field was found (0), counts as day first.
NumericDateFormat::Order orderOf(char16_t first) {
    switch (first) {
    case u'M':
    case u'L':
        return NumericDateFormat::Order::monthDayYear;
    case u'y':
        return NumericDateFormat::Order::yearMonthDay;
    default:
        return NumericDateFormat::Order::dayMonthYear;
    }
}

// The order of the day, month and year fields and the mark between the first two.
NumericDateFormat readPattern(const QString& pattern) {
    NumericDateFormat format;
    bool quoted = false;
    char16_t firstField = 0;
    for (const QChar c : pattern) {
        const char16_t unit = c.unicode();
        // Quoted text in an ICU pattern is literal, so its letters are not fields and its
        // punctuation is not a separator. A doubled quote flips the flag twice and changes
        // nothing.
        if (unit == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const bool field = unit == u'd' || unit == u'M' || unit == u'L' || unit == u'y';
        if (field && firstField == 0) {
            firstField = unit;
            continue;
        }
        // Repeated field letters and spaces fall through here without effect. In "dd.MM.yy" the
        // first "d" sets the order, the second is passed over, and the "." becomes the separator.
        // Without such a mark the default "/" stays.
        if (firstField != 0 && (unit == u'/' || unit == u'.' || unit == u'-')) {
            format.separator = unit;
            break;
        }
    }
    format.order = orderOf(firstField);
    return format;
}

} // namespace

std::shared_ptr<const DateVocabulary> DateVocabulary::forLanguage(const QString& tag) {
    static std::mutex mutex;
    static std::map<QString, std::shared_ptr<const DateVocabulary>> built;
    // The lock is held while a vocabulary is built, so threads asking for the same new tag build
    // it once, and requests for other tags wait as well. If building throws, the empty entry stays
    // in the map and the next call tries again. Entries are never removed, and differently spelled
    // tags get separate ones.
    const std::lock_guard lock(mutex);
    auto& vocabulary = built[tag];
    if (!vocabulary)
        vocabulary = std::make_shared<const DateVocabulary>(tag);
    return vocabulary;
}

// languageCode_ has to be set before the body runs, because addMonthNames and addOwnWords depend
// on it. It drops the region, so "pt-BR" and "pt-PT" share the hand-written words while their ICU
// data may differ.
DateVocabulary::DateVocabulary(const QString& tag)
    : tag_(tag), languageCode_(Locale(tag).languageCode()) {
    addMonthNames();
    addWeekdayNames();
    addRelativeNames();
    addMeridiems();
    readNumericDateFormat();
    readZoneAbbreviations();
    addOwnWords(languageCode_, words_);
}

// The lookup is exact and the stored names are all in capitals, so "EST" can be found but "est"
// cannot.
std::optional<int> DateVocabulary::zoneOffset(const QString& abbreviation) const {
    const auto found = zoneOffsets_.constFind(abbreviation);
    if (found == zoneOffsets_.constEnd())
        return std::nullopt;
    return *found;
}

void DateVocabulary::addMonthNames() {
    const Calendar calendar = symbolCalendar(tag_);
    // Both contexts are read because some languages inflect a month inside a date: Czech has
    // "prosinec" on its own but "prosince" after a day. Where the two agree, the same name is
    // added again with the same value.
    for (const auto context : {SymbolContext::format, SymbolContext::standalone}) {
        const QStringList wide =
            DateFormatSymbols::monthSymbols(calendar, SymbolWidth::wide, context);
        const QStringList abbreviated =
            DateFormatSymbols::monthSymbols(calendar, SymbolWidth::abbreviated, context);
        for (qsizetype index = 0; index < wide.size() && index < 12; ++index) {
            if (!containsDigit(wide[index]))
                words_.add(wide[index], WordRole::month, static_cast<int>(index + 1));
        }
        for (qsizetype index = 0; index < abbreviated.size() && index < 12; ++index) {
            const QString& name = abbreviated[index];
            // The bare form serves only the tests below; the name is added as ICU writes it. In
            // Portuguese "set." is tested as "set" and left out, while "fev." has three letters
            // without its dot and goes in.
            const QString bare = foldForDates(withoutTrailingDot(name));
            if (bare.size() < 3 || containsDigit(name) ||
                monthAbbreviationIsOrdinaryWord(languageCode_, bare))
                continue;
            words_.add(name, WordRole::month, static_cast<int>(index + 1));
        }
    }
}

void DateVocabulary::addWeekdayNames() {
    const Calendar calendar = symbolCalendar(tag_);
    for (const auto context : {SymbolContext::format, SymbolContext::standalone}) {
        const QStringList wide =
            DateFormatSymbols::weekdaySymbols(calendar, SymbolWidth::wide, context);
        // Weekdays are numbered from 1 for Sunday, as in the hand-written tables, so Monday is 2
        // and Saturday 7.
        for (qsizetype index = 0; index < wide.size() && index < 7; ++index)
            addWithSpacedHyphens(words_, wide[index], WordRole::weekday,
                                 static_cast<int>(index + 1));
        for (const auto width : {SymbolWidth::abbreviated, SymbolWidth::short_}) {
            const QStringList names = DateFormatSymbols::weekdaySymbols(calendar, width, context);
            for (qsizetype index = 0; index < names.size() && index < 7; ++index) {
                // A single letter would match far too much text, so at least two characters must
                // remain without the dot. Short names get a role of their own, which keeps them
                // distinguishable from full names.
                if (withoutTrailingDot(names[index]).size() >= 2)
                    words_.add(names[index], WordRole::weekdayAbbreviation,
                               static_cast<int>(index + 1));
            }
        }
    }
}

void DateVocabulary::addRelativeNames() {
    const icu::Locale locale = icuLocaleOf(tag_);
    constexpr struct {
        UDateDirection direction;
        int days;
    } kDays[] = {{UDAT_DIRECTION_LAST_2, -2},
                 {UDAT_DIRECTION_LAST, -1},
                 {UDAT_DIRECTION_THIS, 0},
                 {UDAT_DIRECTION_NEXT, 1},
                 {UDAT_DIRECTION_NEXT_2, 2}};
    constexpr struct {
        UDateDirection direction;
        WeekdayModifier modifier;
    } kWeekdays[] = {{UDAT_DIRECTION_NEXT, WeekdayModifier::next},
                     {UDAT_DIRECTION_THIS, WeekdayModifier::this_},
                     {UDAT_DIRECTION_LAST, WeekdayModifier::last}};
    // Long and short styles can word the same thing differently, so both are read; if one cannot
    // be created, the other still counts.
    for (const auto style : {UDAT_STYLE_LONG, UDAT_STYLE_SHORT}) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::RelativeDateTimeFormatter formatter(locale, nullptr, style,
                                                       UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_FAILURE(status))
            continue;
        for (const auto& day : kDays) {
            const QString name = formatRelative(formatter, day.direction, UDAT_ABSOLUTE_DAY);
            // A direction the language has no word for gives an empty name. The value is the
            // distance in days from today, from -2 to 2.
            if (!name.isEmpty() && !containsDigit(name))
                words_.add(name, WordRole::relativeDay, day.days);
        }
        for (const auto& phrase : kWeekdays) {
            for (int weekday = 1; weekday <= 7; ++weekday) {
                // ICU's weekday units run on from Sunday, so weekday 2 lands on Monday.
                const auto unit =
                    static_cast<UDateAbsoluteUnit>(UDAT_ABSOLUTE_SUNDAY + weekday - 1);
                const QString name = formatRelative(formatter, phrase.direction, unit);
                // Two facts share one integer: the units digit is the weekday and the rest is the
                // modifier. Monday (2) with a modifier of value 1 gives 12, read back with % 10
                // and / 10. This works because a weekday never exceeds 7.
                if (!name.isEmpty())
                    words_.add(name, WordRole::weekdayPhrase,
                               weekday + 10 * static_cast<int>(phrase.modifier));
            }
        }
    }
}

void DateVocabulary::addMeridiems() {
    const Locale locale(tag_);
    // 0 stands for AM and 1 for PM, the same values the hand-written "am" and "pm" carry.
    words_.add(DateFormatSymbols::amSymbol(locale), WordRole::meridiem, 0);
    words_.add(DateFormatSymbols::pmSymbol(locale), WordRole::meridiem, 1);
}

void DateVocabulary::readNumericDateFormat() {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icuLocaleOf(tag_)));
    // Only SimpleDateFormat can give its pattern. The cast also yields null when no format was
    // created, and either way numericDates_ keeps its default of day first with "/".
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return;
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    numericDates_ = readPattern(fromIcu(pattern));
}

// Short zone names the language uses ("EST" in English, "CET" in Spanish, "BRT" in
// Portuguese) stand for a fixed offset: the one the name says, whatever the date.
void DateVocabulary::readZoneAbbreviations() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::TimeZoneNames> names(
        icu::TimeZoneNames::createInstance(icuLocaleOf(tag_), status));
    if (U_FAILURE(status) || !names)
        return;
    std::unique_ptr<icu::StringEnumeration> metaZones(names->getAvailableMetaZoneIDs(status));
    if (U_FAILURE(status) || !metaZones)
        return;
    while (const icu::UnicodeString* metaZone = metaZones->snext(status)) {
        if (U_FAILURE(status))
            break;
        icu::UnicodeString referenceId;
        // "001" is the region code for the world, so the zone picked is the one that represents
        // the meta zone in general rather than in one country.
        names->getReferenceZoneID(*metaZone, "001", referenceId);
        if (referenceId.isEmpty())
            continue;
        std::unique_ptr<icu::TimeZone> reference(icu::TimeZone::createTimeZone(referenceId));
        // ICU gives milliseconds, and the raw offset leaves daylight saving out. For New York,
        // -18000000 becomes -18000 seconds for "EST", and adding a saving of 3600 gives -14400 for
        // "EDT".
        const int standard = reference->getRawOffset() / 1000;
        const int saving = reference->getDSTSavings() / 1000;
        for (const auto type : {UTZNM_SHORT_STANDARD, UTZNM_SHORT_DAYLIGHT}) {
            icu::UnicodeString name;
            names->getMetaZoneDisplayName(*metaZone, type, name);
            const QString abbreviation = fromIcu(name);
            // Keeps names of two to five capital letters. Forms such as "GMT+3" drop out here
            // because of their sign and digit.
            if (abbreviation.size() < 2 || abbreviation.size() > 5 ||
                abbreviation.toUpper() != abbreviation ||
                !std::all_of(abbreviation.begin(), abbreviation.end(),
                             [](QChar c) { return c.isLetter(); }))
                continue;
            // Without a saving, the summer name would be stored with the winter offset.
            if (type == UTZNM_SHORT_DAYLIGHT && saving == 0)
                continue;
            // Inserting replaces an earlier value, so when meta zones share an abbreviation the
            // last one listed decides its offset.
            zoneOffsets_.insert(abbreviation,
                                type == UTZNM_SHORT_DAYLIGHT ? standard + saving : standard);
        }
    }
}

} // namespace orvo::platform::datadetector
