#pragma once

#include <QString>

namespace orvo::core {

// Texts of the snapshot compare by Unicode code points after canonical (NFC) normalisation,
// case-sensitive and without any locale's collation, so that the application and the widget
// sort alike whatever their language.
int compareByCodePoints(const QString& a, const QString& b);

} // namespace orvo::core
