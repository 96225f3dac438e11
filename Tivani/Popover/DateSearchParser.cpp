#include "Tivani/Popover/DateSearchParser.h"

#include "platform/datadetector/DateDetector.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DateFormatSymbols.h"
#include "platform/foundation/GraphemeClusters.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/TextFolding.h"
#include "platform/foundation/TextTrimming.h"

#include <QStringList>

#include <vector>

namespace orvo::app {

using platform::Calendar;
using platform::CalendarComponent;
using platform::Date;
using platform::TextRange;
using platform::datadetector::DateDetecting;
using platform::datadetector::DateMatch;

namespace {

struct Found {
    Date date;
    TextRange range;
};

QString foldedForSearch(const QString& text) {
    return platform::folding(text, {.caseInsensitive = true, .diacriticInsensitive = true});
}

// The text folded as month names are compared, with the way back to the typed text: each
// unit of the folded text knows the offset of the user-perceived character it came from,
// so an occurrence maps back onto whole typed characters.
class FoldedText {
public:
    explicit FoldedText(const QString& text) {
        const std::vector<qsizetype> boundaries = platform::graphemeClusterBoundaries(text);
        for (std::size_t index = 0; index + 1 < boundaries.size(); ++index) {
            const qsizetype start = boundaries[index];
            const QString character =
                foldedForSearch(text.sliced(start, boundaries[index + 1] - start));
            folded_ += character;
            origins_.insert(origins_.end(), static_cast<std::size_t>(character.size()), start);
        }
        origins_.push_back(text.size());
    }

    // The first occurrence of the folded name that starts at or after `from` (an offset of
    // the typed text) and covers whole characters, as a range of the typed text.
    std::optional<TextRange> find(const QString& foldedName, qsizetype from) const {
        if (foldedName.isEmpty())
            return std::nullopt;
        qsizetype index = 0;
        while (index < folded_.size() && origins_[unit(index)] < from)
            ++index;
        for (index = folded_.indexOf(foldedName, index); index >= 0;
             index = folded_.indexOf(foldedName, index + 1)) {
            const qsizetype end = index + foldedName.size();
            if (startsCharacter(index) && startsCharacter(end))
                return TextRange{origins_[unit(index)],
                                 origins_[unit(end)] - origins_[unit(index)]};
        }
        return std::nullopt;
    }

private:
    static std::size_t unit(qsizetype index) { return static_cast<std::size_t>(index); }
    bool startsCharacter(qsizetype index) const {
        return index == 0 || index == folded_.size() ||
               origins_[unit(index)] != origins_[unit(index - 1)];
    }

    QString folded_;
    std::vector<qsizetype> origins_; // one per folded unit, then the typed text's length
};

bool isLetterOrDigit(char32_t codePoint) {
    return QChar::isLetter(codePoint) || QChar::isDigit(codePoint);
}

// Neither a letter nor a digit touches the stretch on either side.
bool standsAsWord(const QString& text, TextRange range) {
    if (range.location > 0 &&
        isLetterOrDigit(platform::codePointBefore(text, range.location).codePoint))
        return false;
    return range.end() >= text.size() ||
           !isLetterOrDigit(platform::codePointAt(text, range.end()).codePoint);
}

const platform::Regex& yearExpression() {
    static const platform::Regex expression(QStringLiteral(R"((\d{4}))"));
    return expression;
}

// The first four digits after the name, wherever they stand, and where they end.
std::optional<std::pair<int, qsizetype>> yearAfter(const QString& text, qsizetype from) {
    const auto match = yearExpression().firstMatch(text, {from, text.size() - from});
    if (!match)
        return std::nullopt;
    bool readable = false;
    const int year = match->captured(text, 1).value_or(QString()).toInt(&readable);
    if (!readable)
        return std::nullopt;
    return std::pair{year, match->range().end()};
}

std::optional<Found> searchMatchDate(const QString& text, const core::DateProviding& dateProvider,
                                     const DateDetecting& detector) {
    const Calendar calendar = dateProvider.calendar();
    for (const DateMatch& match : detector.matches(text, dateProvider.now(), calendar)) {
        if (!match.date)
            continue;
        const TextRange range = match.range;
        if (range.location < 0 || range.length < 0 || range.end() > text.size())
            return std::nullopt;
        return Found{calendar.startOfDay(*match.date), range};
    }
    return std::nullopt;
}

// The first name, in the order of the year's months, that stands as a word in the text.
std::optional<Found> searchMatchMonth(const QString& text, const FoldedText& folded,
                                      const QStringList& symbols,
                                      const core::DateProviding& dateProvider) {
    const Calendar calendar = dateProvider.calendar();
    const platform::DateComponents today = calendar.components(
        {CalendarComponent::year, CalendarComponent::month, CalendarComponent::day},
        dateProvider.now());
    // Only the twelve ordinary months: a leap-month name would carry into the next year.
    for (qsizetype month = 1; month <= std::min<qsizetype>(symbols.size(), 12); ++month) {
        const QString name = foldedForSearch(symbols.at(month - 1));
        for (auto occurrence = folded.find(name, 0); occurrence;
             occurrence = folded.find(name, occurrence->end())) {
            if (!standsAsWord(text, *occurrence))
                continue;
            platform::DateComponents components = today;
            components.month = static_cast<int>(month);
            qsizetype end = occurrence->end();
            if (const auto year = yearAfter(text, end)) {
                components.year = year->first;
                end = year->second;
            }
            if (const auto date = calendar.date(components))
                return Found{*date, {occurrence->location, end - occurrence->location}};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<DateSearchMatch> DateSearchParser::parse(const QString& text,
                                                       const core::DateProviding& dateProvider) {
    return parse(text, dateProvider, platform::datadetector::DateDetector::shared());
}

std::optional<DateSearchMatch> DateSearchParser::parse(const QString& text,
                                                       const core::DateProviding& dateProvider,
                                                       const DateDetecting& detector) {
    auto found = searchMatchDate(text, dateProvider, detector);
    if (!found) {
        const Calendar calendar = dateProvider.calendar();
        const FoldedText folded(text);
        for (const auto width : {platform::SymbolWidth::wide, platform::SymbolWidth::abbreviated}) {
            found = searchMatchMonth(text, folded,
                                     platform::DateFormatSymbols::monthSymbols(
                                         calendar, width, platform::SymbolContext::format),
                                     dateProvider);
            if (found)
                break;
        }
    }
    if (!found)
        return std::nullopt;
    QString rest = text;
    rest.remove(found->range.location, found->range.length);
    return DateSearchMatch{found->date,
                           platform::trimming(rest, platform::CharacterSet::whitespaces())};
}

} // namespace orvo::app
