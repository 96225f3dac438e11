/*
 * Compares just the base language code of each identifier with "zh", so script and region do not
 * matter; an empty list gives false.
 */
#include "Tivani/Dates/ChineseCalendarSupport.h"

#include "RoridoDizi/L10n.h"

#include <algorithm>

namespace orvo::app {

bool ChineseCalendarSupport::isSupported(const QStringList& preferredLocalizations) {
    return std::any_of(preferredLocalizations.begin(), preferredLocalizations.end(),
                       [](const QString& identifier) {
                           return core::Localizations::baseLanguageCode(identifier) ==
                                  QLatin1String("zh");
                       });
}

} // namespace orvo::app
