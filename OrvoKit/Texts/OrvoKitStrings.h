#pragma once

#include "OrvoKit/Texts/OrvoKitText.h"

#include <QString>
#include <QStringList>

namespace orvo::kit {

// Looks kit texts up and fills their `%@` places.
class OrvoKitStrings {
public:
    OrvoKitStrings() = delete;

    static QString text(OrvoKitText key, const QStringList& arguments, OrvoLanguage language);
    static QString text(OrvoKitText key, OrvoLanguage language) { return text(key, {}, language); }

    // Each `%@`, from the left, takes the next argument, or nothing once they are used up.
    // Spare arguments are dropped; no other percent sequence means anything, and inserted
    // arguments are never searched again.
    static QString format(const QString& pattern, const QStringList& arguments);
};

} // namespace orvo::kit
