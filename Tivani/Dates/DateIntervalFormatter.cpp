/*
 * Formats a date range with the inherited formatter, then swaps typographic spaces and dashes one
 * for one, so the text keeps its length.
 */
#include "Tivani/Dates/DateIntervalFormatter.h"

namespace orvo::app {

QString DateIntervalFormatter::string(platform::Date from, platform::Date to) const {
    QString text = Base::string(from, to);
    for (const char16_t space : {u'\u2009', u'\u00A0', u'\u202F'})
        text.replace(QChar(space), u' ');
    return text.replace(QChar(u'\u2013'), u'-');
}

} // namespace orvo::app
