/*
 * Works on two forms of one title: parse matches Teams phrases and addresses in the typed title,
 * so their ranges index it, while strip removes the same phrases from the cleaned one. The place
 * is then sought in that stripped text, preposition by preposition from the left, and the first
 * candidate looksLikePlace accepts is cut out. Names are read last, from what remains, and stay in
 * it. Patterns are function-local statics, built on first use and shared by later calls.
 */
#include "RoridoDizi/Meetings/MeetingInstructionParser.h"

#include "RoridoDizi/QuickEntry/TitlePatterns.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/GraphemeClusters.h"

#include <QSet>

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

namespace orvo::core {

using platform::Regex;
using platform::RegexMatch;
using platform::TextRange;

namespace {

constexpr const char* kSourceFile = "RoridoDizi/Meetings/MeetingInstructionParser";

Regex caseless(const QString& text) {
    return caseInsensitiveTitlePattern(text, kSourceFile);
}

const Regex& teamsExpression() {
    // The word form needs a boundary on both sides, whereas "#teams" and "+teams" need one only
    // after them, so "#teamsite" does not match.
    static const Regex expression = caseless(QStringLiteral(
        R"((?:(?<![\p{L}\p{N}])(?:no|pelo|via|on|by|in|pelo\s+microsoft)\s+teams(?![\p{L}\p{N}])|[#+]teams(?![\p{L}\p{N}])))"));
    return expression;
}

const Regex& emailExpression() {
    // The whole match includes a connector before the address, so both vanish together when it is
    // removed; group 1 holds the address alone. The domain must end in a dot and at least two
    // letters.
    static const Regex expression = caseless(QStringLiteral(
        R"((?:(?<![\p{L}\p{N}])(?:com|with|e|and|,)\s+)?([A-Z0-9._%+-]+@[A-Z0-9-]+(?:\.[A-Z0-9-]+)*\.[A-Z]{2,})(?![\p{L}\p{N}@]))"));
    return expression;
}

const Regex& prepositionExpression() {
    // Group 1 is a word and group 2 is "@", and a match has just one of them. "@" needs a blank
    // after it and a blank or the start before it, which keeps e-mail addresses out.
    static const Regex expression =
        caseless(QStringLiteral(R"((?<![\p{L}\p{N}])(no|na|nos|nas|em|at)\s+|(?<!\S)(@)\s+)"));
    return expression;
}

const Regex& locationEndExpression() {
    // A comma or semicolon before a number does not end the place: "Rua Augusta, 100" stays whole,
    // while "Rua Augusta, almoço" ends at the comma. A dash ends it only with blanks on both
    // sides, so hyphenated names survive.
    static const Regex expression = caseless(QStringLiteral(
        R"(\s+(?:com|with|para|pra|sobre|porque|e\s+depois|depois|antes|for|about)\s|\s*[,;](?!\s*\d)\s*|\s+[-–—]\s+)"));
    return expression;
}

const Regex& addressStart() {
    // The final lookahead demands that the word end there: "Rua Augusta" matches, "Ruan" does not.
    static const Regex expression = caseless(QStringLiteral(
        R"(^(?:rua|r\.|av\.?|avenida|alameda|al\.|pra[çc]a|p[çc]a\.?|travessa|tv\.|rodovia|rod\.|estrada|largo|shopping)(?![\p{L}]))"));
    return expression;
}

// Case matters here: a name is a capitalised word.
const Regex& namesExpression() {
    // Particles such as "da" or "dos" may join the words of one name, and group 1 takes the whole
    // list: "com Ana da Silva, Rui e Marta" is a single match.
    static const Regex expression = titlePattern(
        QStringLiteral(
            R"((?<![\p{L}\p{N}])(?:com|with)\s+(\p{Lu}[\p{L}'-]*(?:\s+(?:d[aeo]s?\s+)?\p{Lu}[\p{L}'-]*)*(?:\s*(?:,|\be\b|\band\b)\s*\p{Lu}[\p{L}'-]*(?:\s+(?:d[aeo]s?\s+)?\p{Lu}[\p{L}'-]*)*)*))"),
        {}, kSourceFile);
    return expression;
}

const Regex& nameSeparator() {
    static const Regex expression =
        titlePattern(QStringLiteral(R"(\s*(?:,|\s(?:e|and)\s)\s*)"), {}, kSourceFile);
    return expression;
}

const Regex& trailingConnector() {
    // Needed after removals: "Reunião com #teams" loses its Teams phrase and would otherwise end
    // in "com".
    static const Regex expression = caseless(QStringLiteral(R"(\s+(?:com|with|e|and)\s*$)"));
    return expression;
}

const Regex& blankRuns() {
    static const Regex expression = titlePattern(QStringLiteral(R"(\s{2,})"), {}, kSourceFile);
    return expression;
}

const Regex& blankBeforePunctuation() {
    static const Regex expression = titlePattern(QStringLiteral(R"(\s+([,.;]))"), {}, kSourceFile);
    return expression;
}

// Blanks within a line and the list punctuation a place or a name may trail.
bool isTidyCharacter(char32_t codePoint) {
    return platform::CharacterSet::whitespaces().contains(codePoint) || codePoint == U',' ||
           codePoint == U';' || codePoint == U'-' || codePoint == U'\u2013';
}

// Walks by code point from both ends, so a surrogate pair is not cut in half. Text made only of
// tidy characters gives an empty string, since the first loop then reaches the end.
QString trimmingTidyCharacters(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end) {
        const auto step = platform::codePointAt(text, start);
        if (!isTidyCharacter(step.codePoint))
            break;
        start += step.length;
    }
    while (end > start) {
        const auto step = platform::codePointBefore(text, end);
        if (!isTidyCharacter(step.codePoint))
            break;
        end -= step.length;
    }
    return text.sliced(start, end - start);
}

// The UTF-16 length of the white-space character at an offset, 0 for any other. "\s" is
// exactly the White_Space property, which has no character outside the first plane.
qsizetype whiteSpaceLength(QStringView text, qsizetype index) {
    const char16_t unit = text[index].unicode();
    // ASCII is settled without a property lookup: the space and the controls from tab to carriage
    // return.
    if (unit < 0x80)
        return unit == u' ' || (unit >= u'\t' && unit <= u'\r') ? 1 : 0;
    if (QChar::isSurrogate(unit))
        return 0;
    return u_hasBinaryProperty(unit, UCHAR_WHITE_SPACE) ? 1 : 0;
}

// Every run of two or more white-space characters as one space, as replacing "\s{2,}" would
// do. Written out because the place search tidies the rest of the title once per
// preposition.
QString collapsingBlankRuns(QStringView text) {
    // `copied` marks how far the input has been dealt with; text after it waits until the next
    // long run or the end. For "a  b c", the run at 1 appends "a" and a space and moves `copied`
    // to 3, then the end appends "b c".
    QString collapsed;
    collapsed.reserve(text.size());
    qsizetype copied = 0;
    qsizetype index = 0;
    while (index < text.size()) {
        qsizetype runEnd = index;
        int blanks = 0;
        while (runEnd < text.size() && whiteSpaceLength(text, runEnd) > 0) {
            ++runEnd;
            ++blanks;
        }
        // A lone blank stays as it is, even a tab or a no-break space, because only runs of two or
        // more are replaced.
        if (blanks >= 2) {
            collapsed.append(text.sliced(copied, index - copied));
            collapsed.append(u' ');
            copied = runEnd;
        }
        index = blanks > 0 ? runEnd : index + 1;
    }
    collapsed.append(text.sliced(copied));
    return collapsed;
}

QString tidy(QStringView text) {
    return trimmingTidyCharacters(collapsingBlankRuns(text));
}

// Character properties of a user-perceived character, by its first code point where a
// property belongs to one code point.
char32_t firstCodePoint(const QString& character) {
    return character.isEmpty() ? U'\0' : platform::codePointAt(character, 0).codePoint;
}
// The first test excludes characters without case, such as digits, which equal their own upper
// case and would pass the second alone.
bool isUppercase(const QString& character) {
    return character.toLower() != character && character.toUpper() == character;
}
bool isLetter(const QString& character) {
    return QChar::isLetter(firstCodePoint(character));
}
bool isNumberOrPunctuation(const QString& character) {
    const char32_t codePoint = firstCodePoint(character);
    return QChar::isNumber(codePoint) || QChar::isPunct(codePoint);
}

bool isPlaceParticle(const QString& word) {
    static const QSet<QString> particles = {
        QStringLiteral("de"),  QStringLiteral("da"), QStringLiteral("do"), QStringLiteral("das"),
        QStringLiteral("dos"), QStringLiteral("d'"), QStringLiteral("e"),  QStringLiteral("&"),
        QStringLiteral("of"),  QStringLiteral("the")};
    return particles.contains(word.toLower());
}

// No named-entity recogniser for Portuguese is available here, so a single capitalised
// word after "em" is never taken for a place; "@" or a second capitalised word still make
// one.
bool isPlaceName(TextRange /*range*/, const QString& /*text*/) {
    return false;
}

// A place candidate that was accepted. `text` and `remainder` are tidied, but `phrase` is the
// untouched stretch from the preposition on, so that parse can look it up in the typed title.
// prepositionStart is an offset into the searched text, not into the typed title.
struct Place {
    QString text;
    QString phrase;
    qsizetype prepositionStart = 0;
    QString remainder;
};

// Where the place that starts at an offset ends: the start of the first end phrase from
// there. The answer found from one offset holds for every later offset up to it, since no end
// phrase starts in between; remembering it keeps a title of many prepositions linear.
class PlaceEnds {
public:
    // Keeps a reference, so the text must outlive this object.
    explicit PlaceEnds(const QString& text) : text_(text) {}

    qsizetype from(qsizetype offset) {
        // known_ starts at -1, so the first call always searches. If searching from 5 found 20, a
        // call with 12 returns 20 at once, and one with 21 searches again.
        if (offset < searchedFrom_ || offset > known_) {
            searchedFrom_ = offset;
            const auto end =
                locationEndExpression().firstMatch(text_, {offset, text_.size() - offset});
            known_ = end ? end->range().location : text_.size();
        }
        return known_;
    }

private:
    const QString& text_;
    qsizetype searchedFrom_ = 0;
    qsizetype known_ = -1;
};

std::optional<Place> location(const QString& text) {
    PlaceEnds ends(text);
    for (const RegexMatch& match : prepositionExpression().matches(text)) {
        // With nothing before the preposition there would be no title left, so this candidate is
        // dropped before any further work.
        if (match.range().location == 0)
            continue;
        const auto word = match.captured(text, 1);
        const auto at = match.captured(text, 2);
        if (!word && !at)
            continue;
        // The pattern ignores case, but looksLikePlace compares the preposition exactly.
        const QString preposition = (word ? *word : *at).toLower();

        const qsizetype valueStart = match.range().end();
        const qsizetype valueEnd = ends.from(valueStart);
        const TextRange valueRange{valueStart, valueEnd - valueStart};
        const QString value = tidy(QStringView(text).sliced(valueStart, valueRange.length));
        // A refused candidate does not end the search. In "Almoço no sábado na Rua Augusta", the
        // value after "no" starts in lower case and fails, then "na" yields "Rua Augusta".
        if (!MeetingInstructionParser::looksLikePlace(value, preposition, valueRange, text))
            continue;

        const qsizetype phraseStart = match.range().location;
        // A title that is a place and nothing else keeps it as its title.
        if (tidy(QStringView(text).first(phraseStart)).isEmpty())
            continue;
        return Place{value, text.mid(phraseStart, valueEnd - phraseStart), phraseStart,
                     tidy(QStringView(text).sliced(valueEnd))};
    }
    return std::nullopt;
}

// Case is folded only for the comparison; the first spelling and the order are kept.
QStringList distinctIgnoringCase(const QStringList& texts) {
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& text : texts) {
        const QString key = text.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        distinct.append(text);
    }
    return distinct;
}

} // namespace

const MeetingInstructions& MeetingInstructions::none() {
    static const MeetingInstructions instructions;
    return instructions;
}

MeetingInstructions MeetingInstructionParser::parse(const QString& title,
                                                    const QString& cleanedTitle) {
    MeetingInstructions result;
    for (const RegexMatch& match : teamsExpression().matches(title))
        result.teamsRanges.push_back(match.range());
    result.isTeams = !result.teamsRanges.empty();

    QStringList addresses;
    for (const RegexMatch& match : emailExpression().matches(title)) {
        result.emailRanges.push_back(match.range());
        if (const auto address = match.captured(title, 1))
            addresses.append(*address);
    }
    result.emails = distinctIgnoringCase(addresses);

    const QString stripped = strip(cleanedTitle);
    // For "Almoço no Café Central com Ana", the preposition is at 7 and the place runs from 10 to
    // 22, where " com " ends it. The remainder is "com Ana", so the cleaned title becomes "Almoço
    // com Ana", in which names then finds "Ana".
    if (const auto place = location(stripped)) {
        result.cleanedTitle =
            tidy(QString(stripped.left(place->prepositionStart) + u' ' + place->remainder));
        result.location = place->text;
        // The phrase comes from the stripped title, so it may be absent from the typed one, for
        // instance where blanks were collapsed inside it. The location is then set without a
        // range. If it occurs more than once, the last occurrence is taken.
        const qsizetype found = title.lastIndexOf(place->phrase, -1, Qt::CaseInsensitive);
        if (found >= 0)
            result.locationRanges.push_back({found, place->phrase.size()});
    } else {
        result.cleanedTitle = stripped;
    }
    // Runs after the place is cut out, so words of the place cannot be taken for names.
    result.names = names(result.cleanedTitle);
    return result;
}

QStringList MeetingInstructionParser::emails(const QString& text) {
    QStringList addresses;
    for (const RegexMatch& match : emailExpression().matches(text)) {
        if (const auto address = match.captured(text, 1))
            addresses.append(*address);
    }
    return distinctIgnoringCase(addresses);
}

QString MeetingInstructionParser::strip(const QString& text) {
    // The order matters: a connector is dangling only once the addresses and Teams phrases after
    // it are gone, and the gaps they leave are closed after that. Trimming comes last because any
    // removal can expose punctuation at an end.
    QString stripped = emailExpression().replacingMatches(text, QString());
    stripped = teamsExpression().replacingMatches(stripped, QString());
    stripped = trailingConnector().replacingMatches(stripped, QString());
    stripped = blankRuns().replacingMatches(stripped, QStringLiteral(" "));
    stripped = blankBeforePunctuation().replacingMatches(stripped, QStringLiteral("$1"));
    return trimmingTidyCharacters(stripped);
}

QStringList MeetingInstructionParser::names(const QString& text) {
    // Only the first list counts; a later "com" or "with" adds no names.
    const auto match = namesExpression().firstMatch(text);
    if (!match)
        return {};
    const auto list = match->captured(text, 1);
    if (!list)
        return {};
    // The name pattern admits no "|", so it can mark the joints: "Ana, Rui e Marta" becomes
    // "Ana|Rui|Marta".
    const QString separated = nameSeparator().replacingMatches(*list, QStringLiteral("|"));
    QStringList found;
    for (const QString& piece : separated.split(u'|', Qt::SkipEmptyParts)) {
        const QString name =
            trimmingTidyCharacters(blankRuns().replacingMatches(piece, QStringLiteral(" ")));
        if (!name.isEmpty())
            found.append(name);
    }
    return distinctIgnoringCase(found);
}

bool MeetingInstructionParser::looksLikePlace(const QString& value, const QString& preposition,
                                              TextRange valueRange, const QString& text) {
    if (value.isEmpty())
        return false;
    // A street word decides at once, before any test of capitals, so "rua augusta" in lower case
    // is a place.
    if (addressStart().firstMatch(value))
        return true;
    // Takes the first whole grapheme cluster, so a capital written with a combining accent is
    // judged together with its accent.
    if (!isUppercase(value.left(platform::firstGraphemeClusterLength(value))))
        return false;

    // Words are looked at one by one, and the first that rules the value out ends the walk:
    // a long title of many short phrases is tried once per preposition.
    int capitalisedWords = 0;
    for (const QStringView word : QStringView(value).tokenize(u' ', Qt::SkipEmptyParts)) {
        const QString current = word.toString();
        if (isPlaceParticle(current))
            continue;
        const QStringList characters = platform::graphemeClusters(current);
        // House numbers and the like neither count nor disqualify: "Sala 3" has one capitalised
        // word.
        if (std::all_of(characters.begin(), characters.end(), isNumberOrPunctuation))
            continue;
        // One ordinary lower-case word rules out the whole value, as in "Sala de reunião";
        // particles were skipped above.
        if (!isUppercase(characters.value(0)))
            return false;
        // An acronym has two or more characters and no letter that is not a capital. A single
        // letter is not one, so "Sala B" counts two words and passes, while "Sala B2" is refused.
        const bool acronym =
            characters.size() > 1 &&
            std::all_of(characters.begin(), characters.end(), [](const QString& character) {
                return !isLetter(character) || isUppercase(character);
            });
        if (acronym)
            return false;
        ++capitalisedWords;
    }
    // Two capitalised words are enough after any preposition. With just one, the preposition
    // decides: "@ Havana" is a place, "no Havana" is not.
    if (capitalisedWords >= 2)
        return true;
    // Reached when the value holds only particles, numbers or punctuation.
    if (capitalisedWords == 0)
        return false;
    if (preposition == u"@")
        return true;
    if (preposition == u"em")
        return isPlaceName(valueRange, text);
    return false;
}

} // namespace orvo::core
