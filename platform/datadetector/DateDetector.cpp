#include "platform/datadetector/DateDetector.h"

#include "platform/datadetector/DatePhraseParser.h"
#include "platform/datadetector/DatePhraseResolver.h"
#include "platform/datadetector/DateToken.h"
#include "platform/datadetector/DateVocabulary.h"
#include "platform/foundation/Locale.h"

#include <algorithm>
#include <cmath>

namespace orvo::platform::datadetector {
namespace {

// One tag per language, the first of each kept: "en-GB" before "en" keeps British dates.
QStringList distinctLanguages(const QStringList& tags) {
    QStringList kept;
    QStringList codes;
    for (const QString& tag : tags) {
        const QString code = Locale(tag).languageCode();
        if (code.isEmpty() || codes.contains(code))
            continue;
        codes.append(code);
        kept.append(tag);
    }
    return kept;
}

// Never ends between the two halves of a surrogate pair.
QString capped(const QString& text) {
    if (text.size() <= DateDetector::maximumTextLength)
        return text;
    qsizetype length = DateDetector::maximumTextLength;
    if (text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    return text.left(length);
}

bool isUsable(Date referenceDate) {
    const double seconds = referenceDate.secondsSince1970();
    return std::isfinite(seconds) && referenceDate >= Date::distantPast() &&
           referenceDate <= Date::distantFuture();
}

struct Candidate {
    DatePhrase phrase;
    std::size_t language = 0; // position in the detector's list: earlier wins a tie
    qsizetype location = 0;
    qsizetype end = 0;
};

// Leftmost first; at one place the longest, then the earlier language. Sorted by position
// in the list, which leaves the phrases themselves where they are.
std::vector<std::size_t> choosingOrder(const std::vector<Candidate>& candidates) {
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t index = 0; index < order.size(); ++index)
        order[index] = index;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        const Candidate& a = candidates[left];
        const Candidate& b = candidates[right];
        if (a.location != b.location)
            return a.location < b.location;
        if (a.end != b.end)
            return a.end > b.end;
        return a.language < b.language;
    });
    return order;
}

} // namespace

QStringList DateDetector::defaultLanguages() {
    QStringList tags = Locale::preferredLanguages();
    tags << QStringLiteral("en") << QStringLiteral("pt") << QStringLiteral("cs")
         << QStringLiteral("es");
    return distinctLanguages(tags);
}

DateDetector::DateDetector(const QStringList& languages)
    : languages_(distinctLanguages(languages)) {
    if (languages_.isEmpty())
        languages_ = defaultLanguages();
    for (const QString& tag : languages_)
        vocabularies_.push_back(DateVocabulary::forLanguage(tag));
}

DateDetector::~DateDetector() = default;

const DateDetector& DateDetector::shared() {
    static const DateDetector detector;
    return detector;
}

std::vector<DateMatch> DateDetector::matches(const QString& text, Date referenceDate,
                                             const Calendar& calendar) const {
    if (!isUsable(referenceDate))
        return {};
    const DateTokens tokens = tokenizeForDates(capped(text));
    std::vector<Candidate> candidates;
    for (std::size_t language = 0; language < vocabularies_.size(); ++language) {
        const DatePhraseParser parser(*vocabularies_[language], tokens);
        for (DatePhrase& phrase : parser.phrases()) {
            const qsizetype location = tokens[phrase.firstToken].start;
            const qsizetype end = tokens[phrase.endToken - 1].end;
            candidates.push_back({std::move(phrase), language, location, end});
        }
    }

    // Only the phrases that may still be chosen are placed in time: the calendar work is the
    // costly part, and most phrases are read alike in several languages.
    const DatePhraseResolver resolver(referenceDate, calendar);
    std::vector<DateMatch> chosen;
    for (const std::size_t index : choosingOrder(candidates)) {
        const Candidate& candidate = candidates[index];
        if (!chosen.empty() && candidate.location < chosen.back().range.end())
            continue;
        if (auto match = resolver.resolve(candidate.phrase, tokens))
            chosen.push_back(std::move(*match));
    }
    return chosen;
}

} // namespace orvo::platform::datadetector
