#pragma once

#include "platform/foundation/Locale.h"

#include <QLocale>
#include <QString>

namespace orvo::app {

// What the date and time fields show in a locale: its short date and short time, as every
// other date on screen is formatted, written in the fields' own format syntax.
struct DateTimeInputFormats {
    QLocale locale; // of the fields' month and day-period names
    QString date;   // "dd.MM.yyyy" in Czech
    QString time;   // "H:mm" in Czech

    static DateTimeInputFormats of(const platform::Locale& locale);
    // An ICU date pattern as the fields' format. Every year reads whole, so that typing a year
    // is never ambiguous; fields the inputs cannot show (eras, zones) are left out.
    static QString fieldFormat(const QString& icuPattern);
};

} // namespace orvo::app
