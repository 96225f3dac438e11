/*
 * Splits a search text on single spaces, so "a  #b c" gives the tag "b" and the term "a c", while
 * "x#y" stays a plain word.
 */
#include "Tivani/EventList/ExtractTags.h"

namespace orvo::app {

ExtractedTags extractTags(const QString& searchText) {
    // Returning early keeps repeated spaces that the join below would collapse.
    if (!searchText.contains(QLatin1Char('#')))
        return {{}, searchText};
    ExtractedTags result;
    QStringList words;
    for (const QString& piece : searchText.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (piece.startsWith(QLatin1Char('#')))
            result.tags.append(piece.mid(1));
        else
            words.append(piece);
    }
    result.searchTerm = words.join(QLatin1Char(' '));
    return result;
}

} // namespace orvo::app
