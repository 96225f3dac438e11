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
    DateMatch match;
    std::size_t language = 0; // position in the detector's list: earlier wins a tie
};

// Leftmost first; at one place the longest, then the earlier language.
std::vector<DateMatch> withoutOverlaps(std::vector<Candidate> candidates) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.match.location != b.match.location)
                             return a.match.location < b.match.location;
                         if (a.match.length != b.match.length)
                             return a.match.length > b.match.length;
                         return a.language < b.language;
                     });
    std::vector<DateMatch> kept;
    for (Candidate& candidate : candidates) {
        if (!kept.empty() && candidate.match.location < kept.back().end())
            continue;
        kept.push_back(std::move(candidate.match));
    }
    return kept;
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

std::vector<DateMatch> DateDetector::matches(const QString& text, Date referenceDate,
                                             const Calendar& calendar) const {
    if (!isUsable(referenceDate))
        return {};
    const DateTokens tokens = tokenizeForDates(capped(text));
    std::vector<Candidate> candidates;
    for (std::size_t language = 0; language < vocabularies_.size(); ++language) {
        const DatePhraseParser parser(*vocabularies_[language], tokens);
        for (const DatePhrase& phrase : parser.phrases()) {
            if (auto match = resolveDatePhrase(phrase, tokens, referenceDate, calendar))
                candidates.push_back({std::move(*match), language});
        }
    }
    return withoutOverlaps(std::move(candidates));
}

} // namespace orvo::platform::datadetector
