/*
 * Keeps the pane as a plain string: a stored value of another type reads as absent, and one not in
 * the valid list gives the fallback, which is not itself checked against that list.
 */
#include "OrvoKit/Settings/OrvoPaneMemory.h"

namespace orvo::kit {

std::optional<QString> OrvoPaneMemory::storedString() const {
    const QVariant value = preferences_->value(key_);
    if (value.metaType() != QMetaType::fromType<QString>())
        return std::nullopt;
    return value.toString();
}

QString OrvoPaneMemory::restoreIdentifier(const QStringList& valid, const QString& fallback) const {
    const std::optional<QString> stored = storedString();
    return stored && valid.contains(*stored) ? *stored : fallback;
}

void OrvoPaneMemory::saveIdentifier(const QString& identifier) {
    preferences_->setValue(key_, identifier);
}

} // namespace orvo::kit
